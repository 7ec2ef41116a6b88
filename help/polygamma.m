%POLYGAMMA  Derivative of any order of digamma, psi^(k)(x), to full accuracy.
%   Y = POLYGAMMA(K, X) returns psi^(k)(x), the k-th derivative of digamma
%   psi(x) = gamma'(x)/gamma(x), for the elements of K and X: K = 0 gives
%   digamma, 1 trigamma, 2 tetragamma. K and X broadcast as they do for
%   K + X.
%
%   Arguments
%     K  a real array of class double holding whole numbers from 0 to
%        2147483647.
%     X  a real array of class double: any value, negative ones included.
%     Both dense of any size and number of dimensions, or sparse with every
%     element stored; in each dimension their sizes are equal or one is 1.
%
%   Result
%     Y  a real double array of the broadcast size, sparse when both K and
%        X are (every element stored).
%        Accuracy, measured against mpmath at 3000 points per domain
%        (docs/accuracy.md): for k = 0 ... 4 on positive x, negative x away
%        from and next to the poles, and negative x down to -1e15, relative
%        error at most 3.5 eps (eps = 2^-52), median at most 0.47 eps; for
%        k = 5 ... 20 at most 12 eps (growing with k, largest for negative
%        x), median at most 0.52 eps. Within 1e-3 relative distance of a
%        zero of psi^(k) (digamma's at 1.4616..., and those between the
%        negative poles) the error is measured against the terms that
%        cancel there rather than the value. Orders above 170 carry k! as
%        its logarithm, whose rounding bounds their error by about k log(k)
%        eps.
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
%     TETRAGAMMA(X), DIGAMMA(X) and TRIGAMMA(X) are the library's fast forms,
%     whose shorter series leave errors up to about 1.8e5 eps; they give the
%     same bits as the library in other plug-ins and in stored results.
%     POLYGAMMA(2, X) is the accurate form of TETRAGAMMA(X). Per element its
%     library function takes about the time of tetragamma's scalar one (1.1
%     times for x > 0, 1.0 for x < 0), but the TETRAGAMMA and TRIGAMMA
%     commands also have vector kernels for x > 0, so there they take about
%     0.4 to 0.5 of POLYGAMMA's time on one thread (docs/performance.md).
%
%   Messages (Octave puts "polygamma: " first)
%     Usage: y = polygamma(k, x)
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double.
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
%     numtoolbox:polygamma:notDouble     an argument not of class double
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
