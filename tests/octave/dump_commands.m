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
## The command a dump line's NAME calls and its arguments as it takes them:
## NAME_single calls NAME on singles (the dump's values are singles held as
## doubles, so the conversion is exact); lnpochhammer_p, _dp and _d2p call
## lnpochhammer.
function [command, x] = as_called (name, x)
  command = regexprep (name, "_single$", "");
  if (! strcmp (command, name))
    x = single (x);
  endif
  command = regexprep (command, "^lnpochhammer_(p|dp|d2p)$", "lnpochhammer");
endfunction

args = argv ();
addpath (args{1});
out = fopen (args{2}, "w");
hex = "([0-9a-f]{16})";
for f = 3:numel (args)
  text = fileread (args{f});
  ## Each one-argument command at the arguments of the dump's function it
  ## computes: tetragamma and invdigamma the library's, digamma and trigamma
  ## the accurate polygamma of order 0 and 1, written as
  ## "FUNCTION@COMMAND x value". A FUNCTION_single line calls the command
  ## on the single arguments, its single values written as doubles.
  for pair = {{"tetragamma", "tetragamma"}, {"digamma", "polygamma0"}, ...
              {"trigamma", "polygamma1"}, {"invdigamma", "invdigamma"}, ...
              {"digamma", "polygamma0_single"}, {"trigamma", "polygamma1_single"}, ...
              {"invdigamma", "invdigamma_single"}}
    [command, dumped] = deal (pair{1}{:});
    t = regexp (text, ['(?m)^' dumped ' ' hex ' [0-9a-f]{16}$'], "tokens");
    if (isempty (t))
      continue;
    endif
    xb = cellfun (@(c) c{1}, t, "UniformOutput", false);
    [~, x] = as_called (dumped, hex2num (char (xb)));
    y = double (feval (command, x));
    for k = 1:numel (xb)
      fprintf (out, "%s@%s %s %s\n", dumped, command, xb{k}, num2hex (y(k)));
    endfor
  endfor
  ## The accurate polygamma of each order K dumped ("polygammaK x value").
  orders = regexp (text, '(?m)^polygamma([0-9]+(_single)?) ', "tokens");
  for order = unique (cellfun (@(c) c{1}, orders, "UniformOutput", false))
    name = ["polygamma" order{1}];
    t = regexp (text, ['(?m)^' name ' ' hex ' [0-9a-f]{16}$'], "tokens");
    xb = cellfun (@(c) c{1}, t, "UniformOutput", false);
    [~, x] = as_called (name, hex2num (char (xb)));
    y = double (polygamma (str2double (strtok (order{1}, "_")), x));
    for k = 1:numel (xb)
      fprintf (out, "%s %s %s\n", name, xb{k}, num2hex (y(k)));
    endfor
  endfor
  ## logsum and mvgammaln directly; lnpochhammer's three results each under
  ## its own name, all three from one call; logsumexp along the rows of
  ## [a b], each row one sum of two.
  for name = {"logsum", "mvgammaln", "lnpochhammer_p", "logsumexp", "logsum_single", ...
              "mvgammaln_single", "lnpochhammer_p_single", "logsumexp_single"}
    t = regexp (text, ['(?m)^' name{1} ' ' hex ' ' hex ' [0-9a-f]{16}$'], "tokens");
    if (isempty (t))
      continue;
    endif
    ab = cellfun (@(c) c{1}, t, "UniformOutput", false);
    bb = cellfun (@(c) c{2}, t, "UniformOutput", false);
    [command, a] = as_called (name{1}, hex2num (char (ab)));
    [~, b] = as_called (name{1}, hex2num (char (bb)));
    suffix = name{1}(numel (command) + 1:end);
    if (strncmp (command, "lnpochhammer", 12))
      y = cell (1, 3);
      [y{:}] = lnpochhammer (a, b);
      names = strcat ({"lnpochhammer_p", "lnpochhammer_dp", "lnpochhammer_d2p"}, ...
                      regexprep (suffix, "^_p", ""));
    elseif (strcmp (command, "logsumexp"))
      y = {logsumexp([a, b], 2)};
      names = name;
    else
      y = {feval(command, a, b)};
      names = name;
    endif
    y = cellfun (@double, y, "UniformOutput", false);
    for r = 1:numel (y)
      for k = 1:numel (ab)
        fprintf (out, "%s %s %s %s\n", names{r}, ab{k}, bb{k}, num2hex (y{r}(k)));
      endfor
    endfor
    ## mvgammaln once more with one d for all its x, the command's array form
    ## (in vector lanes where the processor has them), under
    ## "mvgammaln@one_d" (or "mvgammaln_single@one_d").
    if (strcmp (command, "mvgammaln"))
      for dv = unique (double (b(! isnan (b))))'
        at = find (double (b) == dv);
        yd = double (mvgammaln (a(at), b(at(1))));
        for k = 1:numel (at)
          fprintf (out, "%s@one_d %s %s %s\n", name{1}, ab{at(k)}, bb{at(k)}, num2hex (yd(k)));
        endfor
      endfor
    endif
  endfor
endfor
fclose (out);
