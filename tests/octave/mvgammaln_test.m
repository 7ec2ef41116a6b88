## Octave tests of the mvgammaln command: values, broadcasting, sparse input,
## the dimension's bound and every message. That its values are the
## library's bit for bit is shown by scripts/test.sh, which compares them
## with our host's build.

## Reference values at 50 digits (scripts/maintainer/reference.py); relative tolerance
## the documented bound, 4 eps.
%!assert (mvgammaln ([3 10 3 10], [2 2 3 3]), [1.5501949939575645, 25.06352584380344, 2.694924879806965, 36.81285863239809], -4 * eps)
## d = 1 is gammaln; d = 0 gives the constant term alone, zero; d < 0 the
## constant term.
%!assert (mvgammaln ([0.5 4], 1), gammaln ([0.5 4]), 1e-12)
%!assert (mvgammaln (7, 0), 0)
%!assert (mvgammaln (1, -1), 0.5723649429247001, -1e-15)
## A term at a negative argument gives NaN; one at zero +Inf.
%!assert (mvgammaln ([0.25 0.5], 2), [NaN Inf])

## The library counts the terms in a signed 32-bit integer.
%!error <Input argument 2 must not exceed 2147483647.> mvgammaln (1, 2^31)
%!error <Input argument 2 must not exceed 2147483647.> mvgammaln (1, [1 Inf])
%!error <Arguments must have compatible sizes \(1x2 and 1x3\).> mvgammaln ([1 2], [1 2 2^31])

## Broadcasting as for +, empty and N-d included.
%!test
%! a = reshape (1:24, [2 3 4]) / 4;
%! assert (size (mvgammaln (a, 2)), [2 3 4]);
%! assert (size (mvgammaln (a(:, 1, 1), reshape (2 * ones (1, 5), [1 5]))), [2 5]);
%! assert (size (mvgammaln (ones (2, 1, 3), 2 * ones (1, 4))), [2 4 3]);
%! assert (size (mvgammaln (zeros (0, 3), 2 * ones (1, 3))), [0 3]);
%! assert (size (mvgammaln (zeros (1, 0), 2)), [1 0]);
%! assert (size (mvgammaln (ones (2, 3, 1, 1), 2 * ones (2, 3))), [2 3]);
%!test
%! x = [0.5 1 2.5];
%! y = mvgammaln (x, 2 * ones (2, 1));
%! assert (y, [mvgammaln(x, 2); mvgammaln(x, 2)]);

## Sparse: both sparse (every element stored) gives sparse, storing every
## element; sparse with dense gives dense.
%!test
%! s = sparse ([1.5 2; 4 9]);
%! y = mvgammaln (s, sparse (2 * ones (2, 2)));
%! assert (issparse (y) && nzmax (y) == 4);
%! assert (full (y), mvgammaln (full (s), 2 * ones (2, 2)));
%! assert (! issparse (mvgammaln (s, 2)));
%! assert (! issparse (mvgammaln (full (s), sparse (2))));

## With no result requested the value still reaches ans.
%!test
%! mvgammaln (1, 2);
%! assert (ans, mvgammaln (1, 2));

## Every refusal, in the order of the tests.
%!error <Usage: y = mvgammaln\(x, d\)> mvgammaln ()
%!error <Usage: y = mvgammaln\(x, d\)> mvgammaln (1)
%!error <Usage: y = mvgammaln\(x, d\)> mvgammaln (1, 2, 3)
%!error <Input argument 1 must be of type double or single.> mvgammaln (int8 (1), {})
%!error <Input argument 1 must be of type double or single.> mvgammaln (true, 2)
%!error <Input argument 1 must be of type double or single.> mvgammaln ("a", 2)
%!error <Input argument 1 must be of type double or single.> mvgammaln ({1}, 2)
%!error <Input argument 1 must be of type double or single.> mvgammaln (@sin, 2)
%!error <Input argument 2 must be of type double or single.> mvgammaln (1, struct ("a", 1))
%!error <Input argument 2 must be of type double or single.> mvgammaln (1, sparse (true))
%!error <Input argument 1 must be real.> mvgammaln (1+2i, 2)
%!error <Input argument 1 must be real.> mvgammaln (complex (1, 0), single (2))
%!error <Input argument 2 must be real.> mvgammaln (1, complex (2, 0))
%!error <Input argument 1 must be dense or sparse with every element stored.> mvgammaln (sparse ([1 0; 2 3]), 2)
%!error <Input argument 2 must be dense or sparse with every element stored.> mvgammaln (1, sparse (2, 2))
%!error <Arguments must have compatible sizes \(2x3 and 4x1\).> mvgammaln (ones (2, 3), 2 * ones (4, 1))
%!error <Arguments must have compatible sizes \(0x3 and 2x3\).> mvgammaln (zeros (0, 3), 2 * ones (2, 3))
%!error <Arguments must have compatible sizes \(2x3x4 and 2x3x5\).> mvgammaln (ones (2, 3, 4), 2 * ones (2, 3, 5))
