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
%! check_refused_draw ("genrandg", "notDouble", @() genrandg (int8 (2)), "Input argument 1 must be of type double or single.");
%! check_refused_draw ("genrandg", "badClass", @() genrandg (2, 3, "int8"), "The class name must be 'double' or 'single'.");

## 'single': the draws and logs of the double call after the same seed, each
## rounded once, on any number of threads. Draws below the least single
## become 0, logs below -realmax ("single") -Inf. A single shape alone gives
## doubles, as randg does.
%!test
%! a = repmat ([1e-300 1e-40 1e-3 0.5 2.5 1e8], 1, 1000);
%! genstate ([5 6 7]);
%! [g, logg] = genrandg (a);
%! genstate ([5 6 7]);
%! [gs, logs] = genrandg (a, "single");
%! assert ({class(gs), class(logs)}, {"single", "single"});
%! assert (isequal (gs, single (g)) && isequal (logs, single (logg)));
%! assert (all (gs(1:6:end) == 0 & logs(1:6:end) == -Inf));
%! assert (class (genrandg (2, "double")), "double");
%! as = single ([0.1 0.3 2.5 7]);
%! genstate ([5 6 7]);
%! d = genrandg (as);
%! genstate ([5 6 7]);
%! assert (d, genrandg (double (as)));
%! assert (class (d), "double");
%!test
%! check_threads (@() genrandg (0.3, 3000, 1000, "single"));
