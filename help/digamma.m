%DIGAMMA  Derivative of the logarithm of the gamma function, psi(x).
%   Y = DIGAMMA(X) returns an array of the size of X whose every element is
%   psi(x) = gamma'(x)/gamma(x) of the element of X at the same position,
%   the same function as psi(X) (Octave's psi(0, X)), for every real x.
%
%   Argument
%     X  a real array of class double, dense of any size and number of
%        dimensions, or sparse with every one of its elements stored.
%
%   Result
%     Y  a real double array of the size of X, sparse when X is (every
%        element stored). NaN and -Inf give NaN; 0, -0 and the negative
%        whole numbers (the poles) give -Inf; +Inf gives +Inf.
%        Accuracy, measured against 50-digit values (docs/library.md): at
%        most 5.6e-13 relative error for 1e-3 <= x <= 1e6; for x < 0 the
%        relative error grows as one over the distance to the nearest pole.
%
%   Messages (Octave puts "digamma: " first)
%     Usage: y = digamma(x)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double.
%     Input argument 1 must be real.
%        X is complex (its imaginary parts are never dropped silently).
%     Input argument 1 must be dense or sparse with every element stored.
%
%   Example
%     y = digamma([0.5 1 2])
%     % y = -1.9635   -0.5772    0.4228   (digamma(1) is minus Euler's gamma)
%
%   See also TRIGAMMA, TETRAGAMMA, PSI, GAMMALN, LNPOCHHAMMER.
