## dump_commands.m MEXDIR OUT IN... -- evaluates the commands at the
## arguments of the lines of each IN (dumps of the library in our host's
## build: tests/unit/dump_polygamma's "NAME x value" lines and
## tests/unit/dump_two_argument's "NAME a b value" lines) and writes the same
## lines for Octave's build to OUT, so that scripts/maintainer/compare_builds.py can
## compare the two bit for bit: each command must give the bits of the
## library function it computes.
## Each command is called once per function, on all its arguments as one
## column, in the order of the dump.
1;
args = argv ();
addpath (args{1});
out = fopen (args{2}, "w");
hex = "([0-9a-f]{16})";
for f = 3:numel (args)
  text = fileread (args{f});
  ## Each one-argument command at the arguments of the dump's function it
  ## computes: tetragamma and invdigamma the library's, digamma and trigamma
  ## the accurate polygamma of order 0 and 1, written as
  ## "FUNCTION@COMMAND x value".
  for pair = {{"tetragamma", "tetragamma"}, {"digamma", "polygamma0"}, ...
              {"trigamma", "polygamma1"}, {"invdigamma", "invdigamma"}}
    [command, dumped] = deal (pair{1}{:});
    t = regexp (text, ['(?m)^' dumped ' ' hex ' [0-9a-f]{16}$'], "tokens");
    if (isempty (t))
      continue;
    endif
    xb = cellfun (@(c) c{1}, t, "UniformOutput", false);
    y = feval (command, hex2num (char (xb)));
    for k = 1:numel (xb)
      fprintf (out, "%s@%s %s %s\n", dumped, command, xb{k}, num2hex (y(k)));
    endfor
  endfor
  ## The accurate polygamma of each order K dumped ("polygammaK x value").
  orders = regexp (text, '(?m)^polygamma([0-9]+) ', "tokens");
  for order = unique (cellfun (@(c) c{1}, orders, "UniformOutput", false))
    name = ["polygamma" order{1}];
    t = regexp (text, ['(?m)^' name ' ' hex ' [0-9a-f]{16}$'], "tokens");
    xb = cellfun (@(c) c{1}, t, "UniformOutput", false);
    y = polygamma (str2double (order{1}), hex2num (char (xb)));
    for k = 1:numel (xb)
      fprintf (out, "%s %s %s\n", name, xb{k}, num2hex (y(k)));
    endfor
  endfor
  ## logsum and mvgammaln directly; lnpochhammer's three results each under
  ## its own name, all three from one call; logsumexp along the rows of
  ## [a b], each row one sum of two.
  for name = {"logsum", "mvgammaln", "lnpochhammer_p", "logsumexp"}
    t = regexp (text, ['(?m)^' name{1} ' ' hex ' ' hex ' [0-9a-f]{16}$'], "tokens");
    if (isempty (t))
      continue;
    endif
    ab = cellfun (@(c) c{1}, t, "UniformOutput", false);
    bb = cellfun (@(c) c{2}, t, "UniformOutput", false);
    a = hex2num (char (ab));
    b = hex2num (char (bb));
    if (strcmp (name{1}, "lnpochhammer_p"))
      y = cell (1, 3);
      [y{:}] = lnpochhammer (a, b);
      names = {"lnpochhammer_p", "lnpochhammer_dp", "lnpochhammer_d2p"};
    elseif (strcmp (name{1}, "logsumexp"))
      y = {logsumexp([a, b], 2)};
      names = name;
    else
      y = {feval(name{1}, a, b)};
      names = name;
    endif
    for r = 1:numel (y)
      for k = 1:numel (ab)
        fprintf (out, "%s %s %s %s\n", names{r}, ab{k}, bb{k}, num2hex (y{r}(k)));
      endfor
    endfor
  endfor
endfor
fclose (out);
