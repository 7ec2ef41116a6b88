## Octave tests of the genrandn command: sizes as randn, draws fixed by
## genstate's seed and the same on any number of threads, the moments of the
## normal, and refusals that draw nothing. (tests/octave/samplers_fit_test.m
## fits the draws to the exact distribution.)

%!assert (exist ("genrandn"), 3)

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
%! check_refused ("genrandn", "usage", @() two_results (@genrandn, 2), "Usage: x = genrandn(n)");
%! check_refused ("genrandn", "badSize", @() genrandn (2, -1), "Input argument 2 must hold sizes: whole numbers from 0.");
%! check_refused ("genrandn", "notDouble", @() genrandn (int8 (2)), "Input argument 1 must be of type double.");
%! check_refused ("genrandn", "notVector", @() genrandn ([1 2; 3 4]), "Input argument 1 must be a scalar or a vector.");
%! check_refused ("genrandn", "tooLarge", @() genrandn (2^21, 2^21, 2^21), "The requested array is too large.");
