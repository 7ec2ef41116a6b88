## post_install (desc) -- run by pkg after it has installed the package.
##
## The plug-ins lie in the package's architecture-dependent folder and their
## help files in the package folder, by Octave's convention; but Octave reads
## a MEX file's help only from an .m file of its name in the MEX file's own
## folder. So each plug-in gets, next to itself, a copy of its help text: the
## help alone, without the test blocks that follow it in the package folder's
## copy, so that `pkg test` runs every test once. pkg uninstall removes the
## folder with the copies.
function post_install (desc)
  archdir = fullfile (desc.archprefix, [__octave_config_info__("canonical_host_type"), "-", ...
                                        __octave_config_info__("api_version")]);
  plugins = dir (fullfile (archdir, "*.mex"));
  for k = 1:numel (plugins)
    [~, name] = fileparts (plugins(k).name);
    text = fileread (fullfile (desc.dir, [name ".m"]));
    tests = strfind (text, "\n## The tests below are");
    if (! isempty (tests))
      text = text(1:tests(1));
    endif
    [fid, msg] = fopen (fullfile (archdir, [name ".m"]), "w");
    if (fid < 0)
      error ("numtoolbox: cannot write the help of %s beside it: %s", name, msg);
    endif
    fputs (fid, text);
    fclose (fid);
  endfor
endfunction
