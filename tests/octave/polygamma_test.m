## Octave tests of the polygamma command: values against 50-digit references
## and against Octave's psi, special values, broadcasting, sparse input, the
## orders it takes and every message. That its values are the library's bit
## for bit is shown by scripts/test.sh, which compares them with our host's
## build.

## It is our plug-in, shadowing nothing of Octave's.
%!assert (exist ("polygamma"), 3)

## References from mpmath at 50 digits (scripts/maintainer/psi_reference.py's formulas);
## tolerance the documented bound, 4 eps relative.
%!test
%! tol = -4 * eps;
%! assert (polygamma (0:4, 1), [-0.5772156649015329, 1.6449340668482264, ...
%!                              -2.4041138063191885, 6.493939402266829, -24.88626612344088], tol);
%! assert (polygamma (0:2, -2.5), [1.103156640645243, 9.539246644989124, -0.1082040516417274], tol);
%! assert (polygamma (5, 0.25), 491552.5137676813, tol);
%! assert (polygamma (2, -1e15 - 0.25), 124.02510672119928, tol);
%! assert (polygamma (1, 1e-8), 1.0000000000000002e+16, tol);
%! ## at the double nearest digamma's zero, still to relative accuracy
%! assert (polygamma (0, 1.4616321449683622), -9.241265521729427e-17, tol);

## High orders at x < 0: for even k the poles pair off about a half-integer,
## psi^(k)(-m - 1/2) = psi^(k)(m + 3/2), each side within the documented
## 8 eps of its value (both overflow to the same infinity at k = 1000, m = 0);
## a result below the normal range stays subnormal.
%!test
%! k = [102 150 200 1000 1000];
%! m = [1 0 1 200 0];
%! assert (polygamma (k, -m - 0.5), polygamma (k, m + 1.5), -16 * eps);
%! assert (polygamma (102, -1.5), -9.8879054973771e+120, -8 * eps);
%! assert (polygamma (1000, -0.5), -Inf);
%! assert (polygamma (2, 1e155), -1e-310);

## Against Octave's psi, where it has values (x > 0, away from digamma's
## zero): within our 4 eps and the up to 33 eps measured for psi (k, x),
## k <= 2, on these domains (docs/accuracy.md).
%!test
%! x = [1e-6 0.3 1 2.5 7.75 11 123.25 1e5];
%! for k = 0:2
%!   assert (polygamma (k, x), psi (k, x), -40 * eps);
%! end

## Special values: NaN, the infinities and the poles.
%!test
%! assert (polygamma (0, [NaN -Inf Inf]), [NaN NaN Inf]);
%! assert (polygamma (1, [NaN -Inf Inf]), [NaN NaN 0]);
%! assert (polygamma ([1 3], [0 -7]), [Inf Inf]);
%! assert (polygamma (0, [0 -0 -1 -2^53]), [-Inf Inf NaN NaN]);
%! assert (polygamma (2, [0 -0 -3]), [-Inf Inf NaN]);
%! assert (polygamma (200, 0.5), -Inf);

## Broadcasting as for +, empty and N-d included.
%!test
%! y = polygamma ((0:2)', [1 2 3]);
%! assert (size (y), [3 3]);
%! assert (y(2, :), polygamma (1, [1 2 3]));
%! assert (y(:, 3), polygamma ((0:2)', 3));
%! a = reshape (1:24, [2 3 4]) / 4;
%! assert (size (polygamma (1, a)), [2 3 4]);
%! assert (size (polygamma (ones (2, 1, 3), ones (1, 4))), [2 4 3]);
%! assert (size (polygamma (zeros (0, 3), ones (1, 3))), [0 3]);
%! assert (size (polygamma (1, zeros (1, 0))), [1 0]);

## Sparse: both sparse (every element stored) gives sparse; with dense, dense.
%!test
%! s = sparse ([1.5 2; 4 9]);
%! y = polygamma (sparse (ones (2, 2)), s);
%! assert (issparse (y) && nzmax (y) == 4);
%! assert (full (y), polygamma (1, full (s)));
%! assert (! issparse (polygamma (1, s)));

## With no result requested the value still reaches ans.
%!test
%! polygamma (1, 2);
%! assert (ans, polygamma (1, 2));

## Every order from 0 to 2147483647 is taken; anything else is refused.
%!assert (polygamma ([-0 2147483647], 1e300), [690.7755278982137 0])
%!error <Input argument 1 must hold whole numbers from 0 to 2147483647.> polygamma (2.5, 1)
%!error <Input argument 1 must hold whole numbers from 0 to 2147483647.> polygamma (-1, 1)
%!error <Input argument 1 must hold whole numbers from 0 to 2147483647.> polygamma ([1 NaN], 1)
%!error <Input argument 1 must hold whole numbers from 0 to 2147483647.> polygamma (Inf, 1)
%!error <Input argument 1 must hold whole numbers from 0 to 2147483647.> polygamma (2^31, 1)

## Every refusal, in the order of the tests.
%!error <Usage: y = polygamma\(k, x\)> polygamma ()
%!error <Usage: y = polygamma\(k, x\)> polygamma (1)
%!error <Usage: y = polygamma\(k, x\)> polygamma (1, 2, 3)
%!error <Usage: y = polygamma\(k, x\)> [a, b] = polygamma (1, 2)
%!error <Input argument 1 must be of type double or single.> polygamma (int8 (1), {})
%!error <Input argument 1 must be of type double or single.> polygamma (true, 2)
%!error <Input argument 1 must be real.> polygamma (1i, 2)
%!error <Input argument 1 must be dense or sparse with every element stored.> polygamma (sparse ([1 0]), 2)
%!error <Input argument 2 must be of type double or single.> polygamma (1, "a")
%!error <Input argument 2 must be real.> polygamma (1, 2 + 1i)
%!error <Input argument 2 must be dense or sparse with every element stored.> polygamma (1, sparse ([0 1]))
%!error <Arguments must have compatible sizes \(1x2 and 1x3\).> polygamma ([1 2], [1 2 3])
%!error <Input argument 1 must hold whole numbers from 0 to 2147483647.> polygamma ([1 0.5], [1 2 3]')
