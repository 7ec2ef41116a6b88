## commands_octave_bench.m -- each command in GNU Octave against the idiom a
## user writes instead, at 10^6 elements, in one run:
##   digamma (x)             psi (x)
##   trigamma (x)            psi (1, x)
##   polygamma (k, x)        psi (k, x) for k = 0, 1, 2, and polygamma (2, x)
##                           against the fast form tetragamma (x)
##   logsum (a, b)           max (a, b) + log1p (exp (-abs (a - b)))
##   logsumexp (X)           m = max (X); m + log (sum (exp (X - m)))
##   mvgammaln (x, d)        d(d-1)/4 log(pi) + the sum of gammaln (x - j/2), j < d
##   lnpochhammer (x, n)     gammaln (x + n) - gammaln (x), and for the
##                           derivatives psi (x + n) - psi (x) and
##                           psi (1, x + n) - psi (1, x)
##   invdigamma (y)          digamma (x), the function it inverts, at the x
##                           whose digamma y is, and polygamma (0, x), the
##                           accurate psi
## and mvgammaln and invdigamma once more on one thread. ismember_sorted
## against ismember has a benchmark of its own, bench/ismember_octave_bench.m.
##
## Run from the repository root, after a build of the octave preset:
##   octave-cli --no-history --no-window-system --quiet --norc \
##     bench/commands_octave_bench.m [MEX_DIR [RUNS]]
## MEX_DIR defaults to build/octave/mex, RUNS (timed runs of each, after one
## untimed warm-up) to 7. The table's columns are separated by " | " (as
## scripts/maintainer/performance_report.py reads them). Each line gives the median wall time of the command
## and of the idiom, the ratio idiom / command (above 1: the command is
## faster, below 1: slower) and the largest difference between the two
## results, relative to the larger of 1 and the idiom's magnitude. A command
## that is not built is listed as such.

## bench_arguments.m and median_time.m lie beside this script.
addpath (fileparts (mfilename ("fullpath")));
[mex_dir, runs] = bench_arguments (argv ());

## The largest difference between two results, relative to max (1, |b|);
## elements where both are the same infinity or both NaN agree. A result of
## several outputs comes as a cell of them (timed without joining them).
function d = difference (a, b)
  if (iscell (a))
    a = cellfun (@(v) v(:), a, "uniformoutput", false);
    b = cellfun (@(v) v(:), b, "uniformoutput", false);
    a = cat (1, a{:});
    b = cat (1, b{:});
  endif
  a = double (a(:));
  b = double (b(:));
  same = (a == b) | (isnan (a) & isnan (b));
  d = max ([0; abs(a(! same) - b(! same)) ./ max(1, abs (b(! same)))]);
endfunction

## One line of the table. `command` is the call timed; its first word names
## the plug-in.
function row (command, idiom, n, ours, peer, runs)
  name = regexp (command, '[a-z_]+(?= \(|$)', "match"){1};
  if (exist (name) != 3)
    printf ("%-28s | %-46s | %8d | not built\n", command, idiom, n);
    return;
  endif
  [t_ours, y_ours] = median_time (ours, runs);
  [t_peer, y_peer] = median_time (peer, runs);
  printf ("%-28s | %-46s | %8d | %11.5f | %9.5f | %6.2fx | %8.2e\n", command, idiom, n, ...
          t_ours, t_peer, t_peer / t_ours, difference (y_ours, y_peer));
endfunction

## The idiom for log Gamma_d (x): one gammaln per term, over the whole array.
function y = mvgammaln_idiom (x, d)
  y = d * (d - 1) / 4 * log (pi);
  for j = 0:d - 1
    y += gammaln (x - j / 2);
  endfor
endfunction

## Fixed inputs, the same at every run.
rand ("state", 1);
n = 1e6;
x = 0.5 + 49.5 * rand (1, n);            # (0.5, 50), where psi is defined
a = 1000 * (rand (1, n) - 0.5);
b = a + 80 * (rand (1, n) - 0.5);        # log-domain values, gaps up to 40
X = 100 * (rand (1000, 1000) - 0.5);     # 1000 sums of 1000 log-domain values
v = X(:)';                               # one sum of 10^6
xd = 2 + 48 * rand (1, n);               # above (d - 1) / 2 for d = 4

printf ("commands against their idioms in Octave %s, %d elements, median of %d runs\n", ...
        OCTAVE_VERSION, n, runs);
printf ("%-28s | %-46s | %8s | %11s | %9s | %7s | %8s\n", "command", "idiom", "elements", ...
        "command (s)", "idiom (s)", "ratio", "max diff");
row ("digamma", "psi (x)", n, @() digamma (x), @() psi (x), runs);
row ("trigamma", "psi (1, x)", n, @() trigamma (x), @() psi (1, x), runs);
for k = 0:2
  row (sprintf ("polygamma (%d, x)", k), sprintf ("psi (%d, x)", k), n, @() polygamma (k, x), ...
       @() psi (k, x), runs);
endfor
## ... and against the library's fast tetragamma, whose shorter series it
## extends (digamma and trigamma are the accurate forms themselves).
row ("polygamma (2, x)", "tetragamma (x), the fast form", n, @() polygamma (2, x), ...
     @() tetragamma (x), runs);
row ("logsum", "max (a, b) + log1p (exp (-abs (a - b)))", n, @() logsum (a, b), ...
     @() max (a, b) + log1p (exp (-abs (a - b))), runs);
row ("logsumexp", "max-shift, one sum of 10^6", n, @() logsumexp (v), ...
     @() max (v) + log (sum (exp (v - max (v)))), runs);
row ("logsumexp", "max-shift, 1000 columns of 1000", n, @() logsumexp (X), ...
     @() max (X) + log (sum (exp (X - max (X)))), runs);
row ("logsumexp (X, 2)", "max-shift, 1000 rows of 1000", n, @() logsumexp (X, 2), ...
     @() max (X, [], 2) + log (sum (exp (X - max (X, [], 2)), 2)), runs);
row ("mvgammaln", "sum of gammaln (x - j/2), d = 4", n, @() mvgammaln (xd, 4), ...
     @() mvgammaln_idiom (xd, 4), runs);
if (exist ("numtoolbox_threads") == 3)
  threads = numtoolbox_threads ();
  numtoolbox_threads (1);
  row ("mvgammaln", "the same, one thread", n, @() mvgammaln (xd, 4), ...
       @() mvgammaln_idiom (xd, 4), runs);
  numtoolbox_threads (threads);
endif
for m = [10 1000]
  row ("lnpochhammer", sprintf ("gammaln (x + n) - gammaln (x), n = %d", m), n, ...
       @() lnpochhammer (x, m), @() gammaln (x + m) - gammaln (x), runs);
  row ("[p, dp] = lnpochhammer", sprintf ("... and psi (x + n) - psi (x), n = %d", m), n, ...
       @() nthargout (1:2, @lnpochhammer, x, m), ...
       @() {gammaln(x + m) - gammaln(x), psi(x + m) - psi(x)}, runs);
  row ("[p, dp, d2p] = lnpochhammer", sprintf ("... and psi (1, x + n) - psi (1, x), n = %d", m), ...
       n, @() nthargout (1:3, @lnpochhammer, x, m), ...
       @() {gammaln(x + m) - gammaln(x), psi(x + m) - psi(x), psi(1, x + m) - psi(1, x)}, runs);
endfor
if (exist ("digamma") == 3)
  yd = digamma (x);
  row ("invdigamma", "digamma (x), the function it inverts", n, @() invdigamma (yd), ...
       @() digamma (x), runs);
  row ("invdigamma", "polygamma (0, x), the accurate psi", n, @() invdigamma (yd), ...
       @() polygamma (0, x), runs);
  if (exist ("numtoolbox_threads") == 3)
    threads = numtoolbox_threads ();
    numtoolbox_threads (1);
    row ("invdigamma", "digamma (x), both on one thread", n, @() invdigamma (yd), ...
         @() digamma (x), runs);
    numtoolbox_threads (threads);
  endif
endif
