## dump_commands.m MEXDIR IN OUT -- evaluates the commands digamma, trigamma
## and tetragamma at the arguments of the "NAME x value" lines of IN (a dump
## of the library in our host's build, tests/unit/dump_polygamma) and writes
## the same lines for Octave's build to OUT, so that scripts/compare_builds.py
## can compare the two bit for bit: each command must give the library's
## bits.
1;
args = argv ();
addpath (args{1});
text = fileread (args{2});
out = fopen (args{3}, "w");
for name = {"digamma", "trigamma", "tetragamma"}
  fields = regexp (text, ['(?m)^' name{1} ' ([0-9a-f]{16}) [0-9a-f]{16}$'], "tokens");
  xbits = cellfun (@(t) t{1}, fields, "UniformOutput", false);
  x = hex2num (char (xbits));
  y = feval (name{1}, x);
  for k = 1:numel (x)
    fprintf (out, "%s %s %s\n", name{1}, xbits{k}, num2hex (y(k)));
  endfor
endfor
fclose (out);
