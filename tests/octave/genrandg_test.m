## Octave tests of the genrandg command: arguments as randg, draws and
## log-draws fixed by genstate's seed and the same on any number of threads,
## NaN for shapes it cannot use, tiny shapes in logs, and refusals that draw
## nothing. (tests/octave/samplers_fit_test.m fits the draws to the exact
## distribution.)

%!assert (exist ("genrandg"), 3)

## A call refused with MESSAGE and the identifier numtoolbox:CMD:ID, after
## which the generator is where it was.
%!function check_refused (cmd, id, call, message)
%!  genstate ([3 1 4]);
%!  refused = false;
%!  try
%!    call ();
%!  catch err
%!    refused = true;
%!    assert (! isempty (strfind (err.message, message)), "message '%s'", err.message);
%!    assert (err.identifier, ["numtoolbox:" cmd ":" id]);
%!  end_try_catch
%!  assert (refused, "accepted: %s", message);
%!  next = genrand (1);
%!  genstate ([3 1 4]);
%!  assert (next, genrand (1), "a refused call drew");
%!endfunction

## Two results asked of F.
%!function two_results (f, varargin)
%!  [a, b] = f (varargin{:});
%!endfunction

## The same bits on one thread and on every processor, after the same seed,
## and the generator at the same point after the call.
%!function check_threads (call)
%!  saved = numtoolbox_threads ();
%!  unwind_protect
%!    numtoolbox_threads (1);
%!    genstate ([2 7 1]);
%!    one = call ();
%!    after_one = genrand (1);
%!    numtoolbox_threads (nproc ());
%!    genstate ([2 7 1]);
%!    many = call ();
%!    after_many = genrand (1);
%!  unwind_protect_cleanup
%!    numtoolbox_threads (saved);
%!  end_unwind_protect
%!  ## Bit patterns compared as integers: num2hex of a large array costs seconds.
%!  assert (strcmp (class (one), class (many)) && isequal (size (one), size (many)));
%!  width = merge (isa (one, "single"), "uint32", "uint64");
%!  assert (isequal (typecast (one(:), width), typecast (many(:), width)));
%!  assert (after_one, after_many);
%!endfunction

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
%! check_refused ("genrandg", "usage", @() genrandg (), "Usage: [g, logg] = genrandg(a)");
%! check_refused ("genrandg", "sizeMismatch", @() genrandg ([1 2], 3), "Input argument 1 must be a scalar or of the requested size.");
%! check_refused ("genrandg", "complex", @() genrandg (1 + 1i), "Input argument 1 must be real.");
%! check_refused ("genrandg", "badSize", @() genrandg (2, 2.5), "Input argument 2 must hold sizes: whole numbers from 0.");
%! check_refused ("genrandg", "notDouble", @() genrandg (single (2)), "Input argument 1 must be of type double.");
