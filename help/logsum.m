%LOGSUM  Log of a sum of two exponentials, log(exp(a) + exp(b)).
%   Y = LOGSUM(A, B) returns log(exp(a) + exp(b)) for the elements of A and
%   B, computed without forming exp(a) or exp(b), so that log-domain values
%   far above 709 or far below -745 neither overflow nor vanish. A and B
%   broadcast as they do for A + B.
%
%   Arguments
%     A, B  real arrays of class double or single, dense of any size and
%           number of dimensions, or sparse with every one of their elements
%           stored. In each dimension their sizes are equal or one of them
%           is 1.
%
%   Result
%     Y  a real double or single array of the broadcast size, sparse when
%        both A and B are (every element stored). logsum(a, -Inf) and
%        logsum(-Inf, a) are a; logsum(a, NaN) is a and logsum(NaN, b) is
%        NaN (the smaller operand, if not finite, is dropped); +Inf with
%        anything but NaN is +Inf.
%
%   The values are the library's logSum:
%   Accuracy, largest / median relative error in units of eps = 2^-52 against
%   50-digit values at up to 3000 sampled points per domain: the largest
%   found, not a bound (scripts/maintainer/accuracy.py):
%     a, b in [-50, 50]                    13 / 0.062
%     a in [-1000, 1000], \|a - b\| <= 40  0.53 / 0.13
%
%   Single precision: a single argument gives a single result, as does a
%   single among double arguments (the class of A + B). The values are
%   computed in double from the arguments converted exactly, and each is
%   rounded once to single, so a single result is the double command's value
%   rounded: within one unit in the last place of single of the true value,
%   and the nearest single to it, at each point of tests/reference/single.inc
%   (from scripts/maintainer/single_reference.py). A single result is never
%   sparse.
%
%   Messages (Octave puts "logsum: " first)
%     Usage: y = logsum(a, b)
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double or single.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Arguments must have compatible sizes (2x3 and 4x1).
%        the sizes, given, differ in a dimension where neither is 1.
%     Out of memory: the result is larger than the memory and swap space of
%     this computer.
%        the broadcast could never be held here; a result that fits but
%        cannot be allocated now gets the host's own out-of-memory error.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:logsum:usage         the wrong number of arguments or results
%     numtoolbox:logsum:notDouble     an argument of another class
%     numtoolbox:logsum:complex       a complex argument
%     numtoolbox:logsum:sparse        a sparse argument it does not take
%     numtoolbox:logsum:sizeMismatch  arguments of incompatible sizes
%     numtoolbox:logsum:outOfMemory
%        a result larger than the computer's memory and swap space
%
%   Example
%     y = logsum(1000, [0 1000 -Inf])
%     % y = 1000.0  1000.7  1000.0   (y(2) is 1000 + log(2); exp(1000) overflows)
%
%   See also LOG1P, EXP, MAX.
