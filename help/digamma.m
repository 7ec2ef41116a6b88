%DIGAMMA  Psi function psi(x) = polygamma(0, x), derivative of log gamma.
%   Y = DIGAMMA(X) returns an array of the size of X whose every element is
%   psi(x) = gamma'(x)/gamma(x) of the element of X at the same position,
%   the same function as psi(X) (Octave's psi(0, X)), for every real x.
%
%   Argument
%     X  a real array of class double or single, dense of any size and
%        number of dimensions, or sparse with every one of its elements
%        stored.
%
%   Result
%     Y  a real double or single array of the size of X, sparse when X is
%        (every element stored). NaN and -Inf give NaN; 0, -0 and the
%        negative whole numbers (the poles) give -Inf; +Inf gives +Inf.
%
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     (0, 1e-4]                           3.1 / 0.27
%     (1e-4, 1)                           12 / 0.76
%     [1, 8)                              4.8e3 / 5.1
%     [8, 50)                             6 / 0.26
%     [50, 1e6)                           0.95 / 0.21
%     [1e6, 1e15]                         0.74 / 0.17
%     (-50, 0), 0.05 or more from a pole  1.6e3 / 0.52
%     (-50, 0), within 0.05 of a pole     1.3 / 0.27
%     (-1e15, -50]                        3.0e3 / 0.3
%     next to -(n + 1/2)                  5.4e3 / 0.34
%     next to digamma's zeros below 0     9.1e8 / 3.7e2
%
%   These are the largest errors at the points drawn, not bounds. Larger
%   ones are known next to digamma's zeros, at 1.4616... and one between
%   each pair of negative poles, where the terms that make the value cancel:
%   the relative error grows without bound as x nears a zero, and at the
%   doubles nearest one even the sign can be wrong. digamma(1.4620948193845749)
%   is 1.8e4 eps off, digamma(-0.5040981606883256) 2.2e4 eps and
%   digamma(-33.768707656717766) 6.4e3 eps; digamma(-0.5040830082644554)
%   gives -1.5e-15 where psi is +7.3e-17. polygamma(0, X) keeps its
%   accuracy there (help polygamma).
%
%   Single precision: a single argument gives a single result. The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse. The bound fails next to digamma's zeros, for the reason above: at
%   the single nearest 1.4616... the double's absolute error (about 1e-15)
%   exceeds the spacing of singles at the value (9e-16). polygamma(0, X) is
%   accurate there.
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
%   See also TRIGAMMA, TETRAGAMMA, PSI, GAMMALN, LNPOCHHAMMER.
