%LNPOCHHAMMER  Log Pochhammer symbol (rising factorial), a log gamma ratio.
%   P = LNPOCHHAMMER(X, N) returns log (x)_n = log x(x+1)...(x+n-1), the
%   log of the Pochhammer symbol, for the elements of X and N.
%   [P, DP] = LNPOCHHAMMER(X, N) also returns its derivative in x,
%   sum_{k<n} 1/(x+k); [P, DP, D2P] = LNPOCHHAMMER(X, N) also the second,
%   -sum_{k<n} 1/(x+k)^2. Only the results asked for are computed. X and N
%   broadcast as they do for X + N.
%
%   Arguments
%     X  a real array of class double or single.
%     N  a real array of class double or single holding whole numbers from 0
%        to 2147483647.
%     Both dense of any size and number of dimensions, or sparse with every
%     element stored; in each dimension their sizes are equal or one is 1.
%
%   Results
%     P, DP, D2P  real double or single arrays of the broadcast size, sparse
%        when both X and N are double (every element stored). N = 0 gives 0
%        in all three, for any x. Each value depends on its x and n alone.
%        Up to n = 32
%        the factors x + k are taken exactly: P is one logarithm of their
%        product carried to twice double precision, DP and D2P their sums;
%        beyond, the first m terms up to x + m > 11, then differences of
%        asymptotic series in forms that do not cancel, also for x much
%        larger than n (P = n (log(x+n) - 1) + (x - 1/2) log1p(n/x) + ...).
%        The results asked for are computed together, sharing their work;
%        for one N over an array X, four elements at a time in AVX2 vector
%        lanes where the processor has them, with the same bits.
%        At x = 0: P = -Inf, DP = +Inf, D2P = -Inf (DP = -Inf at -0, as
%        1/x); at x = +Inf: +Inf, 0 and -0. All three are NaN for x < 0 and
%        for NaN.
%
%   P is the library's log_rising:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     n = 1 ... 20, x in [0.01, 50)          0.49 / 0.17
%     n = 21 ... 200, x in [0.01, 50)        0.5 / 0.17
%     n = 201 ... 10000, x in [0.01, 1000)   0.5 / 0.18
%     n = 201 ... 1000, x >= 10000 n         0.49 / 0.17
%     n = 1 ... 2^31 - 1, x in [1e-3, 1e12)  0.5 / 0.17
%     n = 1 ... 200, x in [1e-154, 1e-3)     0.49 / 0.17
%
%   DP is the library's log_rising_d1:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     n = 1 ... 20, x in [0.01, 50)          0.86 / 0.19
%     n = 21 ... 200, x in [0.01, 50)        0.68 / 0.17
%     n = 201 ... 10000, x in [0.01, 1000)   0.81 / 0.17
%     n = 201 ... 1000, x >= 10000 n         0.49 / 0.18
%     n = 1 ... 2^31 - 1, x in [1e-3, 1e12)  0.73 / 0.18
%     n = 1 ... 200, x in [1e-154, 1e-3)     0.78 / 0.18
%
%   D2P is the library's log_rising_d2:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     n = 1 ... 20, x in [0.01, 50)          1.6 / 0.23
%     n = 21 ... 200, x in [0.01, 50)        1.2 / 0.19
%     n = 201 ... 10000, x in [0.01, 1000)   1.5 / 0.23
%     n = 201 ... 1000, x >= 10000 n         0.49 / 0.17
%     n = 1 ... 2^31 - 1, x in [1e-3, 1e12)  1.4 / 0.2
%     n = 1 ... 200, x in [1e-154, 1e-3)     1.4 / 0.35
%
%   Single precision: a single argument gives a single result, as does a
%   single among double arguments (the class of X + N). The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse.
%
%   Messages (Octave puts "lnpochhammer: " first)
%     Usage: [p, dp, d2p] = lnpochhammer(x, n)
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double or single.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Arguments must have compatible sizes (2x3 and 4x1).
%        the sizes, given, differ in a dimension where neither is 1.
%     Input argument 2 must hold whole numbers from 0 to 2147483647.
%     Out of memory: the result is larger than the memory and swap space of
%     this computer.
%        the results asked for, together, could never be held here; results
%        that fit but cannot be allocated now get the host's own
%        out-of-memory error.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:lnpochhammer:usage
%        the wrong number of arguments or results
%     numtoolbox:lnpochhammer:notDouble     an argument of another class
%     numtoolbox:lnpochhammer:complex       a complex argument
%     numtoolbox:lnpochhammer:sparse        a sparse argument it does not take
%     numtoolbox:lnpochhammer:sizeMismatch  arguments of incompatible sizes
%     numtoolbox:lnpochhammer:notCount
%        N not whole numbers from 0 to 2147483647
%     numtoolbox:lnpochhammer:outOfMemory
%        a result larger than the computer's memory and swap space
%
%   Example
%     [p, dp, d2p] = lnpochhammer(1, 5)
%     % p = 4.7875 (log 120), dp = 2.2833 (1+1/2+...+1/5), d2p = -1.4636
%
%   In numtoolbox 0.1.0 the values were util's cached pochhammer,
%   di_pochhammer and tri_pochhammer (up to 6.9e7 eps off for x >> n, DP
%   and D2P wrong past n = 200 at large x, and values at +-0 that depended
%   on the calls before); C and C++ callers still find those in util.h
%   with their bits.
%
%   See also GAMMALN, DIGAMMA, TRIGAMMA, MVGAMMALN.
