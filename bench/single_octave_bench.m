## single_octave_bench.m -- each command that takes single in GNU Octave, on
## a single argument against the same values in double, at 10^7 elements, in
## one run:
##   digamma (x), trigamma (x), polygamma (1, x), logsum (x, b),
##   mvgammaln (x, 4), lnpochhammer (x, 7), logsumexp (X) (10^4 sums of 10^3)
## and genrand (1, n, 'single') against genrand (1, n).
##
## Run from the repository root, after a build of the octave preset:
##   octave-cli --no-history --no-window-system --quiet --norc \
##     bench/single_octave_bench.m [MEX_DIR [RUNS]]
## MEX_DIR defaults to build/octave/mex, RUNS (timed runs of each, after one
## untimed warm-up) to 7. Columns are separated by " | " (as
## scripts/performance_report.py reads them): the call, the elements, the
## median wall time in seconds on single and on double arguments, the ratio
## double / single (1 or more: single no slower), and the bytes of the
## result in single and in double (as whos counts them).

## bench_arguments.m and median_time.m lie beside this script.
addpath (fileparts (mfilename ("fullpath")));
[mex_dir, runs] = bench_arguments (argv ());

function row (command, n, single_call, double_call, runs)
  name = regexp (command, '[a-z_]+(?= \(|$)', "match"){1};
  if (exist (name) != 3)
    printf ("%-28s | %9d | not built\n", command, n);
    return;
  endif
  [t_single, y_single] = median_time (single_call, runs);
  [t_double, y_double] = median_time (double_call, runs);
  s = whos ("y_single");
  d = whos ("y_double");
  printf ("%-28s | %9d | %9.5f | %9.5f | %6.2fx | %10d | %10d\n", command, n, t_single, ...
          t_double, t_double / t_single, s.bytes, d.bytes);
endfunction

rand ("state", 1);
n = 1e7;
xs = single (0.5 + 49.5 * rand (1, n));   # (0.5, 50): every command's domain
x = double (xs);
bs = single (1000 * (rand (1, n) - 0.5));
b = double (bs);
Xs = reshape (single (100 * (rand (1, n) - 0.5)), 1000, n / 1000);
X = double (Xs);
xd = 2 + xs * (48 / 50);                  # above (d - 1) / 2 for d = 4, single
xdd = double (xd);

printf ("single against double in Octave %s, %d elements, median of %d runs\n", ...
        OCTAVE_VERSION, n, runs);
printf ("call | elements | single (s) | double (s) | double / single | single bytes | double bytes\n");
row ("digamma (x)", n, @() digamma (xs), @() digamma (x), runs);
row ("trigamma (x)", n, @() trigamma (xs), @() trigamma (x), runs);
row ("polygamma (1, x)", n, @() polygamma (1, xs), @() polygamma (1, x), runs);
row ("logsum (a, b)", n, @() logsum (xs, bs), @() logsum (x, b), runs);
row ("mvgammaln (x, 4)", n, @() mvgammaln (xd, 4), @() mvgammaln (xdd, 4), runs);
row ("lnpochhammer (x, 7)", n, @() lnpochhammer (xs, 7), @() lnpochhammer (x, 7), runs);
row ("logsumexp (X)", n, @() logsumexp (Xs), @() logsumexp (X), runs);
row ("genrand (1, n, class)", n, @() genrand (1, n, "single"), @() genrand (1, n), runs);
