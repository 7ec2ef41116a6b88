## check_package.m -- run by package_e2e.sh in a fresh Octave whose home has
## numtoolbox installed: loads the package, then checks that the commands are
## its plug-ins and work, that help and lookfor find their texts, and that
## `pkg test numtoolbox` runs every command's tests and passes. Exits with
## status 1 at the first failed check.
1;
function check (ok, what)
  if (! ok)
    fprintf (2, "FAILED: %s\n", what);
    exit (1);
  endif
  printf ("ok: %s\n", what);
endfunction

pkg load numtoolbox
installed = pkg ("list", "numtoolbox");
check (numel (installed) == 1 && installed{1}.loaded, "numtoolbox is installed and loaded");
## Every command of the command table, as the package's INDEX (written from
## the table by scripts/package.sh) lists them under their categories.
index = fileread (fullfile (installed{1}.dir, "packinfo", "INDEX"));
commands = regexp (index, '(?m)^ ([a-z_0-9]+)\s*$', "tokens");
commands = cellfun (@(t) t{1}, commands, "uniformoutput", false);
check (all (ismember ({"digamma", "lnpochhammer", "genstate", "fillsparse"}, commands)),
       "the package's INDEX lists the commands");
## The plug-ins in the package's architecture-dependent folder, by Octave's
## convention, with their help files (and tests) beside them (post_install.m
## moves them there), and none of them left in the package folder.
archdir = fullfile (installed{1}.archprefix, [__octave_config_info__("canonical_host_type") ...
                    "-" __octave_config_info__("api_version")]);
for c = commands
  check (strcmp (which (c{1}), fullfile (archdir, [c{1} ".mex"])),
         [c{1} " is the package's plug-in, in its architecture folder"]);
  check (exist (fullfile (archdir, [c{1} ".m"]), "file") == 2
         && ! exist (fullfile (installed{1}.dir, [c{1} ".m"]), "file")
         && ! exist (fullfile (installed{1}.dir, [c{1} ".mex"]), "file"),
         [c{1} ".m beside " c{1} ".mex, neither in the package folder"]);
endfor
for lib = {"libvariate.so", "libnumtoolbox_threads.so"}
  check (exist (fullfile (archdir, lib{1}), "file") == 2, [lib{1} " beside the plug-ins"]);
endfor

## Contents.m, NEWS and the Url of DESCRIPTION.
contents = fileread (fullfile (installed{1}.dir, "Contents.m"));
check (! isempty (regexp (contents, ['(?m)^% Version ' installed{1}.version ' \d\d-\w{3}-\d{4}$'], "once"))
       && all (cellfun (@(c) ! isempty (regexp (contents, ['(?m)^%   ' c ' +- '], "once")), commands)),
       "Contents.m has the version line and a line per command");
check (! isempty (strfind (evalc ("news numtoolbox"), ["numtoolbox " installed{1}.version " ("])),
       "news numtoolbox shows this release");
description = fileread (fullfile (installed{1}.dir, "packinfo", "DESCRIPTION"));
check (! isempty (regexp (description, '(?m)^Url: \S+:\S+$', "once")), "DESCRIPTION has a Url");

check (abs (tetragamma (1) + 2.4041138063191885) < 1e-12, "tetragamma (1) is -2 zeta(3)");
check (isequal (genstate ([1.9 -1.9 3]), [1; -1; 3]) && isequal (genstate (), [1; -1; 3]),
       "genstate sets the seed and reads it back");
check (isequal (genstate (0), [1; 2; 3]), "genstate (0) restores the default seed");
t = fillsparse (sparse ([1 0 2; 0 3 0]), [10 20 30]);
check (issparse (t) && isequal (full (t), [10 0 30; 0 20 0]), "fillsparse fills the pattern");

## help prints the help text alone, not the test blocks that follow it in the
## package's copy of the file.
for c = commands
  text = evalc (["help " c{1}]);
  check (! isempty (strfind (text, [upper(c{1}) "  "])) && ! isempty (strfind (text, "See also"))
         && isempty (strfind (text, "%!")), ["help " c{1} " prints its text from the package"]);
endfor
check (any (strcmp (lookfor ("digamma"), "tetragamma")), "lookfor digamma finds tetragamma");
## lookfor prints each command's name, then its H1 line: the name once more,
## then a description that does not repeat it.
for c = commands
  [names, lines] = lookfor (c{1});
  h1 = lines(strcmp (names, c{1}));
  check (numel (h1) == 1 && numel (strfind (lower (h1{1}), c{1})) == 1
         && strncmp (h1{1}, [upper(c{1}) "  "], numel (c{1}) + 2),
         ["lookfor " c{1} " shows an H1 line of the name and a description without it"]);
endfor

out = evalc ("pkg test numtoolbox");
disp (out);
for c = commands
  m = regexp (out, [c{1} '\.m.*? pass +(\d+)/(\d+)'], "tokens", "once");
  check (numel (m) == 2 && str2double (m{1}) > 0 && strcmp (m{1}, m{2}),
         ["pkg test runs and passes the tests of " c{1}]);
endfor
fails = regexp (out, 'FAIL +(\d+)', "tokens", "once");
check (numel (fails) == 1 && str2double (fails{1}) == 0, "pkg test reports no failure");
