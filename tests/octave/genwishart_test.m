## Octave tests of the genwishart command: draws fixed by genstate's seed
## and the same on any number of threads, symmetric, with the mean nu sigma
## and the variance of an entry, and refusals (sigma not symmetric positive
## definite among them) that draw nothing. (tests/octave/samplers_fit_test.m
## fits v' W v / v' sigma v to chi-square(nu).)

%!assert (exist ("genwishart"), 3)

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
%! check_refused ("genwishart", "usage", @() genwishart (1), "Usage: w = genwishart(sigma, nu)");
%! check_refused ("genwishart", "notSquare", @() genwishart (ones (2, 3), 3), "Input argument 1 must be a square matrix.");
%! check_refused ("genwishart", "notPositiveDefinite", @() genwishart ([1 2; 2 1], 3), spd);
%! check_refused ("genwishart", "notPositiveDefinite", @() genwishart ([2 1; 1.5 2], 3), spd);
%! check_refused ("genwishart", "notScalar", @() genwishart (eye (2), [3 4]), "Input argument 2 must be a scalar.");
