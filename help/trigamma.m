%TRIGAMMA  Psi function psi'(x) = polygamma(1, x), derivative of digamma.
%   Y = TRIGAMMA(X) returns an array of the size of X whose every element is
%   psi'(x), the derivative of digamma, of the element of X at the same
%   position: the same function as Octave's psi(1, X), for every real x,
%   negative ones included.
%
%   Argument
%     X  a real array of class double or single, dense of any size and
%        number of dimensions, or sparse with every one of its elements
%        stored.
%
%   Result
%     Y  a real double or single array of the size of X, sparse when X is
%        (every element stored). NaN and -Inf give NaN; 0, -0 and the
%        negative whole numbers (the poles) give -Inf; +Inf gives 0.
%
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     (0, 1e-4]                           1.6 / 0.26
%     (1e-4, 1)                           2.6e2 / 0.92
%     [1, 8)                              1.3e4 / 3.4e3
%     [8, 50)                             1.4e4 / 0.42
%     [50, 1e6)                           1.3 / 0.29
%     [1e6, 1e15]                         1.1 / 0.22
%     (-50, 0), 0.05 or more from a pole  1.1e2 / 0.66
%     (-50, 0), within 0.05 of a pole     4.5 / 0.52
%     (-1e15, -50]                        2.5 / 0.48
%     next to -(n + 1/2)                  1.0e2 / 0.44
%     next to digamma's zeros below 0     87 / 0.62
%
%   These are the largest errors at the points drawn, not bounds. trigamma
%   has no zeros; its largest errors lie just above 7 and 8, where the
%   recurrence ends and the series is cut, and the points drawn reach them.
%
%   Single precision: a single argument gives a single result. The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse.
%
%   Messages (Octave puts "trigamma: " first)
%     Usage: y = trigamma(x)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double or single.
%     Input argument 1 must be real.
%        X is complex (its imaginary parts are never dropped silently).
%     Input argument 1 must be dense or sparse with every element stored.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:trigamma:usage      the wrong number of arguments or results
%     numtoolbox:trigamma:notDouble  an argument of another class
%     numtoolbox:trigamma:complex    a complex argument
%     numtoolbox:trigamma:sparse     a sparse argument it does not take
%
%   Example
%     y = trigamma([0.5 1 2])
%     % y = 4.9348    1.6449    0.6449   (trigamma(1) is pi^2/6)
%
%   See also DIGAMMA, TETRAGAMMA, PSI, LNPOCHHAMMER.
