## post_install (desc) -- run by pkg after it has installed the package.
##
## pkg puts the plug-ins (with libvariate.so) into the package's
## architecture-dependent folder and the files of inst/ into the package
## folder. But a command's help file, NAME.m (its help text and its tests),
## must lie in its plug-in's folder: Octave reads a MEX file's help only from
## an .m file of its name in the MEX file's own folder, and an NAME.m in
## another folder shadows the plug-in wherever that folder comes first (as
## the current folder does when `pkg test` runs the package folder's tests).
## So each help file moves next to its plug-in; pkg test runs the tests of
## the architecture folder too, and pkg uninstall removes both folders.
function post_install (desc)
  archdir = fullfile (desc.archprefix, [__octave_config_info__("canonical_host_type"), "-", ...
                                        __octave_config_info__("api_version")]);
  plugins = dir (fullfile (archdir, "*.mex"));
  for k = 1:numel (plugins)
    [~, name] = fileparts (plugins(k).name);
    [ok, msg] = movefile (fullfile (desc.dir, [name ".m"]), fullfile (archdir, [name ".m"]));
    if (! ok)
      error ("numtoolbox: cannot move the help of %s beside it: %s", name, msg);
    endif
  endfor
endfunction
