## dump_tetragamma.m MEXDIR IN OUT -- evaluates the tetragamma command at the
## arguments of the "tetragamma x value" lines of IN (a dump of our host's
## build) and writes the same lines for Octave's build to OUT, so that
## scripts/compare_builds.py can compare the two bit for bit.
1;
args = argv ();
addpath (args{1});
text = fileread (args{2});
fields = regexp (text, "tetragamma ([0-9a-f]{16}) [0-9a-f]{16}", "tokens");
xbits = cellfun (@(t) t{1}, fields, "UniformOutput", false);
x = hex2num (char (xbits));
y = tetragamma (x);
out = fopen (args{3}, "w");
for k = 1:numel (x)
  fprintf (out, "tetragamma %s %s\n", xbits{k}, num2hex (y(k)));
endfor
fclose (out);
