%LNPOCHHAMMER  Log rising factorial log (x)_n and its derivatives in x.
%   P = LNPOCHHAMMER(X, N) returns log (x)_n = log x(x+1)...(x+n-1), the
%   log of the Pochhammer symbol, for the elements of X and N.
%   [P, DP] = LNPOCHHAMMER(X, N) also returns its derivative in x,
%   sum_{k<n} 1/(x+k); [P, DP, D2P] = LNPOCHHAMMER(X, N) also the second,
%   -sum_{k<n} 1/(x+k)^2. Only the results asked for are computed. X and N
%   broadcast as they do for X + N.
%
%   Arguments
%     X  a real array of class double.
%     N  a real array of class double holding whole numbers from 0 to
%        2147483647.
%     Both dense of any size and number of dimensions, or sparse with every
%     element stored; in each dimension their sizes are equal or one is 1.
%
%   Results
%     P, DP, D2P  real double arrays of the broadcast size, sparse when both
%        X and N are (every element stored). N = 0 gives 0 in all three.
%        Up to n = 200 the terms are summed (each command keeps the sums of
%        the last x it saw, so repeating an x is a table read); beyond,
%        P is gammaln(x+n) - gammaln(x) (or, from x >= 10000 n, a two-log
%        approximation), DP and D2P differences of digamma and trigamma.
%        P is NaN for x < 0 and -Inf at x = 0.
%
%   P is the library's pochhammer:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values, at up to 3000 points per domain (scripts/accuracy.py):
%     n = 1 ... 20, x in [0.01, 50)         7.4 / 0.27
%     n = 21 ... 200, x in [0.01, 50)       5.1 / 0.76
%     n = 201 ... 10000, x in [0.01, 1000)  6.8e2 / 17
%     n = 201 ... 1000, x >= 10000 n        6.9e7 / 3.3e4
%
%   DP is the library's di_pochhammer:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values, at up to 3000 points per domain (scripts/accuracy.py):
%     n = 1 ... 20, x in [0.01, 50)         1.9 / 0.31
%     n = 21 ... 200, x in [0.01, 50)       6.6 / 0.97
%     n = 201 ... 10000, x in [0.01, 1000)  15 / 0.69
%     n = 201 ... 1000, x >= 10000 n        1.4e8 / 1.6e6
%
%   D2P is the library's tri_pochhammer:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values, at up to 3000 points per domain (scripts/accuracy.py):
%     n = 1 ... 20, x in [0.01, 50)         2.4 / 0.34
%     n = 21 ... 200, x in [0.01, 50)       8.7 / 1.1
%     n = 201 ... 10000, x in [0.01, 1000)  1.3e4 / 4.1
%     n = 201 ... 1000, x >= 10000 n        9.8e6 / 7.3e4
%
%   Messages (Octave puts "lnpochhammer: " first)
%     Usage: [p, dp, d2p] = lnpochhammer(x, n)
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double.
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
%     numtoolbox:lnpochhammer:notDouble     an argument not of class double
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
%   See also GAMMALN, DIGAMMA, TRIGAMMA, MVGAMMALN.
