%LOGSUMEXP  Log of a sum of exponentials, log(sum(exp(x))), safely.
%   Y = LOGSUMEXP(X) is log(sum(exp(X))) along the first dimension of X whose
%   size is not 1, as SUM chooses it; Y = LOGSUMEXP(X, DIM) along dimension
%   DIM. Y has the size of SUM(X) or SUM(X, DIM): 1 along the dimension
%   summed. The exponentials are never formed: with m the largest element of
%   each sum, the result is m + log1p of the sum of exp(x - m) over the
%   others, so logsumexp([1000 1000]) is 1000 + log(2), not Inf, and
%   logsumexp([-1000 -1000]) is -1000 + log(2), not -Inf.
%
%   Arguments
%     X    a real dense double or single array of any size and number of
%          dimensions.
%     DIM  a positive whole number (a double or single scalar). A DIM
%          beyond the dimensions of X leaves every element alone: Y is X
%          (with -0 as 0).
%
%   Result
%     Y  a real double or single array. An empty sum gives -Inf, the log of 0
%        (logsumexp([]) and logsumexp(zeros(0, 3)) are -Inf and
%        [-Inf -Inf -Inf]); [] counts as a 0-by-1 column, as for SUM. A sum
%        with a NaN gives NaN; otherwise one with +Inf gives +Inf, and one
%        whose elements are all -Inf gives -Inf.
%
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     n = 2 ... 10, x in [-800, 800]                0.47 / 0
%     n = 2 ... 10, x - max(x) >= -40, max(x) >= 1  0.49 / 0.17
%     n = 2 ... 10, x in [-3, 0]: results near 0    2.9e3 / 0.3
%     n = 1000, x ~ N(0, 3)                         0.44 / 0.15
%     n = 1e5, x in [-1, 0]                         0.55 / 0.53
%
%   The error is about one rounding of the largest element plus the log of
%   the sum, and does not grow with the number of terms (the sum is
%   compensated); where a negative maximum cancels against the log of the
%   sum and the result is near 0, it is about eps absolute.
%
%   The sums are shared out among the threads NUMTOOLBOX_THREADS sets, each
%   computed alone, so the result is the same on any number of threads.
%
%   Speed against the max-shift idiom m + log(sum(exp(x - m))) in Octave on
%   10^6 elements (docs/performance.md): on one thread 2.0 times as fast as
%   one sum, 1.9 as 1000 sums of 1000 down the columns and 1.6 along the
%   rows; on 13 processors 17 and 12 times as fast for the 1000 sums (one
%   sum stays on one thread: 2.1).
%
%   Single precision: a single X gives a single result. Each sum is formed in
%   double from the elements converted exactly, and rounded once to single,
%   so a single result is the double command's value rounded: within one unit
%   in the last place of single of the true value, and the nearest single to
%   it, at each point of tests/reference/single.inc (from
%   scripts/maintainer/single_reference.py).
%
%   Messages (Octave puts "logsumexp: " first)
%     Usage: y = logsumexp(x) or y = logsumexp(x, dim)
%        no argument or more than two, or more than one result requested.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double or single.
%     Input argument N must be real.
%        a complex argument, even one whose imaginary parts are 0.
%     Input argument N must not be sparse.
%     Input argument 2 must be a scalar.
%     Input argument 2 must be a positive whole number.
%        DIM is 0, negative, not whole, NaN or Inf.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:logsumexp:usage
%        the wrong number of arguments or results
%     numtoolbox:logsumexp:notDouble     an argument of another class
%     numtoolbox:logsumexp:complex       a complex argument
%     numtoolbox:logsumexp:sparse        a sparse argument it does not take
%     numtoolbox:logsumexp:notScalar
%        an argument that must be a scalar is not one
%     numtoolbox:logsumexp:badDimension  DIM not a positive whole number
%
%   Example
%     logp = [-1000 -1001 -1002];          % log-probabilities
%     logsumexp(logp)                      % -999.5924, where log(sum(exp(logp))) is -Inf
%     logsumexp([0 1; 2 3], 2)             % [1.3133; 3.3133]
%
%   See also SUM, LOG, EXP, LOG1P, LOGSUM.
