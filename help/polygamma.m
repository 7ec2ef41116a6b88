%POLYGAMMA  Psi function psi^(k)(x) of any order, derivatives of digamma.
%   Y = POLYGAMMA(K, X) returns psi^(k)(x), the k-th derivative of digamma
%   psi(x) = gamma'(x)/gamma(x), for the elements of K and X: K = 0 gives
%   digamma, 1 trigamma, 2 tetragamma. K and X broadcast as they do for
%   K + X.
%
%   Arguments
%     K  a real array of class double or single holding whole numbers from 0
%        to 2147483647.
%     X  a real array of class double or single: any value, negative ones
%        included.
%     Both dense of any size and number of dimensions, or sparse with every
%     element stored; in each dimension their sizes are equal or one is 1.
%
%   Result
%     Y  a real double or single array of the broadcast size, sparse when
%        both K and X are double (every element stored).
%        Accuracy, the largest error at the points measured against mpmath
%        (docs/accuracy.md, 3000 points per domain for k <= 6, 1000 for
%        k = 7 ... 20; eps = 2^-52): relative to the value, except at x < 0
%        where the reflection's two terms exceed 100 times the value (next
%        to a zero of psi^(k) between two poles), where it is measured
%        against their magnitude. For k = 0 ... 20: x > 0 at most 1.8 eps,
%        median at most 0.33 eps (orders 3 ... 20 at most 0.61 eps below
%        1e6, 1.4 eps above);
%        x < 0, on (-50, 0), (-1e15, -50], next to -(n + 1/2) and next to
%        digamma's zeros, at most 1.9 eps, median at most 0.34 eps (where
%        the reflection's terms cancel, or for the orders 3 ... 20 at a
%        distance of 0.3 or more from the nearest pole, its terms are
%        carried in double-double and rounded once). From order 12 on, x < 0
%        sums the poles that matter (orders 12 ... 20 within 0.3 of a pole
%        only), with k! from a table up to order 1000: orders 21 ... 100 at most 1.7 eps at 600 random points
%        (x in (-41, 0) and next to the half-integers), orders 101 ... 1000
%        at most 2.1 eps at the 630 finite values among 2400 random points
%        (x in (-41, 0) and next to the half-integers down to -400; the
%        others overflow, each to the infinity of the value's sign). Beyond
%        about k = 150 every value at x < 0 overflows except next to the
%        half-integers of even orders. Orders above 1000 carry k! and the
%        powers as their logarithms, whose rounding bounds their error by
%        about k log2(k) eps. Results below the normal range are subnormal
%        or a zero of the sign of the value.
%        Special values: NaN for NaN and -Inf; psi(+Inf) = +Inf and
%        psi^(k)(+Inf) = 0 for k >= 1. At the poles 0, -1, -2, ...: +Inf for
%        odd k, where both one-sided limits are +Inf. For even k the two
%        limits differ in sign; like C's tgamma at its poles, POLYGAMMA
%        gives the limit from the side the sign of zero names at 0 (-Inf at
%        +0, +Inf at -0) and NaN at the negative whole numbers, where no
%        side is named (Octave's psi answers -Inf at every pole of digamma).
%        Values beyond the double range are +-Inf, never NaN.
%
%   When to use TETRAGAMMA instead
%     TETRAGAMMA(X) is the library's fast form, whose shorter series leave
%     errors up to about 1.8e5 eps; it gives the same bits as util's
%     tetragamma in other plug-ins and in stored results. POLYGAMMA(2, X)
%     is its accurate form, and POLYGAMMA(0, X), POLYGAMMA(1, X) give the
%     bits of DIGAMMA(X) and TRIGAMMA(X), which are accurate too. With one
%     order 0, 1 or 2, POLYGAMMA runs x > 0 through the vector kernels those
%     commands use; POLYGAMMA(2, X) then took 1.0 to 1.2 times TETRAGAMMA's
%     time on one thread (docs/performance.md).
%
%   Single precision: a single argument gives a single result, as does a
%   single among double arguments (the class of K + X). The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse.
%
%   Messages (Octave puts "polygamma: " first)
%     Usage: y = polygamma(k, x)
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double or single.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Arguments must have compatible sizes (2x3 and 4x1).
%        the sizes, given, differ in a dimension where neither is 1.
%     Input argument 1 must hold whole numbers from 0 to 2147483647.
%     Out of memory: the result is larger than the memory and swap space of
%     this computer.
%        the broadcast could never be held here; a result that fits but
%        cannot be allocated now gets the host's own out-of-memory error.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:polygamma:usage
%        the wrong number of arguments or results
%     numtoolbox:polygamma:notDouble     an argument of another class
%     numtoolbox:polygamma:complex       a complex argument
%     numtoolbox:polygamma:sparse        a sparse argument it does not take
%     numtoolbox:polygamma:sizeMismatch  arguments of incompatible sizes
%     numtoolbox:polygamma:notOrder
%        K not whole numbers from 0 to 2147483647
%     numtoolbox:polygamma:outOfMemory
%        a result larger than the computer's memory and swap space
%
%   Example
%     y = polygamma(1, [0.5 1 2])
%     % y = 4.9348   1.6449   0.6449   (pi^2/2, pi^2/6, pi^2/6 - 1)
%     y = polygamma(0:2, -2.5)        % negative x: psi(-2.5), psi', psi''
%
%   See also PSI, DIGAMMA, TRIGAMMA, TETRAGAMMA, GAMMALN.
