## tetragamma_octave_bench.m -- the tetragamma command in GNU Octave against
## what Octave offers for the same value: psi (2, x). Negative arguments,
## which psi (2, x) refuses, are compared with the reflection formula written
## in Octave around psi (2, 1 - x):
##   psi''(x) = psi''(1 - x) - 2 pi^3 cos (pi x) / sin (pi x)^3.
##
## Run from the repository root, after a build of the octave preset:
##   octave-cli --no-history --no-window-system --quiet --norc \
##     bench/tetragamma_octave_bench.m [MEX_DIR [RUNS]]
## MEX_DIR defaults to build/octave/mex, RUNS (timed runs of each, after one
## untimed warm-up) to 7. Each line of the table gives the median wall time of
## the runs, the ratio psi / tetragamma (above 1: the command is faster) and
## the largest relative difference between the two results.

## bench_arguments.m and median_time.m lie beside this script.
addpath (fileparts (mfilename ("fullpath")));
[mex_dir, runs] = bench_arguments (argv ());

## Fixed inputs, the same at every run: uniform in (0.5, 50); and -(k + f)
## with a whole k in [0, 49] and f in [0.05, 0.95], so never within 0.05 of a
## pole.
rand ("state", 1);
function x = positive_inputs (n)
  x = 0.5 + 49.5 * rand (1, n);
endfunction
function x = negative_inputs (n)
  x = -(floor (50 * rand (1, n)) + (0.05 + 0.9 * rand (1, n)));
endfunction

printf ("tetragamma (x) against Octave %s, median of %d runs\n", OCTAVE_VERSION, runs);
printf ("%-9s %9s %-22s %14s %12s %9s %14s\n", "inputs", "elements", "peer", ...
        "tetragamma (s)", "peer (s)", "ratio", "max rel diff");
for n = [1e6 1e7]
  for inputs = {"positive", "negative"}
    if (strcmp (inputs{1}, "positive"))
      x = positive_inputs (n);
      peer = "psi (2, x)";
      peer_f = @() psi (2, x);
    else
      x = negative_inputs (n);
      peer = "reflection at 1 - x";
      peer_f = @() psi (2, 1 - x) - 2 * pi ^ 3 * cos (pi * x) ./ sin (pi * x) .^ 3;
    endif
    [t_ours, y_ours] = median_time (@() tetragamma (x), runs);
    [t_peer, y_peer] = median_time (peer_f, runs);
    diff = max (abs (y_ours - y_peer) ./ abs (y_peer));
    printf ("%-9s %9d %-22s %14.5f %12.5f %8.1fx %14.2e\n", inputs{1}, n, peer, ...
            t_ours, t_peer, t_peer / t_ours, diff);
    clear x y_ours y_peer
  endfor
endfor
