## Octave tests of the gendirichlet command: rows fixed by genstate's seed
## and the same on any number of threads, valid points of the simplex for
## tiny shapes, their moments, and refusals that draw nothing.
## (tests/octave/samplers_fit_test.m fits the marginals to their exact
## Beta distributions.)

%!assert (exist ("gendirichlet"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

%!test
%! assert (size (gendirichlet ([1 2 3], 5)), [5 3]);
%! assert (size (gendirichlet ([1 2 3])), [1 3]);
%! assert (size (gendirichlet (ones (4, 2))), [4 2]);
%! assert (size (gendirichlet (ones (4, 2), 4)), [4 2]);
%! assert (size (gendirichlet ([1 2 3], 0)), [0 3]);
%! genstate ([5 6 7]);
%! x = gendirichlet ([0.5 1 2.5], 100);
%! genstate ([5 6 7]);
%! assert (gendirichlet ([0.5 1 2.5], 100), x);

%!test
%! check_threads (@() gendirichlet ([0.2 1 3 1e-3], 2e5));

## All shapes tiny: every row a point of the simplex, no NaN.
%!test
%! for a = [1e-3 1e-30 1e-300]
%!   x = gendirichlet (a * ones (1, 4), 1e4);
%!   assert (all (x(:) >= 0 & x(:) <= 1));
%!   assert (max (abs (sum (x, 2) - 1)) <= 4 * eps);
%! endfor

## Mean alpha / alpha_0 within 6 standard errors (each below 1/2 / sqrt (n)).
%!test
%! genstate ([1 2 3]);
%! x = gendirichlet ([0.5 1 2.5], 1e6);
%! assert (max (abs (mean (x) - [1 2 5] / 8)) < 6 * 0.5 / 1e3);

## A row with a shape it cannot use is NaN, the others not.
%!test
%! x = gendirichlet ([1 1; 0 1; 1 NaN; 2 3]);
%! assert (isnan (x(2:3, :)));
%! assert (! any (isnan (x([1 4], :))(:)));

%!test
%! check_refused_draw ("gendirichlet", "usage", @() gendirichlet (), "Usage: x = gendirichlet(alpha, n)");
%! check_refused_draw ("gendirichlet", "notMatrix", @() gendirichlet (ones (1, 2, 2), 1), "Input argument 1 must be a matrix");
%! check_refused_draw ("gendirichlet", "sizeMismatch", @() gendirichlet (ones (2, 2), 3), "Input argument 2 must be the number of rows of alpha");
%! check_refused_draw ("gendirichlet", "badSize", @() gendirichlet ([1 1], -1), "Input argument 2 must hold sizes: whole numbers from 0.");
%! check_refused_draw ("gendirichlet", "tooLarge", @() gendirichlet ([1 1], 1e300), "The requested array is too large.");
%! check_refused_draw ("gendirichlet", "notDouble", @() gendirichlet (int8 ([1 1])), "Input argument 1 must be of type double or single.");

## A single alpha: single rows, each entry the double call's after the same
## seed rounded once; on any number of threads.
%!test
%! alpha = single ([0.2 1 3 1e-3 1e-40]);
%! genstate ([5 6 7]);
%! x = gendirichlet (double (alpha), 1000);
%! genstate ([5 6 7]);
%! xs = gendirichlet (alpha, 1000);
%! assert (class (xs), "single");
%! assert (isequal (xs, single (x)));
%!test
%! check_threads (@() gendirichlet (single ([0.2 1 3 1e-3]), 2e5));
