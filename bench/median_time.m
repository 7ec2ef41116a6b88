## [t, y] = median_time (f, runs) -- the median wall time in seconds of RUNS
## calls of f, after one call that is not timed (it loads the plug-in and
## touches the memory), and the last result.
function [t, y] = median_time (f, runs)
  y = f ();
  times = zeros (1, runs);
  for r = 1:runs
    tic ();
    y = f ();
    times(r) = toc ();
  endfor
  t = median (times);
endfunction
