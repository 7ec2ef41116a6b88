## parallel_octave_bench.m -- the elementwise commands in GNU Octave on every
## thread count and on both the vector and the scalar path, as ratios
## measured side by side in one run:
##   large   tetragamma on 10^7 elements (x > 0 and x < 0) against
##           dup_sparse (bench/dup_sparse.cpp, a plug-in that only returns
##           mxDuplicateArray of its argument: any plug-in returning a new
##           array of x's size pays at least that in Octave) and against
##           psi (2, x) for x > 0; and blank_result (bench/blank_result.cpp,
##           which returns a new array unwritten) against dup_sparse: what
##           Octave alone takes to receive a new result;
##   small   tetragamma on 10^3 elements with every processor's count
##           against a count of 1: the threshold must keep it on one thread.
## (Each command against its idiom is bench/commands_octave_bench.m, which
## scripts/maintainer/performance.sh also runs on every thread.)
##
## Run from the repository root after building the octave preset:
##   octave-cli --no-history --no-window-system --quiet --norc \
##     bench/parallel_octave_bench.m [MEX_DIR [RUNS]]
## MEX_DIR defaults to build/octave/mex, RUNS to 7. Every line printed is
## "key value ..." for scripts/maintainer/performance_report.py; each time is the
## median of RUNS timed calls after one untimed call, the two sides of a
## ratio timed in turn within each run. The vector kernels are turned off
## by setting NUMTOOLBOX_KERNELS=scalar and reloading the plug-in, which
## reads the variable once when it is loaded.

## bench_arguments.m and median_time.m lie beside this script.
addpath (fileparts (mfilename ("fullpath")));
[mex_dir, runs] = bench_arguments (argv ());
here = fileparts (mfilename ("fullpath"));

## Median times of f and g over `runs` runs, each run timing both in turn,
## and the median of their ratio f / g.
function [tf, tg, ratio] = paired (f, g, runs)
  f (); g ();
  a = zeros (1, runs);
  b = zeros (1, runs);
  for r = 1:runs
    if (mod (r, 2))
      tic (); y = f (); a(r) = toc (); clear y
      tic (); y = g (); b(r) = toc (); clear y
    else
      tic (); y = g (); b(r) = toc (); clear y
      tic (); y = f (); a(r) = toc (); clear y
    endif
  endfor
  tf = median (a);
  tg = median (b);
  ratio = median (a ./ b);
endfunction

## 1000 calls of tetragamma on x with the count k.
function y = calls (x, k)
  numtoolbox_threads (k);
  for c = 1:1000
    y = tetragamma (x);
  endfor
endfunction

function use_path (path)
  if (strcmp (path, "scalar"))
    setenv ("NUMTOOLBOX_KERNELS", "scalar");
  else
    unsetenv ("NUMTOOLBOX_KERNELS");
  endif
  clear -f tetragamma digamma trigamma
endfunction

tmp = tempname ();
mkdir (tmp);
unwind_protect
  [out, status] = mkoctfile ("--mex", "-o", fullfile (tmp, "dup_sparse.mex"),
                             fullfile (here, "dup_sparse.cpp"));
  if (status != 0)
    error ("parallel_octave_bench: building dup_sparse failed:\n%s", out);
  endif
  [out, status] = mkoctfile ("--mex", "-o", fullfile (tmp, "blank_result.mex"),
                             fullfile (here, "blank_result.cpp"));
  if (status != 0)
    error ("parallel_octave_bench: building blank_result failed:\n%s", out);
  endif
  addpath (tmp);

  cores = nproc ();
  printf ("octave %s\ncores %d\nruns %d\n", OCTAVE_VERSION, cores, runs);
  printf ("tunables %s\n", getenv ("GLIBC_TUNABLES"));
  rand ("state", 1);
  n = 1e7;
  pos = 0.5 + 49.5 * rand (1, n);
  neg = -(floor (50 * rand (1, n)) + (0.05 + 0.9 * rand (1, n)));

  ## The floor alone, and psi (2, x), which needs no thread count.
  [t_psi, t_dup, r] = paired (@() psi (2, pos), @() dup_sparse (pos), max (3, floor (runs / 2)));
  printf ("psi positive %d %.6f %.6f\n", n, t_psi, t_dup);
  ## What Octave takes to receive any new result of 10^7 doubles.
  [t_blank, t_dup, r] = paired (@() blank_result (pos), @() dup_sparse (pos), runs);
  printf ("blank %d %.6f %.6f %.4f\n", n, t_blank, t_dup, r);

  for path = {"vector", "scalar"}
    use_path (path{1});
    for k = unique ([1 2 4 8 cores])
      numtoolbox_threads (k);
      for set = {"positive", "negative"}
        if (strcmp (set{1}, "positive"))
          x = pos;
        else
          x = neg;
        endif
        [t_cmd, t_dup, r] = paired (@() tetragamma (x), @() dup_sparse (x), runs);
        printf ("large %s %s %d %d %.6f %.6f %.4f\n", path{1}, set{1}, k, n, t_cmd, t_dup, r);
      endfor
    endfor
    ## 10^3 elements, 1000 calls per timing.
    small = pos(1:1000);
    [t_all, t_one, r] = paired (@() calls (small, cores), @() calls (small, 1), runs);
    printf ("small %s %d %.9f %.9f %.4f\n", path{1}, 1000, t_all / 1000, t_one / 1000, r);
  endfor
  use_path ("vector");
  numtoolbox_threads (cores);

unwind_protect_cleanup
  confirm_recursive_rmdir (false, "local");
  rmdir (tmp, "s");
end_unwind_protect
