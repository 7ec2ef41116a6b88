## Octave tests of the lnpochhammer command: values, broadcasting, sparse
## input, the counts it takes and every message. That its values are the
## library's bit for bit is shown by scripts/test.sh, which compares them
## with our host's build.

## Reference values at 50 digits (scripts/maintainer/reference.py); relative tolerance
## the documented bound, 4 eps, for each of the three results.
%!test
%! [p, dp, d2p] = lnpochhammer ([1 2.5 1 10], [5 5 200 201]);
%! assert (p, [4.787491742782046, 7.249681366285814, 863.2319871924054, 903.6836430942473], -4 * eps);
%! assert (dp, [2.283333333333333, 1.2436008436008437, 5.878030948121444, 3.097734004391238], -4 * eps);
%! assert (d2p, [-1.4636111111111112, -0.3477418594035311, -1.6399465460149973, -0.1004157507917267], -4 * eps);

## Large x against n, where differences of log-gammas or of digammas cancel
## (tests/reference/log_rising.inc): dp is about n/x, d2p about -n/x^2.
%!test
%! [p, dp, d2p] = lnpochhammer ([1e15 1e20], 201);
%! assert (dp, [2.009999999999799e-13, 2.01e-18], -4 * eps);
%! assert (d2p, [-2.009999999999598e-28, -2.0099999999999999e-38], -4 * eps);
%! assert (p(2), 9256.392073836063, -4 * eps);

## Each value depends on its own x and n alone: +0 and -0 give 1/x's side
## whatever came before; +Inf gives 0 also past n = 200.
%!test
%! [~, d] = lnpochhammer ([-0 0 -0], 3);
%! assert (d, [-Inf Inf -Inf]);
%! [~, d] = lnpochhammer (Inf, [3 201]);
%! assert (d, [0 0]);

## n = 0 gives 0 in all three, for any x.
%!test
%! [p, dp, d2p] = lnpochhammer ([NaN -3 0 Inf], 0);
%! assert ([p dp d2p], zeros (1, 12));

## Only the results asked for are made; each is the same whatever else is.
%!test
%! x = [0.5 3.25; 7 100];
%! p1 = lnpochhammer (x, 7);
%! [p2, dp2] = lnpochhammer (x, 7);
%! [p3, dp3, d2p3] = lnpochhammer (x, 7);
%! assert (p1, p3);
%! assert (p2, p3);
%! assert (dp2, dp3);
%!error <Usage: \[p, dp, d2p\] = lnpochhammer\(x, n\)> [a, b, c, d] = lnpochhammer (1, 2)

## Every count from 0 to 2147483647 is taken; anything else is refused.
%!assert (lnpochhammer (1, [-0 2147483647]), [0 gammaln(2147483648)], -1e-12)
%!error <Input argument 2 must hold whole numbers from 0 to 2147483647.> lnpochhammer (1, 2.5)
%!error <Input argument 2 must hold whole numbers from 0 to 2147483647.> lnpochhammer (1, -1)
%!error <Input argument 2 must hold whole numbers from 0 to 2147483647.> lnpochhammer (1, [1 2 NaN])
%!error <Input argument 2 must hold whole numbers from 0 to 2147483647.> lnpochhammer (1, Inf)
%!error <Input argument 2 must hold whole numbers from 0 to 2147483647.> lnpochhammer (1, 2^31)
%!error <Arguments must have compatible sizes \(1x2 and 1x3\).> lnpochhammer ([1 2], [1 2 0.5])

## Broadcasting as for +, empty and N-d included.
%!test
%! a = reshape (1:24, [2 3 4]) / 4;
%! assert (size (lnpochhammer (a, 2)), [2 3 4]);
%! assert (size (lnpochhammer (a(:, 1, 1), reshape (2 * ones (1, 5), [1 5]))), [2 5]);
%! assert (size (lnpochhammer (ones (2, 1, 3), 2 * ones (1, 4))), [2 4 3]);
%! assert (size (lnpochhammer (zeros (0, 3), 2 * ones (1, 3))), [0 3]);
%! assert (size (lnpochhammer (zeros (1, 0), 2)), [1 0]);
%! assert (size (lnpochhammer (ones (2, 3, 1, 1), 2 * ones (2, 3))), [2 3]);
%!test
%! x = [0.5 1 2.5];
%! y = lnpochhammer (x, 2 * ones (2, 1));
%! assert (y, [lnpochhammer(x, 2); lnpochhammer(x, 2)]);

## Sparse: both sparse (every element stored) gives sparse, storing every
## element; sparse with dense gives dense.
%!test
%! s = sparse ([1.5 2; 4 9]);
%! y = lnpochhammer (s, sparse (2 * ones (2, 2)));
%! assert (issparse (y) && nzmax (y) == 4);
%! assert (full (y), lnpochhammer (full (s), 2 * ones (2, 2)));
%! assert (! issparse (lnpochhammer (s, 2)));
%! assert (! issparse (lnpochhammer (full (s), sparse (2))));

## With no result requested the value still reaches ans.
%!test
%! lnpochhammer (1, 2);
%! assert (ans, lnpochhammer (1, 2));

## Every refusal, in the order of the tests.
%!error <Usage: \[p, dp, d2p\] = lnpochhammer\(x, n\)> lnpochhammer ()
%!error <Usage: \[p, dp, d2p\] = lnpochhammer\(x, n\)> lnpochhammer (1)
%!error <Usage: \[p, dp, d2p\] = lnpochhammer\(x, n\)> lnpochhammer (1, 2, 3)
%!error <Input argument 1 must be of type double or single.> lnpochhammer (int8 (1), {})
%!error <Input argument 1 must be of type double or single.> lnpochhammer (true, 2)
%!error <Input argument 1 must be of type double or single.> lnpochhammer ("a", 2)
%!error <Input argument 1 must be of type double or single.> lnpochhammer ({1}, 2)
%!error <Input argument 1 must be of type double or single.> lnpochhammer (@sin, 2)
%!error <Input argument 2 must be of type double or single.> lnpochhammer (1, struct ("a", 1))
%!error <Input argument 2 must be of type double or single.> lnpochhammer (1, sparse (true))
%!error <Input argument 1 must be real.> lnpochhammer (1+2i, 2)
%!error <Input argument 1 must be real.> lnpochhammer (complex (1, 0), single (2))
%!error <Input argument 2 must be real.> lnpochhammer (1, complex (2, 0))
%!error <Input argument 1 must be dense or sparse with every element stored.> lnpochhammer (sparse ([1 0; 2 3]), 2)
%!error <Input argument 2 must be dense or sparse with every element stored.> lnpochhammer (1, sparse (2, 2))
%!error <Arguments must have compatible sizes \(2x3 and 4x1\).> lnpochhammer (ones (2, 3), 2 * ones (4, 1))
%!error <Arguments must have compatible sizes \(0x3 and 2x3\).> lnpochhammer (zeros (0, 3), 2 * ones (2, 3))
%!error <Arguments must have compatible sizes \(2x3x4 and 2x3x5\).> lnpochhammer (ones (2, 3, 4), 2 * ones (2, 3, 5))
