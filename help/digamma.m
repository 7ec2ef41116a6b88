%DIGAMMA  Psi function psi(x) = polygamma(0, x), derivative of log gamma.
%   Y = DIGAMMA(X) returns an array of the size of X whose every element is
%   psi(x) = gamma'(x)/gamma(x) of the element of X at the same position,
%   the same function as psi(X) (Octave's psi(0, X)), for every real x, to
%   full double accuracy: the values are POLYGAMMA(0, X)'s, bit for bit.
%
%   Argument
%     X  a real array of class double or single, dense of any size and
%        number of dimensions, or sparse with every one of its elements
%        stored.
%
%   Result
%     Y  a real double or single array of the size of X, sparse when X is
%        (every element stored). NaN and -Inf give NaN; +Inf gives +Inf. At
%        the poles the two one-sided limits differ in sign: 0 gives -Inf and
%        -0 gives +Inf (the limit from the side the sign of zero names), the
%        negative whole numbers NaN, where no side is named.
%
%   The values are the library's polygamma(0,x):
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     (0, 1e-4]                           0.88 / 0.2
%     (1e-4, 1)                           1.1 / 0.21
%     [1, 8)                              1.8 / 0.26
%     [8, 50)                             0.85 / 0.18
%     [50, 1e6)                           0.54 / 0.18
%     [1e6, 1e15]                         0.5 / 0.17
%     (-50, 0), 0.05 or more from a pole  1.3 / 0.22 (18 against the terms)
%     (-50, 0), within 0.05 of a pole     1.3 / 0.25
%     (-1e15, -50]                        1.2 / 0.22 (7 against the terms)
%     next to -(n + 1/2)                  1.5 / 0.22
%     next to digamma's zeros below 0     1.2 / 0.0011 (2541 against the terms)
%
%   These are the largest errors at the points drawn, not bounds. Next to
%   digamma's zeros, at 1.4616... and one between each pair of negative
%   poles, the value keeps its relative accuracy: digamma(1.4620948193845749),
%   digamma(-0.5040981606883256) and digamma(-33.768707656717766) are within
%   1 eps of the true value, and digamma(-0.5040830082644554) gives
%   7.2897639029768946e-17 where psi is 7.2897639029768949e-17 (the fast
%   form of the library, which this command no longer uses, was up to 2.2e4
%   eps off there and gave the wrong sign at the last).
%
%   Single precision: a single argument gives a single result. The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse.
%
%   Messages (Octave puts "digamma: " first)
%     Usage: y = digamma(x)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double or single.
%     Input argument 1 must be real.
%        X is complex (its imaginary parts are never dropped silently).
%     Input argument 1 must be dense or sparse with every element stored.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:digamma:usage      the wrong number of arguments or results
%     numtoolbox:digamma:notDouble  an argument of another class
%     numtoolbox:digamma:complex    a complex argument
%     numtoolbox:digamma:sparse     a sparse argument it does not take
%
%   Example
%     y = digamma([0.5 1 2])
%     % y = -1.9635   -0.5772    0.4228   (digamma(1) is minus Euler's gamma)
%
%   See also POLYGAMMA, TRIGAMMA, TETRAGAMMA, PSI, GAMMALN, LNPOCHHAMMER.
