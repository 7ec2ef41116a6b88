%TRIGAMMA  Psi function psi'(x) = polygamma(1, x), derivative of digamma.
%   Y = TRIGAMMA(X) returns an array of the size of X whose every element is
%   psi'(x), the derivative of digamma, of the element of X at the same
%   position: the same function as Octave's psi(1, X), for every real x,
%   negative ones included, to full double accuracy: the values are
%   POLYGAMMA(1, X)'s, bit for bit.
%
%   Argument
%     X  a real array of class double or single, dense of any size and
%        number of dimensions, or sparse with every one of its elements
%        stored.
%
%   Result
%     Y  a real double or single array of the size of X, sparse when X is
%        (every element stored). NaN and -Inf give NaN; +Inf gives 0. The
%        poles, 0, -0 and the negative whole numbers, give +Inf, the limit
%        from both sides (the library's fast trigamma, util.h, which C
%        callers may still call, gives -Inf there). Double results below the
%        normal range stay subnormal (trigamma(realmax) is 1/realmax), never
%        flushed to 0.
%
%   The values are the library's polygamma(1,x):
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     (0, 1e-4]                           1.3 / 0.26
%     (1e-4, 1)                           1.4 / 0.29
%     [1, 8)                              1.3 / 0.25
%     [8, 50)                             0.93 / 0.21
%     [50, 1e6)                           0.94 / 0.22
%     [1e6, 1e15]                         0.91 / 0.21
%     (-50, 0), 0.05 or more from a pole  1.6 / 0.33
%     (-50, 0), within 0.05 of a pole     1.4 / 0.26
%     (-1e15, -50]                        1.6 / 0.3
%     next to -(n + 1/2)                  1.6 / 0.34
%     next to digamma's zeros below 0     1.3 / 0.3
%
%   These are the largest errors at the points drawn, not bounds. trigamma
%   has no zeros, so its error is relative to the value everywhere.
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
%   See also POLYGAMMA, DIGAMMA, TETRAGAMMA, PSI, LNPOCHHAMMER.
