## Octave tests of the logsum command: values, broadcasting, sparse input and
## every message. That its values are the library's bit for bit is shown by
## scripts/test.sh, which compares them with our host's build.

## Reference values at 50 digits (scripts/maintainer/reference.py); relative tolerance
## from the error measured in docs/library.md (at most 1.9e-16).
%!assert (logsum ([0 -1000 700 1000], [0 -1001 700 0]), [0.6931471805599453, -999.6867383124818, 700.6931471805599, 1000], -1e-15)

## Infinities and NaN: the smaller operand, when not finite, is dropped.
%!assert (logsum ([2 -Inf -Inf Inf 2 NaN], [-Inf 2 -Inf 1 NaN 2]), [2 2 -Inf Inf 2 NaN])

## Broadcasting as for +, empty and N-d included.
%!test
%! a = reshape (1:24, [2 3 4]) / 4;
%! assert (size (logsum (a, 2)), [2 3 4]);
%! assert (size (logsum (a(:, 1, 1), reshape (2 * ones (1, 5), [1 5]))), [2 5]);
%! assert (size (logsum (ones (2, 1, 3), 2 * ones (1, 4))), [2 4 3]);
%! assert (size (logsum (zeros (0, 3), 2 * ones (1, 3))), [0 3]);
%! assert (size (logsum (zeros (1, 0), 2)), [1 0]);
%! assert (size (logsum (ones (2, 3, 1, 1), 2 * ones (2, 3))), [2 3]);
%!test
%! x = [0.5 1 2.5];
%! y = logsum (x, 2 * ones (2, 1));
%! assert (y, [logsum(x, 2); logsum(x, 2)]);

## Sparse: both sparse (every element stored) gives sparse, storing every
## element; sparse with dense gives dense.
%!test
%! s = sparse ([1.5 2; 4 9]);
%! y = logsum (s, sparse (2 * ones (2, 2)));
%! assert (issparse (y) && nzmax (y) == 4);
%! assert (full (y), logsum (full (s), 2 * ones (2, 2)));
%! assert (! issparse (logsum (s, 2)));
%! assert (! issparse (logsum (full (s), sparse (2))));

## With no result requested the value still reaches ans.
%!test
%! logsum (1, 2);
%! assert (ans, logsum (1, 2));

## Every refusal, in the order of the tests.
%!error <Usage: y = logsum\(a, b\)> logsum ()
%!error <Usage: y = logsum\(a, b\)> logsum (1)
%!error <Usage: y = logsum\(a, b\)> logsum (1, 2, 3)
%!error <Input argument 1 must be of type double or single.> logsum (int8 (1), {})
%!error <Input argument 1 must be of type double or single.> logsum (true, 2)
%!error <Input argument 1 must be of type double or single.> logsum ("a", 2)
%!error <Input argument 1 must be of type double or single.> logsum ({1}, 2)
%!error <Input argument 1 must be of type double or single.> logsum (@sin, 2)
%!error <Input argument 2 must be of type double or single.> logsum (1, struct ("a", 1))
%!error <Input argument 2 must be of type double or single.> logsum (1, sparse (true))
%!error <Input argument 1 must be real.> logsum (1+2i, 2)
%!error <Input argument 1 must be real.> logsum (complex (1, 0), single (2))
%!error <Input argument 2 must be real.> logsum (1, complex (2, 0))
%!error <Input argument 1 must be dense or sparse with every element stored.> logsum (sparse ([1 0; 2 3]), 2)
%!error <Input argument 2 must be dense or sparse with every element stored.> logsum (1, sparse (2, 2))
%!error <Arguments must have compatible sizes \(2x3 and 4x1\).> logsum (ones (2, 3), 2 * ones (4, 1))
%!error <Arguments must have compatible sizes \(0x3 and 2x3\).> logsum (zeros (0, 3), 2 * ones (2, 3))
%!error <Arguments must have compatible sizes \(2x3x4 and 2x3x5\).> logsum (ones (2, 3, 4), 2 * ones (2, 3, 5))
