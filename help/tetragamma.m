%TETRAGAMMA  Psi function psi''(n) = polygamma(2, n), 2nd derivative of digamma.
%   X = TETRAGAMMA(N) returns an array of the size of N whose every element
%   is the tetragamma function of the element of N at the same position:
%   psi''(n), the second derivative of digamma psi(n) = gamma'(n)/gamma(n),
%   which is also psi(2, n).
%
%   Argument
%     N  an array of class double, dense of any size and number of
%        dimensions, or sparse with every one of its elements stored. Of a
%        complex N only the real parts are used.
%
%   Result
%     X  a real double array of the size of N. A sparse N gives a real
%        sparse X with N's pattern: every element stays stored, also where
%        its new value is 0. NaN and -Inf give NaN; 0, -0 and the negative
%        whole numbers (the poles) give -Inf; +Inf gives 0.
%
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     (0, 1e-4]                           1.5 / 0.28
%     (1e-4, 1)                           2.5e2 / 0.63
%     [1, 8)                              1.3e5 / 2.0e4
%     [8, 50)                             1.8e5 / 0.6
%     [50, 1e6)                           1.6 / 0.35
%     [1e6, 1e15]                         1.6 / 0.28
%     (-50, 0), 0.05 or more from a pole  1.1e4 / 0.98
%     (-50, 0), within 0.05 of a pole     3.9 / 0.77
%     (-1e15, -50]                        3.7 / 0.77
%     next to -(n + 1/2)                  7.3e5 / 0.65
%     next to digamma's zeros below 0     1.3e2 / 0.94
%
%   The error comes from the asymptotic series, cut at x >= 8 after a fixed
%   number of terms: the recurrence carries every smaller x up to there, so
%   from 1 to 50 about five digits are lost. A negative n reflects to 1 - n,
%   whose error it keeps; next to the zero between two poles the two terms
%   of the reflection cancel.
%
%   These are the largest errors at the points drawn, not bounds. Larger
%   ones are known next to tetragamma's zeros, one between each pair of
%   negative poles, just above the half-integers: the relative error grows
%   without bound as n nears a zero. tetragamma(-6.4997) is 3.5e4 eps off,
%   tetragamma(-5.4998742471151107) 4.4e5 eps and tetragamma(-6.499896)
%   3.0e7 eps. polygamma(2, N) is far more accurate there (help polygamma).
%
%   TETRAGAMMA is the library's fast form, kept bit for bit: call it where
%   results must match util's tetragamma (other plug-ins, stored results),
%   and POLYGAMMA(2, N) for psi''(n) to full double accuracy, which for
%   n > 0 took 1.0 to 1.2 times its time on one thread (docs/performance.md).
%
%   Messages (Octave puts "tetragamma: " first)
%     Usage: x = tetragamma(n)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double.
%        N is single, an integer, logical, char, a cell, a struct, a
%        function handle or sparse logical.
%     Cannot handle sparse n.
%        N is sparse and not every element is stored (sparse(0) has none).
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:tetragamma:usage      the wrong number of arguments or results
%     numtoolbox:tetragamma:notDouble  an argument not of class double
%     numtoolbox:tetragamma:sparse     a sparse argument it does not take
%
%   Example
%     x = tetragamma([0.5 1 2])
%     % x = -16.8288   -2.4041   -0.4041   (tetragamma(1) is -2*zeta(3))
%     y = tetragamma(sparse([1 2; 3 4]))   % sparse, every element stored
%
%   See also POLYGAMMA, PSI, GAMMALN, GENSTATE, FILLSPARSE.
