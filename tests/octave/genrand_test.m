## Octave tests of the genrand command: the sizes rand takes, draws that
## genstate's seed fixes (pinned to scripts/maintainer/variate_reference.py, so Octave
## gives the bits of every other build), and every refusal, after which the
## generator is where it was.

%!assert (exist ("genrand"), 3)

## genstate and genrand share one generator.
%!test
%! genstate ([5 6 7]);
%! a = genrand (5);
%! genstate ([5 6 7]);
%! b = genrand (5);
%! assert (a, b);
%! assert (size (a), [5 5]);
%! assert (class (a), "double");
%! assert (isreal (a) && ! issparse (a));
%! assert (all (a(:) > 0 & a(:) < 1));
%! assert (numel (unique (a)), 25);

## The first six draws after two seeds, bit for bit, in storage order.
%!test
%! genstate ([1 2 3]);
%! u = genrand (2, 3);
%! assert (cellstr (num2hex (u(:))), {"3fce2146df1d2e7c"; "3fe50a4a4380abc1";
%!   "3fdcd9f2fcc997ae"; "3fd488d9b8c460f2"; "3fcd9b4fc366cc7c"; "3fe806e74079b933"});
%! genstate ([-2^31 -1 2^31-1]);
%! u = genrand ([1 6]);
%! assert (cellstr (num2hex (u(:))), {"3fef0ed9c3966233"; "3fd4ed6fa7b25d0e";
%!   "3fc14f302e96637c"; "3feff919a8f1b1df"; "3fd8322687a65e9e"; "3fc814222964570c"});

## Draws carry on from call to call: two calls give the draws of one.
%!test
%! genstate ([9 9 9]);
%! both = genrand (1, 7);
%! genstate ([9 9 9]);
%! assert ([genrand(1, 3), genrand(1, 4)], both);

## The sizes rand accepts give rand's shape.
%!test
%! sizes = {{}, {3}, {0}, {2, 5}, {2, 3, 4}, {2, 3, 1}, {2, 3, 0}, {0, 4}, ...
%!          {[2 3 4]}, {[4; 1]}, {[]}, {zeros(1, 0)}, {1, 1, 1, 2}};
%! for k = 1:numel (sizes)
%!   assert (isequal (size (genrand (sizes{k}{:})), size (rand (sizes{k}{:}))),
%!           sprintf ("case %d", k));
%! endfor

## Every refusal, in the order the command tests; a refused call draws
## nothing.
%!function check_refused (reason, call, message)
%!  genstate ([3 1 4]);
%!  refused = false;
%!  try
%!    call ();
%!  catch err
%!    refused = true;
%!    assert (! isempty (strfind (err.message, message)),
%!            "%s: message '%s'", reason, err.message);
%!  end_try_catch
%!  assert (refused, "%s: accepted", reason);
%!  next = genrand (1);
%!  genstate ([3 1 4]);
%!  assert (isequal (next, genrand (1)), "%s: drew", reason);
%!endfunction
%!test
%! usage = "Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])";
%! sizes1 = "Input argument 1 must hold sizes: whole numbers from 0.";
%! sizes2 = "Input argument 2 must hold sizes: whole numbers from 0.";
%! cases = {
%!   "two results", @() nthargout (1:2, @genrand, 2), usage
%!   "int8 size", @() genrand (int8 (2)), "Input argument 1 must be of type double."
%!   "single second size", @() genrand (2, single (2)), "Input argument 2 must be of type double."
%!   "char", @() genrand ("a"), "Input argument 1 must be of type double."
%!   "complex", @() genrand (2 + 1i), "Input argument 1 must be real."
%!   "sparse, not all stored", @() genrand (sparse ([2 0])), ...
%!     "Input argument 1 must be dense or sparse with every element stored."
%!   "matrix of sizes", @() genrand ([1 2; 3 4]), "Input argument 1 must be a scalar or a vector."
%!   "vector among several", @() genrand (2, [2 3]), "Input argument 2 must be a scalar."
%!   "negative", @() genrand (-1), sizes1
%!   "negative in a vector", @() genrand ([2 -3]), sizes1
%!   "non-whole", @() genrand (2, 2.5), sizes2
%!   "NaN", @() genrand (NaN), sizes1
%!   "Inf", @() genrand (2, Inf), sizes2
%!   "past any size", @() genrand (1e300), sizes1
%!   "product too large", @() genrand (2^21, 2^21, 2^21), "The requested array is too large."
%! };
%! for k = 1:rows (cases)
%!   check_refused (cases{k, :});
%! endfor

## An array that can be counted but not allocated (8 PiB) gets Octave's own
## message, not a crash, and draws nothing.
%!test
%! genstate ([3 1 4]);
%! refused = false;
%! try
%!   genrand (2^25, 2^25);
%! catch
%!   refused = true;
%! end_try_catch
%! assert (refused);
%! next = genrand (1);
%! genstate ([3 1 4]);
%! assert (next, genrand (1));
