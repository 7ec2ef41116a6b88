## Octave tests of the genrande command: sizes as rande, draws fixed by
## genstate's seed and the same on any number of threads, the moments of the
## exponential, and refusals that draw nothing. (tests/octave/samplers_fit_test.m
## fits the draws to the exact distribution.)

%!assert (exist ("genrande"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

%!test
%! sizes = {{}, {3}, {0}, {2, 5}, {2, 3, 4}, {2, 3, 1}, {0, 4}, {[2 3 4]}, {[]}};
%! for k = 1:numel (sizes)
%!   assert (isequal (size (genrande (sizes{k}{:})), size (rande (sizes{k}{:}))), sprintf ("case %d", k));
%! endfor
%! genstate ([5 6 7]);
%! a = genrande (1, 5000);
%! genstate ([5 6 7]);
%! assert (genrande (1, 5000), a);
%! assert (isreal (a) && ! issparse (a) && strcmp (class (a), "double"));

%!test
%! check_threads (@() genrande (3000, 1000));

## Positive and finite; mean 1 and variance 1 within 6 standard errors
## (the variance's is sqrt (8 / n) for the exponential).
%!test
%! genstate ([1 2 3]);
%! x = genrande (1, 1e6);
%! assert (all (x > 0 & isfinite (x)));
%! assert (abs (mean (x) - 1) < 6 / 1e3);
%! assert (abs (var (x) - 1) < 6 * sqrt (8) / 1e3);

%!test
%! check_refused_draw ("genrande", "usage", @() two_results (@genrande, 2), "Usage: x = genrande(n)");
%! check_refused_draw ("genrande", "badSize", @() genrande (2, -1), "Input argument 2 must hold sizes: whole numbers from 0.");
%! check_refused_draw ("genrande", "notDouble", @() genrande (int8 (2)), "Input argument 1 must be of type double.");
%! check_refused_draw ("genrande", "notVector", @() genrande ([1 2; 3 4]), "Input argument 1 must be a scalar or a vector.");
%! check_refused_draw ("genrande", "tooLarge", @() genrande (2^21, 2^21, 2^21), "The requested array is too large.");
