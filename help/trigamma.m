%TRIGAMMA  Second derivative of the logarithm of the gamma function, psi'(x).
%   Y = TRIGAMMA(X) returns an array of the size of X whose every element is
%   psi'(x), the derivative of digamma, of the element of X at the same
%   position: the same function as Octave's psi(1, X), for every real x,
%   negative ones included.
%
%   Argument
%     X  a real array of class double, dense of any size and number of
%        dimensions, or sparse with every one of its elements stored.
%
%   Result
%     Y  a real double array of the size of X, sparse when X is (every
%        element stored). NaN and -Inf give NaN; 0, -0 and the negative
%        whole numbers (the poles) give -Inf; +Inf gives 0.
%        Accuracy, measured against 50-digit values (docs/library.md): at
%        most 2.6e-12 relative error for 1e-3 <= x <= 1e6; for x < 0 the
%        relative error grows as one over the distance to the nearest pole.
%
%   Messages (Octave puts "trigamma: " first)
%     Usage: y = trigamma(x)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double.
%     Input argument 1 must be real.
%        X is complex (its imaginary parts are never dropped silently).
%     Input argument 1 must be dense or sparse with every element stored.
%
%   Example
%     y = trigamma([0.5 1 2])
%     % y = 4.9348    1.6449    0.6449   (trigamma(1) is pi^2/6)
%
%   See also DIGAMMA, TETRAGAMMA, PSI, LNPOCHHAMMER.
