%MVGAMMALN  Log of the multivariate gamma function, as in Wishart densities.
%   Y = MVGAMMALN(X, D) returns log Gamma_d(x) for the elements of X and D:
%     log Gamma_d(x) = d(d-1)/4 log(pi) + sum_{j=1..d} gammaln(x + (1-j)/2),
%   without forming Gamma_d(x), which overflows for moderate x. The terms at
%   b and b+1/2 pair by the duplication formula, gammaln(b) + gammaln(b+1/2)
%   = (1-2b) log(2) + log(pi)/2 + gammaln(2b), and the 2b form one chain z,
%   z+2, .... For 2 to 10 terms (1 < d <= 10) and x < 2^50 the chain is
%   carried up by gammaln(b) = gammaln(b+m) - log(b(b+1)...(b+m-1)) to one
%   argument w >= 12 and Stirling's series summed once there: two
%   logarithms in all (three for an odd number of terms, whose last term
%   takes a series of its own), of the toolbox's own, every piece carried
%   to twice double precision and the sum rounded once. Otherwise the chain
%   takes an accurate log-gamma (Taylor pieces about eighths and halves
%   below 32, Stirling's series above) at its smallest argument and a
%   logarithm for each further pair. X and D broadcast as they do for
%   X + D; for one D the values are computed four at a time in the
%   processor's vector lanes where it has AVX2, with the same bits.
%
%   Arguments
%     X  a real array of class double or single (x > (d-1)/2 for a finite
%        value).
%     D  a real array of class double or single, the dimension: at most
%        2147483647. A D that is not whole adds one term for every whole i
%        with 0 <= i < d while the constant term uses d itself; a D <= 0
%        gives the constant term alone.
%     Both dense of any size and number of dimensions, or sparse with every
%     element stored; in each dimension their sizes are equal or one is 1.
%
%   Result
%     Y  a real double or single array of the broadcast size, sparse when
%        both X and D are double (every element stored). NaN once a term's argument
%        x - (j-1)/2 is negative, else +Inf once one is zero.
%
%   The values are loggamma.h's, the library's log_multigamma:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     d = 1 ... 10, x - (d - 1)/2 in [0.01, 50)  0.82 / 0.18
%     d = 1 ... 10, x in [50, 1e6)               0.93 / 0.18
%
%   Single precision: a single argument gives a single result, as does a
%   single among double arguments (the class of X + D). The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse.
%
%   Messages (Octave puts "mvgammaln: " first)
%     Usage: y = mvgammaln(x, d)
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double or single.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Arguments must have compatible sizes (2x3 and 4x1).
%        the sizes, given, differ in a dimension where neither is 1.
%     Input argument 2 must not exceed 2147483647.
%     Out of memory: the result is larger than the memory and swap space of
%     this computer.
%        the broadcast could never be held here; a result that fits but
%        cannot be allocated now gets the host's own out-of-memory error.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:mvgammaln:usage
%        the wrong number of arguments or results
%     numtoolbox:mvgammaln:notDouble          an argument of another class
%     numtoolbox:mvgammaln:complex            a complex argument
%     numtoolbox:mvgammaln:sparse
%        a sparse argument it does not take
%     numtoolbox:mvgammaln:sizeMismatch       arguments of incompatible sizes
%     numtoolbox:mvgammaln:dimensionTooLarge  D above 2147483647
%     numtoolbox:mvgammaln:outOfMemory
%        a result larger than the computer's memory and swap space
%
%   Example
%     y = mvgammaln([3 200], 2)
%     % y = 1.5502  1713.8   (y(2) is sum(gammaln([200 199.5])) + log(pi)/2)
%
%   In numtoolbox 0.1.0 the values were util's gammaln2 (six-term Lanczos
%   terms, up to 1.3e4 eps off); C and C++ callers still find gammaln2 in
%   util.h with its bits.
%
%   See also GAMMALN, LNPOCHHAMMER.
