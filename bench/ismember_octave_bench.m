## ismember_octave_bench.m -- ismember_sorted (a, s) against Octave's
## ismember (a, s) in GNU Octave, in one run: sorted arrays of like lengths,
## s 100 times as long as a, and a 100 times as long as s, with 10^6 and
## 10^7 elements in the longer one (whole numbers below twice that, so with
## repeats and about half of a in s), on one thread (numtoolbox_threads (1))
## and on every processor; tf alone and [tf, loc]. And the floors under the
## results: what Octave takes to receive a logical result a plug-in made
## (blank_result (x, "logical"), bench/blank_result.cpp, built here into a
## temporary folder) and to make one itself (false (1, n)), and to receive a
## logical and a double result of that length that a plug-in made and wrote
## ([tf, loc] = blank_result (x, "tf,loc")).
##
## Run from the repository root after building the octave preset:
##   octave-cli --no-history --no-window-system --quiet --norc \
##     bench/ismember_octave_bench.m [MEX_DIR [RUNS]]
## MEX_DIR defaults to build/octave/mex, RUNS to 7. Every line printed is
## "key value ..." for scripts/maintainer/performance_report.py:
##   case OUTPUTS SHAPE N NA NS THREADS OURS IDIOM RATIO LOWEST HIGHEST
## with the median times in seconds over RUNS rounds (each round times
## ismember and then ismember_sorted on one thread and on every processor, in
## turn, each sample the mean of enough calls to take about 20 ms), the ratio
## of the medians (ismember / ismember_sorted) and the lowest and highest of
## the rounds' own ratios; OUTPUTS is "tf" or "tf,loc", SHAPE "like",
## "s100" (|s| = 100 |a|) or "a100" (|a| = 100 |s|), N the longer length;
##   floor N BLANK HOST BOTH
## the median times of blank_result (x, "logical"), false (1, n) and
## [tf, loc] = blank_result (x, "tf,loc").

addpath (fileparts (mfilename ("fullpath")));
[mex_dir, runs] = bench_arguments (argv ());
here = fileparts (mfilename ("fullpath"));

## Calls of f that take about 20 ms, from the time of one call.
function k = calls_for (f)
  f ();
  tic ();
  f ();
  k = max (1, min (1000, ceil (0.02 / max (toc (), 1e-6))));
endfunction

## The mean time of k calls of f, with the thread count at `threads` (0:
## left as it is).
function t = sample (f, k, threads)
  if (threads > 0)
    numtoolbox_threads (threads);
  endif
  tic ();
  for c = 1:k
    y = f ();
  endfor
  t = toc () / k;
endfunction

## The median times of each function of `fs` (a cell) over `runs` rounds, on
## `threads` threads each (0: as it is), each round sampling them in turn,
## and each round's times (runs x numel (fs)).
function [medians, times] = rounds (fs, threads, runs)
  k = zeros (1, numel (fs));
  for f = 1:numel (fs)
    if (threads(f) > 0)
      numtoolbox_threads (threads(f));
    endif
    k(f) = calls_for (fs{f});
  endfor
  times = zeros (runs, numel (fs));
  for r = 1:runs
    for f = 1:numel (fs)
      times(r, f) = sample (fs{f}, k(f), threads(f));
    endfor
  endfor
  medians = median (times, 1);
endfunction

tmp = tempname ();
mkdir (tmp);
unwind_protect
  [out, status] = mkoctfile ("--mex", "-o", fullfile (tmp, "blank_result.mex"),
                             fullfile (here, "blank_result.cpp"));
  if (status != 0)
    error ("ismember_octave_bench: building blank_result failed:\n%s", out);
  endif
  addpath (tmp);

  cores = nproc ();
  printf ("octave %s\ncores %d\nruns %d\n", OCTAVE_VERSION, cores, runs);
  saved = numtoolbox_threads ();
  rand ("state", 1);
  for m = [1e6 1e7]
    ## The floors under a logical result of m elements, and under a logical
    ## and a double one.
    x = zeros (1, m);
    t = rounds ({@() blank_result (x, "logical"), @() false (1, m), ...
                 @() nthargout (1:2, @blank_result, x, "tf,loc")}, [0 0 0], runs);
    printf ("floor %d %.6e %.6e %.6e\n", m, t(1), t(2), t(3));
    for shape = {{"like", 1, 1}, {"s100", 100, 1}, {"a100", 1, 100}}
      [label, sa, ss] = shape{1}{:};
      a = sort (floor (2 * m * rand (1, m / sa)));
      s = sort (floor (2 * m * rand (1, m / ss)));
      ## What is timed is right: tf as ismember's, loc the lowest index of
      ## each member (ismember's is the highest where s repeats a value).
      [tf, loc] = ismember_sorted (a, s);
      first = [true, diff(s) != 0];
      if (!isequal (tf, ismember (a, s)) || any (loc(!tf)) || any (s(loc(tf)) != a(tf))
          || !all (first(loc(tf))))
        error ("ismember_octave_bench: ismember_sorted's result differs (%s, %d)", label, m);
      endif
      for outputs = {"tf", "tf,loc"}
        if (strcmp (outputs{1}, "tf"))
          ours = @() ismember_sorted (a, s);
          idiom = @() ismember (a, s);
        else
          ours = @() nthargout (1:2, @ismember_sorted, a, s);
          idiom = @() nthargout (1:2, @ismember, a, s);
        endif
        threads = [0 1 saved];
        [t, times] = rounds ({idiom, ours, ours}, threads, runs);
        for k = [2 3]
          r = times(:, 1) ./ times(:, k);
          printf ("case %s %s %d %d %d %d %.6e %.6e %.4f %.4f %.4f\n", outputs{1}, label, m,
                  numel (a), numel (s), threads(k), t(k), t(1), t(1) / t(k), min (r), max (r));
        endfor
      endfor
    endfor
  endfor
  numtoolbox_threads (saved);

unwind_protect_cleanup
  confirm_recursive_rmdir (false, "local");
  rmdir (tmp, "s");
end_unwind_protect
