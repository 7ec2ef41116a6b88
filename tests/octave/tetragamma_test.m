## Octave tests of the tetragamma command: values, shapes, sparse and complex
## input, and every message.

## Reference values at 50 digits (scripts/maintainer/reference.py); the tolerance is
## the cut of the asymptotic series at 8, measured at most 6.9e-13 absolute
## on [1, 50) (docs/library.md), which the recurrence carries down to 0.5
## and the reflection of -0.25 keeps from 1.25.
%!assert (tetragamma (1), -2.4041138063191885, 1e-12)
%!assert (tetragamma ([0.5 2 -0.25]), [-16.82879664423432, -0.4041138063191886, 122.69736678366216], 1e-12)
%!assert (tetragamma (-0.25) > 0)
## Large negative half-integers keep their digits and their sign; relative
## tolerance from the largest error measured on (-1e15, -50], 3.7 eps
## (docs/accuracy.md).
%!assert (tetragamma ([-100000.5, -1e10-0.5]), [-9.99980000274997e-11, -9.999999998e-21], -4*eps)

## Special values and poles.
%!assert (tetragamma ([NaN -Inf Inf]), [NaN NaN 0])
%!assert (tetragamma ([0 -0 -1 -3 -2^53]), -Inf (1, 5))
%!assert (tetragamma (realmin / 2^52), -Inf)

## The result has the shape of the argument, and is a real double.
%!test
%! x = reshape (linspace (-3.3, 20, 24), [2 3 4]);
%! y = tetragamma (x);
%! assert (size (y), [2 3 4]);
%! assert (class (y), "double");
%! assert (y(5), tetragamma (x(5)));
%!assert (size (tetragamma (zeros (0, 3))), [0 3])
%!assert (size (tetragamma (zeros (3, 0, 2))), [3 0 2])

## A complex argument contributes only its real parts.
%!test
%! y = tetragamma ([0.5+7i, 2-7i]);
%! assert (isreal (y));
%! assert (y, tetragamma ([0.5 2]));

## Sparse input: every element stored, the pattern kept, stored zeros too.
%!test
%! s = sparse ([1.5 -2.5; 4 9]);
%! y = tetragamma (s);
%! assert (issparse (y));
%! assert (full (y), tetragamma (full (s)));
%!test
%! s = sparse ([1 1 2], [1 2 2], [0.5+1i, -0.5, 3], 2, 2);
%! s(2, 1) = 7;
%! y = tetragamma (s);
%! assert (issparse (y) && isreal (y));
%! assert (full (y), tetragamma (real (full (s))));
%!assert (issparse (tetragamma (sparse (2))))
%!test
%! y = tetragamma (sparse (0, 5));
%! assert (issparse (y));
%! assert (size (y), [0 5]);
%!error <Cannot handle sparse n.> tetragamma (sparse ([1 0; 2 3]))
%!error <Cannot handle sparse n.> tetragamma (sparse (0))
%!error <Cannot handle sparse n.> tetragamma (sparse (2, 3))

## With no result requested the value still reaches ans.
%!test
%! tetragamma (1);
%! assert (ans, tetragamma (1));

## Usage and class.
%!error <Usage: x = tetragamma\(n\)> tetragamma ()
%!error <Usage: x = tetragamma\(n\)> tetragamma (1, 2)
%!error <Usage: x = tetragamma\(n\)> [a, b] = tetragamma (1)
%!error <Input argument 1 must be of type double.> tetragamma (single (1))
%!error <Input argument 1 must be of type double.> tetragamma (int8 ([1 2 3]))
%!error <Input argument 1 must be of type double.> tetragamma (uint64 (1))
%!error <Input argument 1 must be of type double.> tetragamma (true)
%!error <Input argument 1 must be of type double.> tetragamma ("abc")
%!error <Input argument 1 must be of type double.> tetragamma ({1})
%!error <Input argument 1 must be of type double.> tetragamma (struct ("a", 1))
%!error <Input argument 1 must be of type double.> tetragamma (@sin)
%!error <Input argument 1 must be of type double.> tetragamma (sparse (true (2)))
