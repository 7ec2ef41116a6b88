## Octave tests of the trigamma command: values, shapes, sparse input and every
## message. That its values are the accurate polygamma (1, x)'s bit for bit is
## shown by scripts/test.sh, which compares them with our host's build.

## Reference values at 50 digits (scripts/maintainer/reference.py); tolerance the
## accurate polygamma's documented bound, 4 eps relative.
%!assert (trigamma ([0.5 1 2 100]), [4.934802200544679, 1.6449340668482264, 0.6449340668482264, 0.010050166663333571], -4 * eps)
%!assert (trigamma ([0.5 1 2 100 -2.5]), polygamma (1, [0.5 1 2 100 -2.5]))

## Special values and poles: +Inf, the limit from both sides, at 0 and the
## negative whole numbers; a result below the normal range is kept.
%!assert (trigamma ([NaN -Inf Inf 0 -0 -1 -2^53]), [NaN NaN 0 Inf Inf Inf Inf])
%!assert (trigamma (realmax), 1 / realmax)
%!assert (trigamma (realmax) > 0 && trigamma (realmax) < realmin)

## The result has the argument's shape, empty and N-d included.
%!test
%! x = reshape (linspace (-3.3, 20, 24), [2 3 4]);
%! y = trigamma (x);
%! assert (size (y), [2 3 4]);
%! assert (class (y), "double");
%! assert (isreal (y));
%! assert (y(7), trigamma (x(7)));
%!assert (size (trigamma (zeros (0, 3))), [0 3])
%!assert (size (trigamma (zeros (3, 0, 2))), [3 0 2])
%!assert (size (trigamma (ones (2, 1, 1, 3))), [2 1 1 3])

## Sparse input with every element stored gives a sparse result storing
## every element; anything else is refused.
%!test
%! s = sparse ([1.5 -2.5; 4 9]);
%! y = trigamma (s);
%! assert (issparse (y) && nzmax (y) == 4);
%! assert (full (y), trigamma (full (s)));
%!test
%! y = trigamma (sparse (0, 5));
%! assert (issparse (y) && isequal (size (y), [0 5]));

## With no result requested the value still reaches ans.
%!test
%! trigamma (1);
%! assert (ans, trigamma (1));

## Every refusal, in the order of the tests.
%!error <Usage: y = trigamma\(x\)> trigamma ()
%!error <Usage: y = trigamma\(x\)> trigamma (1, 2)
%!error <Usage: y = trigamma\(x\)> [a, b] = trigamma (1)
%!error <Usage: y = trigamma\(x\)> [a, b] = trigamma (int8 (1))
%!error <Input argument 1 must be of type double or single.> trigamma (int8 ([1 2 3]))
%!error <Input argument 1 must be of type double or single.> trigamma (true)
%!error <Input argument 1 must be of type double or single.> trigamma ("abc")
%!error <Input argument 1 must be of type double or single.> trigamma ({1})
%!error <Input argument 1 must be of type double or single.> trigamma (struct ("a", 1))
%!error <Input argument 1 must be of type double or single.> trigamma (@sin)
%!error <Input argument 1 must be of type double or single.> trigamma (sparse (true (2)))
%!error <Input argument 1 must be real.> trigamma ([1+2i 3])
%!error <Input argument 1 must be real.> trigamma (complex (1, 0))
%!error <Input argument 1 must be real.> trigamma (sparse ([1+1i 2; 3 4]))
%!error <Input argument 1 must be dense or sparse with every element stored.> trigamma (sparse ([1 0; 2 3]))
%!error <Input argument 1 must be dense or sparse with every element stored.> trigamma (sparse (0))
