%INVDIGAMMA  Inverse of the digamma function: the x > 0 with psi(x) = y.
%   X = INVDIGAMMA(Y) returns an array of the size of Y whose every element
%   is the x > 0 with digamma(x) = y for the element of Y at the same
%   position. Digamma is increasing on (0, Inf) and takes every real value
%   there once, so every real y has exactly one such x. It is the step of
%   the fits of Dirichlet and gamma distributions by maximum likelihood
%   (for instance x = invdigamma(mean(log(p)) + digamma(sum(alpha)))).
%
%   Argument
%     Y  a real array of class double, dense of any size and number of
%        dimensions, or sparse with every one of its elements stored.
%
%   Result
%     X  a real double array of the size of Y, sparse when Y is (every
%        element stored). -Inf gives 0, +Inf gives +Inf, NaN gives NaN; y
%        above about 709.78 gives +Inf (the root exceeds the largest
%        double), y below about -4.5e307 a subnormal root.
%
%   Method: y >= 2.5: x = exp(y) exp(h(x)) with h(x) = 1/(2x) + the
%   asymptotic series of log(x) - psi(x), solved by Newton's method without
%   forming log(x); -1e10 <= y < 2.5: Newton's method on psi(x) - y from
%   Minka's starting point, on the fast series of DIGAMMA and TRIGAMMA to
%   their root and then one step whose residual psi(x) - y is formed to
%   twice double precision; y < -1e10: x = 1/(-gamma - y). The cost is
%   about ten times that of POLYGAMMA(0, X).
%
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     y in [-1e300, -1e10)  0.65 / 0.17
%     y in [-1e10, -3)      0.89 / 0.2
%     y in [-3, 2.5)        0.49 / 0.17
%     y in [2.5, 20)        0.9 / 0.21
%     y in [20, 709]        0.56 / 0.17
%
%   Messages (Octave puts "invdigamma: " first)
%     Usage: x = invdigamma(y)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double.
%     Input argument 1 must be real.
%        Y is complex (its imaginary parts are never dropped silently).
%     Input argument 1 must be dense or sparse with every element stored.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:invdigamma:usage      the wrong number of arguments or results
%     numtoolbox:invdigamma:notDouble  an argument not of class double
%     numtoolbox:invdigamma:complex    a complex argument
%     numtoolbox:invdigamma:sparse     a sparse argument it does not take
%
%   Example
%     x = invdigamma([-0.5772156649015329 0 1])
%     % x = 1.0000   1.4616   3.2032   (psi(1) = -gamma; 1.4616... is psi's zero)
%
%   See also DIGAMMA, POLYGAMMA, TRIGAMMA.
