## Octave tests of the genrandp command: arguments as randp, draws fixed by
## genstate's seed and the same on any number of threads, NaN for means it
## cannot use, and refusals that draw nothing. (tests/octave/
## samplers_fit_test.m fits the draws to the exact distribution.)

%!assert (exist ("genrandp"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

%!test
%! sizes = {{4}, {4, 3}, {4, 2, 5}, {4, [2 3 4]}, {ones(2, 3)}, {ones(2, 3), 2, 3}, {4, 0}};
%! for k = 1:numel (sizes)
%!   assert (isequal (size (genrandp (sizes{k}{:})), size (randp (sizes{k}{:}))), sprintf ("case %d", k));
%! endfor
%! genstate ([5 6 7]);
%! k = genrandp ([0.5 5 50 1e9 1e15]);
%! genstate ([5 6 7]);
%! assert (genrandp ([0.5 5 50 1e9 1e15]), k);
%! assert (k, round (k));

%!test
%! check_threads (@() genrandp (40, 3000, 1000));
%! check_threads (@() genrandp (linspace (0, 30, 2e6)));

%!test
%! k = genrandp ([0 -1 NaN Inf 3]);
%! assert (k(1), 0);
%! assert (isnan (k(2:4)));
%! assert (k(5) >= 0);

## Mean lambda within 6 standard errors on each side of the switch.
%!test
%! genstate ([1 2 3]);
%! for lambda = [0.5 9.5 10 1e6]
%!   k = genrandp (lambda, 1, 1e6);
%!   assert (abs (mean (k) - lambda) < 6 * sqrt (lambda / 1e6));
%! endfor

%!test
%! check_refused_draw ("genrandp", "usage", @() genrandp (), "Usage: k = genrandp(lambda)");
%! check_refused_draw ("genrandp", "sizeMismatch", @() genrandp ([1 2], 3), "Input argument 1 must be a scalar or of the requested size.");
%! check_refused_draw ("genrandp", "sparse", @() genrandp (sparse ([1 0])), "Input argument 1 must be dense or sparse with every element stored.");
%! check_refused_draw ("genrandp", "notScalar", @() genrandp (2, 2, [1 2]), "Input argument 3 must be a scalar.");
%! check_refused_draw ("genrandp", "notDouble", @() genrandp (int8 (2)), "Input argument 1 must be of type double or single.");
%! check_refused_draw ("genrandp", "badClass", @() genrandp (2, "Single"), "The class name must be 'double' or 'single'.");

## 'single': the double call's draws after the same seed, each rounded once
## (exact up to 2^24), on any number of threads. A single lambda alone gives
## doubles, as randp does.
%!test
%! lambda = repmat ([0 0.5 9.5 10 1e3 2^24 1e9], 1, 1000);
%! genstate ([5 6 7]);
%! k = genrandp (lambda);
%! genstate ([5 6 7]);
%! ks = genrandp (lambda, "single");
%! assert (class (ks), "single");
%! assert (isequal (ks, single (k)));
%! genstate ([5 6 7]);
%! kd = genrandp (single (lambda));
%! assert (class (kd), "double");
%! assert (kd, k);
%!test
%! check_threads (@() genrandp (40, 3000, 1000, "single"));
