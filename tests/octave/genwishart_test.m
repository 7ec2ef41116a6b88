## Octave tests of the genwishart command: draws fixed by genstate's seed
## and the same on any number of threads, symmetric, with the mean nu sigma
## and the variance of an entry, and refusals (sigma not symmetric positive
## definite among them) that draw nothing. (tests/octave/samplers_fit_test.m
## fits v' W v / v' sigma v to chi-square(nu).)

%!assert (exist ("genwishart"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

%!test
%! s = [2 0.5; 0.5 1];
%! assert (size (genwishart (s, 3)), [2 2]);
%! assert (size (genwishart (s, 3, 5)), [2 2 5]);
%! assert (size (genwishart (s, 3, 0)), [2 2 0]);
%! genstate ([5 6 7]);
%! w = genwishart (s, 3.5, 10);
%! genstate ([5 6 7]);
%! assert (genwishart (s, 3.5, 10), w);
%! assert (w, permute (w, [2 1 3]));

%!test
%! check_threads (@() genwishart ([2 0.5 0.3; 0.5 1 0.2; 0.3 0.2 1.5], 5.5, 2e4));

## E W = nu sigma within 6 standard errors; Var W_12 = nu (s12^2 + s11 s22)
## within 5% (its relative standard error is below 1% at 10^5 draws).
%!test
%! s = [2 0.5 0.3; 0.5 1 0.2; 0.3 0.2 1.5];
%! nu = 4.5;
%! genstate ([1 2 3]);
%! w = genwishart (s, nu, 1e5);
%! v = nu * (s .^ 2 + diag (s) * diag (s)');
%! assert (all (abs (mean (w, 3) - nu * s)(:) < 6 * sqrt (v(:) / 1e5)));
%! assert (abs (var (squeeze (w(1, 2, :))) - v(1, 2)) < 0.05 * v(1, 2));

## nu not above d - 1 gives NaN.
%!test
%! assert (all (isnan (genwishart (eye (3), 2)(:))));
%! assert (all (isnan (genwishart (eye (3), NaN)(:))));

%!test
%! spd = "Input argument 1 must be symmetric positive definite.";
%! check_refused_draw ("genwishart", "usage", @() genwishart (1), "Usage: w = genwishart(sigma, nu)");
%! check_refused_draw ("genwishart", "notSquare", @() genwishart (ones (2, 3), 3), "Input argument 1 must be a square matrix.");
%! check_refused_draw ("genwishart", "notPositiveDefinite", @() genwishart ([1 2; 2 1], 3), spd);
%! check_refused_draw ("genwishart", "notPositiveDefinite", @() genwishart ([2 1; 1.5 2], 3), spd);
%! check_refused_draw ("genwishart", "notScalar", @() genwishart (eye (2), [3 4]), "Input argument 2 must be a scalar.");
%! check_refused_draw ("genwishart", "notDouble", @() genwishart (eye (2), int8 (3)), "Input argument 2 must be of type double or single.");
%! check_refused_draw ("genwishart", "tooLarge", @() genwishart (eye (2), 3, 1e300), "The requested array is too large.");

## A single sigma or nu (single wins, as for +): single draws, each entry the
## double call's after the same seed rounded once; on any number of threads.
%!test
%! s = single ([2 0.5 0.3; 0.5 1 0.2; 0.3 0.2 1.5]);
%! genstate ([5 6 7]);
%! w = genwishart (double (s), 4.5, 40);
%! for args = {{s, 4.5}, {double(s), single(4.5)}, {s, single(4.5)}}
%!   genstate ([5 6 7]);
%!   ws = genwishart (args{1}{:}, 40);
%!   assert (class (ws), "single");
%!   assert (isequal (ws, single (w)));
%! endfor
%!test
%! check_threads (@() genwishart (single ([2 0.5 0.3; 0.5 1 0.2; 0.3 0.2 1.5]), 5.5, 2e4));
