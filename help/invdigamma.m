%INVDIGAMMA  Inverse of the digamma function: the x > 0 with psi(x) = y.
%   X = INVDIGAMMA(Y) returns an array of the size of Y whose every element
%   is the x > 0 with digamma(x) = y for the element of Y at the same
%   position. Digamma is increasing on (0, Inf) and takes every real value
%   there once, so every real y has exactly one such x. It is the step of
%   the fits of Dirichlet and gamma distributions by maximum likelihood
%   (for instance x = invdigamma(mean(log(p)) + digamma(sum(alpha)))).
%
%   Argument
%     Y  a real array of class double or single, dense of any size and
%        number of dimensions, or sparse with every one of its elements
%        stored.
%
%   Result
%     X  a real double or single array of the size of Y, sparse when Y is
%        (every element stored). -Inf gives 0, +Inf gives +Inf, NaN gives NaN; y
%        above about 709.78 gives +Inf (the root exceeds the largest
%        double), y below about -4.5e307 a subnormal root.
%
%   Method: y >= 2.5: x = E + 1/2 + the root's asymptotic series in 1/E,
%   E = exp(y) (eight terms); -8.0625 <= y < 2.5: the Taylor series of the
%   root about the nearest of the centres y0 = j/8; -1e10 <= y < -8.0625:
%   that of the root as a function of v = -1/(y + gamma) about the nearest
%   v0 = j/64; y < -1e10: x = 1/(-gamma - y). The series' coefficients are
%   those of psi's, reverted, at 50 digits (scripts/loggamma_tables.py). On
%   one thread at 10^6 elements of psi's values on (0.5, 50) the cost is
%   about 1.1 times that of POLYGAMMA(0, X) and 1.5 times that of DIGAMMA
%   (bench/commands_octave_bench.m).
%
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     y in [-1e300, -1e10)  0.65 / 0.17
%     y in [-1e10, -3)      0.49 / 0.17
%     y in [-3, 2.5)        0.49 / 0.17
%     y in [2.5, 20)        0.9 / 0.21
%     y in [20, 709]        0.52 / 0.18
%
%   Single precision: a single argument gives a single result. The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse.
%
%   Messages (Octave puts "invdigamma: " first)
%     Usage: x = invdigamma(y)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double or single.
%     Input argument 1 must be real.
%        Y is complex (its imaginary parts are never dropped silently).
%     Input argument 1 must be dense or sparse with every element stored.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:invdigamma:usage      the wrong number of arguments or results
%     numtoolbox:invdigamma:notDouble  an argument of another class
%     numtoolbox:invdigamma:complex    a complex argument
%     numtoolbox:invdigamma:sparse     a sparse argument it does not take
%
%   Example
%     x = invdigamma([-0.5772156649015329 0 1])
%     % x = 1.0000   1.4616   3.2032   (psi(1) = -gamma; 1.4616... is psi's zero)
%
%   See also DIGAMMA, POLYGAMMA, TRIGAMMA.
