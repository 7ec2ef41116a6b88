## fillsparse_bench.m -- times fillsparse under Octave against its floor and
## the usual ways to rebuild a sparse matrix with new values, and prints the
## ratios.
##
## Run from the repository root after building the octave preset
## (cmake --preset octave && cmake --build --preset octave -j 15):
##   octave-cli --no-history bench/fillsparse_bench.m build/octave/mex
## The folder argument is where fillsparse.mex is (build/octave/mex beside
## this script when it is left out). The floor is dup_sparse
## (bench/dup_sparse.cpp), a plug-in that only returns mxDuplicateArray(s),
## built here with mkoctfile --mex into a temporary folder. Each figure is
## the median of several runs.
1;

function t = median_time (f, runs)
  times = zeros (1, runs);
  for k = 1:runs
    tic ();
    r = f ();
    times(k) = toc ();
    clear r
  endfor
  t = median (times);
endfunction

## An n-by-n matrix with `per_column` entries in each column, rows spread.
function s = pattern (stored, per_column)
  n = stored / per_column;
  j = repelem (1:n, per_column);
  i = mod ((0:n-1) + (0:per_column-1)' * (n / per_column), n) + 1;
  s = sparse (i(:), j(:), 1, n, n);
endfunction

## The idioms that fillsparse replaces.
function t = sparse_from_find (s, v, m, n)
  [i, j] = find (s);
  t = sparse (i, j, v, m, n);
endfunction

function t = assign_masked (s, v)
  t = s;
  t(s ~= 0) = v;
endfunction

function run_sizes ()
  methods = {"fillsparse", "dup_sparse (floor)", "[i, j] = find (s); sparse (i, j, v, m, n)", ...
             "t = s; t(s ~= 0) = v", "spfun (@(x) v, s)"};
  for stored = [1e6 1e7]
    s = pattern (stored, 10);
    [m, n] = size (s);
    v = 0.5 + (1:stored)';
    runs = 11 - 4 * (stored > 1e6);
    f = {@() fillsparse(s, v), @() dup_sparse(s), @() sparse_from_find(s, v, m, n), ...
         @() assign_masked(s, v), @() spfun(@(x) v, s)};
    ## Every way gives the same matrix.
    want = fillsparse (s, v);
    for k = 3:numel (f)
      if (! isequal (f{k} (), want))
        error ("fillsparse_bench: %s gives another matrix", methods{k});
      endif
    endfor
    clear want
    t = zeros (1, numel (f));
    for k = 1:numel (f)
      t(k) = median_time (f{k}, runs);
    endfor
    printf ("\n%g stored entries (%d x %d), median of %d runs:\n", stored, m, n, runs);
    printf ("  %-44s %10s %14s\n", "method", "ms", "/ fillsparse");
    for k = 1:numel (f)
      printf ("  %-44s %10.2f %14.2f\n", methods{k}, 1e3 * t(k), t(k) / t(1));
    endfor
    printf ("  fillsparse / floor: %.2f\n", t(1) / t(2));
  endfor
endfunction

args = argv ();
here = fileparts (mfilename ("fullpath"));
if (numel (args) >= 1)
  mexdir = args{1};
else
  mexdir = fullfile (here, "..", "build", "octave", "mex");
endif
addpath (mexdir);
if (exist ("fillsparse") != 3)
  error ("fillsparse_bench: no fillsparse plug-in in %s", mexdir);
endif

tmp = tempname ();
mkdir (tmp);
unwind_protect
  [out, status] = mkoctfile ("--mex", "-o", fullfile (tmp, "dup_sparse.mex"),
                             fullfile (here, "dup_sparse.cpp"));
  if (status != 0)
    error ("fillsparse_bench: building dup_sparse failed:\n%s", out);
  endif
  addpath (tmp);
  run_sizes ();
unwind_protect_cleanup
  confirm_recursive_rmdir (false, "local");
  rmdir (tmp, "s");
end_unwind_protect
