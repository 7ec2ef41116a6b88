## [mex_dir, runs] = bench_arguments (args) -- the two optional arguments of
## the Octave benchmark scripts, `octave-cli bench/NAME.m [MEX_DIR [RUNS]]`:
## the folder of the plug-ins (build/octave/mex by default), which is put on
## the path, and the number of timed runs of each case (7 by default).
function [mex_dir, runs] = bench_arguments (args)
  mex_dir = "build/octave/mex";
  runs = 7;
  if (numel (args) >= 1)
    mex_dir = args{1};
  endif
  if (numel (args) >= 2)
    runs = str2double (args{2});
  endif
  addpath (mex_dir);
endfunction
