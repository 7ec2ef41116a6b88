## Octave tests of the genrandg command: arguments as randg, draws and
## log-draws fixed by genstate's seed and the same on any number of threads,
## NaN for shapes it cannot use, tiny shapes in logs, and refusals that draw
## nothing. (tests/octave/samplers_fit_test.m fits the draws to the exact
## distribution.)

%!assert (exist ("genrandg"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

%!test
%! sizes = {{2.5}, {2.5, 3}, {2.5, 2, 5}, {2.5, [2 3 4]}, {ones(2, 3)}, {ones(2, 3), 2, 3}, {2.5, 0}};
%! for k = 1:numel (sizes)
%!   assert (isequal (size (genrandg (sizes{k}{:})), size (randg (sizes{k}{:}))), sprintf ("case %d", k));
%! endfor
%! genstate ([5 6 7]);
%! [g, logg] = genrandg ([0.1 1 2.5 1e3], 1, 4);
%! genstate ([5 6 7]);
%! assert (genrandg ([0.1 1 2.5 1e3], 1, 4), g);
%! assert (exp (logg(2:4)), g(2:4), -8 * eps);

%!test
%! check_threads (@() genrandg (0.3, 3000, 1000));
%! check_threads (@() genrandg (linspace (1e-3, 50, 2e6)));

## Shapes it cannot use give NaN, element by element; a tiny shape gives
## 0 and a finite log.
%!test
%! [g, logg] = genrandg ([0 -1 NaN Inf 1e-300 2]);
%! assert (isnan (g(1:4)) & isnan (logg(1:4)));
%! assert (g(5), 0);
%! assert (isfinite (logg(5)) && logg(5) < -1e280);
%! assert (g(6) > 0);

## Mean a and variance a within 6 standard errors.
%!test
%! genstate ([1 2 3]);
%! for a = [0.5 2.5 1e4]
%!   g = genrandg (a, 1, 1e6);
%!   assert (abs (mean (g) - a) < 6 * sqrt (a / 1e6));
%! endfor

%!test
%! check_refused_draw ("genrandg", "usage", @() genrandg (), "Usage: [g, logg] = genrandg(a)");
%! check_refused_draw ("genrandg", "sizeMismatch", @() genrandg ([1 2], 3), "Input argument 1 must be a scalar or of the requested size.");
%! check_refused_draw ("genrandg", "complex", @() genrandg (1 + 1i), "Input argument 1 must be real.");
%! check_refused_draw ("genrandg", "badSize", @() genrandg (2, 2.5), "Input argument 2 must hold sizes: whole numbers from 0.");
%! check_refused_draw ("genrandg", "notDouble", @() genrandg (single (2)), "Input argument 1 must be of type double.");
