## Octave tests of the invdigamma command: values, shapes, sparse input and
## every message. That its values are the library's bit for bit is shown by
## scripts/test.sh, which compares them with our host's build.

## Reference roots at 50 digits (scripts/maintainer/reference.py, invdigamma.inc);
## relative tolerance the documented bound, 2 eps.
%!assert (invdigamma ([-1e300 -1e10 -0.5772156649015329 0 2.5 10 100 709]), [1e-300, 1.0000000000577216e-10, 1.0, 1.4616321449683622, 12.679076335298877, 22026.965792915053, 2.6881171418161356e+43, 8.218407461554972e+307], -2 * eps)

## Special values.
%!assert (invdigamma ([-Inf Inf NaN 710]), [0 Inf NaN Inf])

## polygamma (0, .) undoes it: the accurate psi at the root is y to within
## psi's error there (a few eps of the larger of |y| and 1, docs/accuracy.md).
%!assert (polygamma (0, invdigamma ([-20 -1 0.5 3 40])), [-20 -1 0.5 3 40], 8 * eps * 40)

## The result has the argument's shape, empty and N-d included.
%!test
%! y = reshape (linspace (-30, 30, 24), [2 3 4]);
%! x = invdigamma (y);
%! assert (size (x), [2 3 4]);
%! assert (class (x), "double");
%! assert (x(7), invdigamma (y(7)));
%!assert (size (invdigamma (zeros (0, 3))), [0 3])
%!assert (size (invdigamma (ones (2, 1, 1, 3))), [2 1 1 3])

## Sparse input with every element stored gives a sparse result storing
## every element.
%!test
%! s = sparse ([1.5 -2.5; 4 9]);
%! x = invdigamma (s);
%! assert (issparse (x) && nzmax (x) == 4);
%! assert (full (x), invdigamma (full (s)));

## With no result requested the value still reaches ans.
%!test
%! invdigamma (1);
%! assert (ans, invdigamma (1));

## Every refusal, in the order of the tests.
%!error <Usage: x = invdigamma\(y\)> invdigamma ()
%!error <Usage: x = invdigamma\(y\)> invdigamma (1, 2)
%!error <Usage: x = invdigamma\(y\)> [a, b] = invdigamma (1)
%!error <Input argument 1 must be of type double or single.> invdigamma (int8 ([1 2 3]))
%!error <Input argument 1 must be of type double or single.> invdigamma ("abc")
%!error <Input argument 1 must be of type double or single.> invdigamma ({1})
%!error <Input argument 1 must be real.> invdigamma (1 + 2i)
%!error <Input argument 1 must be dense or sparse with every element stored.> invdigamma (sparse ([0 1]))
