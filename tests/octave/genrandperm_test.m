## Octave tests of the genrandperm command: permutations as randperm, fixed
## by genstate's seed and the same on any number of threads, uniform over
## all n!, and refusals that draw nothing.

%!assert (exist ("genrandperm"), 3)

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
%! for n = [0 1 5 1000]
%!   p = genrandperm (n);
%!   assert (size (p), size (randperm (n)));
%!   assert (sort (p), 1:n);
%! endfor
%! assert (size (genrandperm (10, 3)), [1 3]);
%! genstate ([5 6 7]);
%! p = genrandperm (2^31 - 1, 1000);
%! assert (numel (unique (p)), 1000);
%! assert (all (p >= 1 & p <= 2^31 - 1 & p == round (p)));
%! genstate ([5 6 7]);
%! assert (genrandperm (2^31 - 1, 1000), p);
%! genstate ([5 6 7]);
%! a = genrandperm (1e5);
%! genstate ([5 6 7]);
%! assert (genrandperm (1e5, 1e5), a);

%!test
%! check_threads (@() genrandperm (2e6));

## Every permutation of 4 equally often: chi-square with 23 degrees of
## freedom below its upper 1e-6 point, 66 (24000 calls, so that the file
## stays quick under memcheck; the library's test draws ten times as many).
%!test
%! genstate ([1 2 3]);
%! n = 24000;
%! codes = zeros (1, n);
%! for i = 1:n
%!   codes(i) = [64 16 4 1] * (genrandperm (4) - 1)';
%! endfor
%! [~, ~, j] = unique (codes);
%! counts = accumarray (j(:), 1);
%! assert (numel (counts), 24);
%! assert (sum ((counts - n / 24) .^ 2 / (n / 24)) < 66);

%!test
%! check_refused ("genrandperm", "usage", @() genrandperm (), "Usage: p = genrandperm(n) or genrandperm(n, k)");
%! check_refused ("genrandperm", "badN", @() genrandperm (2^31), "Input argument 1 must be a whole number from 0 to 2147483647.");
%! check_refused ("genrandperm", "badK", @() genrandperm (3, 4), "Input argument 2 must be a whole number from 0 to n.");
%! check_refused ("genrandperm", "notScalar", @() genrandperm ([1 2]), "Input argument 1 must be a scalar.");
