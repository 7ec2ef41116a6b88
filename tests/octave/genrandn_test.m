## Octave tests of the genrandn command: sizes as randn, draws fixed by
## genstate's seed and the same on any number of threads, the moments of the
## normal, and refusals that draw nothing. (tests/octave/samplers_fit_test.m
## fits the draws to the exact distribution.)

%!assert (exist ("genrandn"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

%!test
%! sizes = {{}, {3}, {0}, {2, 5}, {2, 3, 4}, {2, 3, 1}, {0, 4}, {[2 3 4]}, {[]}};
%! for k = 1:numel (sizes)
%!   assert (isequal (size (genrandn (sizes{k}{:})), size (randn (sizes{k}{:}))), sprintf ("case %d", k));
%! endfor
%! genstate ([5 6 7]);
%! a = genrandn (1, 5000);
%! genstate ([5 6 7]);
%! assert (genrandn (1, 5000), a);
%! assert (isreal (a) && ! issparse (a) && strcmp (class (a), "double"));

%!test
%! check_threads (@() genrandn (3000, 1000));

## Mean 0 and variance 1 within 6 standard errors.
%!test
%! genstate ([1 2 3]);
%! x = genrandn (1, 1e6);
%! assert (abs (mean (x)) < 6 / 1e3);
%! assert (abs (var (x) - 1) < 6 * sqrt (2) / 1e3);

%!test
%! check_refused_draw ("genrandn", "usage", @() two_results (@genrandn, 2), "Usage: x = genrandn(n)");
%! check_refused_draw ("genrandn", "badSize", @() genrandn (2, -1), "Input argument 2 must hold sizes: whole numbers from 0.");
%! check_refused_draw ("genrandn", "notDouble", @() genrandn (int8 (2)), "Input argument 1 must be of type double.");
%! check_refused_draw ("genrandn", "notVector", @() genrandn ([1 2; 3 4]), "Input argument 1 must be a scalar or a vector.");
%! check_refused_draw ("genrandn", "tooLarge", @() genrandn (2^21, 2^21, 2^21), "The requested array is too large.");
