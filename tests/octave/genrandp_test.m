## Octave tests of the genrandp command: arguments as randp, draws fixed by
## genstate's seed and the same on any number of threads, NaN for means it
## cannot use, and refusals that draw nothing. (tests/octave/
## samplers_fit_test.m fits the draws to the exact distribution.)

%!assert (exist ("genrandp"), 3)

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
%! check_refused ("genrandp", "usage", @() genrandp (), "Usage: k = genrandp(lambda)");
%! check_refused ("genrandp", "sizeMismatch", @() genrandp ([1 2], 3), "Input argument 1 must be a scalar or of the requested size.");
%! check_refused ("genrandp", "sparse", @() genrandp (sparse ([1 0])), "Input argument 1 must be dense or sparse with every element stored.");
%! check_refused ("genrandp", "notScalar", @() genrandp (2, 2, [1 2]), "Input argument 3 must be a scalar.");
