## samplers_octave_bench.m -- the sampling commands in GNU Octave against
## Octave's own generators, 10^7 draws each, in one run: on one thread and
## on every processor (numtoolbox_threads), each row's ratio the host's time
## over ours (above 1: ours is faster).
##   genrandg (2.5, 1, n)      randg (2.5, 1, n)
##   genrandg (0.3, 1, n)      randg (0.3, 1, n)
##   genrandp (4, 1, n)        randp (4, 1, n)
##   genrandp (100, 1, n)      randp (100, 1, n)
##   genrandn (1, n)           randn (1, n)
##   genrande (1, n)           rande (1, n)
##   genrandi (1000, 1, n)     randi (1000, 1, n)
##   genrandperm (n)           randperm (n)
##   gendirichlet (a, n / 4)   randg of 4 columns, normalised   (a = [0.5 1 2.5 4])
##   genwishart (s, 5.5, n/9)  (no host peer: its time alone)
## and, last, the time of ones (1, n): Octave's own floor for such a result.
##
## Run from the repository root, after a build of the octave preset:
##   octave-cli --no-history --no-window-system --quiet --norc \
##     bench/samplers_octave_bench.m [MEX_DIR [RUNS]]
## MEX_DIR defaults to build/octave/mex, RUNS (timed runs of each, after one
## untimed warm-up) to 3. Columns are separated by " | ". Times are medians
## of wall time on a shared machine: compare the ratios of one run.

addpath (fileparts (mfilename ("fullpath")));
[mex_dir, runs] = bench_arguments (argv ());
n = 1e7;
a = [0.5 1 2.5 4];
s = [2 0.5 0.3; 0.5 1 0.2; 0.3 0.2 1.5];
function x = host_dirichlet (a, m)
  g = randg (repmat (a, m, 1));
  x = g ./ sum (g, 2);
endfunction
cases = {
  "genrandg (2.5, 1, 1e7)",   @() genrandg (2.5, 1, n),   @() randg (2.5, 1, n)
  "genrandg (0.3, 1, 1e7)",   @() genrandg (0.3, 1, n),   @() randg (0.3, 1, n)
  "genrandp (4, 1, 1e7)",     @() genrandp (4, 1, n),     @() randp (4, 1, n)
  "genrandp (100, 1, 1e7)",   @() genrandp (100, 1, n),   @() randp (100, 1, n)
  "genrandn (1, 1e7)",        @() genrandn (1, n),        @() randn (1, n)
  "genrande (1, 1e7)",        @() genrande (1, n),        @() rande (1, n)
  "genrandi (1000, 1, 1e7)",  @() genrandi (1000, 1, n),  @() randi (1000, 1, n)
  "genrandperm (1e7)",        @() genrandperm (n),        @() randperm (n)
  "gendirichlet (a, 2.5e6)",  @() gendirichlet (a, n / 4), @() host_dirichlet (a, n / 4)
  "genwishart (s, 5.5, 1.1e6)", @() genwishart (s, 5.5, round (n / 9)), []
};
saved = numtoolbox_threads ();
printf ("draws | threads | ours (ms) | Octave (ms) | Octave / ours\n");
for threads = [1 nproc()]
  numtoolbox_threads (threads);
  for k = 1:rows (cases)
    ours = median_time (cases{k, 2}, runs);
    if (isempty (cases{k, 3}))
      printf ("%s | %d | %.1f | - | -\n", cases{k, 1}, threads, 1e3 * ours);
    else
      host = median_time (cases{k, 3}, runs);
      printf ("%s | %d | %.1f | %.1f | %.1f\n", cases{k, 1}, threads, 1e3 * ours, 1e3 * host,
              host / ours);
    endif
  endfor
endfor
numtoolbox_threads (saved);
## The host's own floor: the time Octave takes to make and hand over an array
## of 10^7 doubles, which no command that returns one can go below.
printf ("floor | ones (1, 1e7) | %.1f\n", 1e3 * median_time (@() ones (1, n), runs));
