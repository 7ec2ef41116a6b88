## Octave tests of the gendirichlet command: rows fixed by genstate's seed
## and the same on any number of threads, valid points of the simplex for
## tiny shapes, their moments, and refusals that draw nothing.
## (tests/octave/samplers_fit_test.m fits the marginals to their exact
## Beta distributions.)

%!assert (exist ("gendirichlet"), 3)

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
%! check_refused ("gendirichlet", "usage", @() gendirichlet (), "Usage: x = gendirichlet(alpha, n)");
%! check_refused ("gendirichlet", "notMatrix", @() gendirichlet (ones (1, 2, 2), 1), "Input argument 1 must be a matrix");
%! check_refused ("gendirichlet", "sizeMismatch", @() gendirichlet (ones (2, 2), 3), "Input argument 2 must be the number of rows of alpha");
%! check_refused ("gendirichlet", "badSize", @() gendirichlet ([1 1], -1), "Input argument 2 must hold sizes: whole numbers from 0.");
