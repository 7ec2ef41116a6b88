%GENDIRICHLET  Dirichlet random points from the toolbox's seeded generator.
%   X = GENDIRICHLET(ALPHA, N) is N-by-K: each row a point of the simplex
%   (entries from 0 to 1 summing to 1) drawn from the Dirichlet
%   distribution of the 1-by-K row ALPHA. For an M-by-K ALPHA, one row is
%   drawn for each row of ALPHA (N, if given, must be M); GENDIRICHLET(ALPHA)
%   draws M rows (one for a row ALPHA).
%
%   Method: normalised gamma draws (GENRANDG's sampler), taken in logs and
%   shifted by the row's largest before the exponential. So every row is a
%   valid point even when every ALPHA is tiny (1e-3, 1e-300): the gamma
%   draws themselves would underflow to 0 and a plain normalisation give
%   0/0. Rows sum to 1 within K ulps. In the tests each component's marginal
%   Beta(ALPHA_i, ALPHA_0 - ALPHA_i) passes a chi-square and a
%   Kolmogorov-Smirnov test at 10^6 rows, for ALPHA = (0.5, 1, 2.5),
%   (1e-3, 1e-3, 1e-3) and (1e-5, 2e-5, 3e-5). A row whose ALPHA holds a
%   value that is not positive and finite is NaN.
%   A single ALPHA gives single rows, as element-wise operations follow
%   their argument's class: each entry the double entry of the same call
%   rounded once (the same draws as for double(ALPHA)). An entry below
%   2^-126 (1.2e-38) is then subnormal, with fewer significant bits, and
%   one below 2^-150 (7.0e-46; the smallest positive single is 1.4e-45) is
%   0; rows sum to 1 within K ulps of single.
%
%   The draws come from the generator that GENSTATE seeds: genstate(s)
%   followed by the same calls gives the same draws, the same bits on any
%   number of threads (NUMTOOLBOX_THREADS), in our host and in Octave, with
%   either complex interface. Each call that passes its tests takes two
%   draws of the generator as its key, whatever the size of its result; its
%   output is cut into fixed blocks, each drawn from its own stream of that
%   key (docs/samplers.md). The 32-bit build can differ where its C
%   library rounds log, exp or log1p differently.
%
%   Arguments
%     ALPHA  a real double or single matrix: one row of K shapes, or one row
%            a draw.
%     N      the number of rows: a real double whole number from 0, read as
%            GENRAND reads a size.
%
%   Result
%     X  an N-by-K real matrix of ALPHA's class.
%
%   Messages (Octave puts "gendirichlet: " first). A refused call draws nothing:
%   the generator is where it was.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument 1 must be of type double or single.
%     Input argument 2 must be of type double.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Usage: x = gendirichlet(alpha, n)
%        no argument or more than two, or more than one result.
%     Input argument 1 must be a matrix: one row of alpha, or one row for each draw.
%     Input argument 2 must be a scalar.
%     Input argument 2 must hold sizes: whole numbers from 0.
%     Input argument 2 must be the number of rows of alpha, or alpha a single row.
%     The requested array is too large.
%     Out of memory: the result is larger than the memory and swap space of this computer.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:gendirichlet:usage         the wrong number of arguments or results
%     numtoolbox:gendirichlet:notDouble     ALPHA not double or single, N not
%                                           double
%     numtoolbox:gendirichlet:complex       a complex argument
%     numtoolbox:gendirichlet:sparse        a sparse argument that does not store every element
%     numtoolbox:gendirichlet:notMatrix     ALPHA with more than two dimensions
%     numtoolbox:gendirichlet:notScalar     N not a scalar
%     numtoolbox:gendirichlet:badSize       N not a whole number from 0
%     numtoolbox:gendirichlet:sizeMismatch  N not the rows of a many-row ALPHA
%     numtoolbox:gendirichlet:tooLarge      more elements than an array can hold
%     numtoolbox:gendirichlet:outOfMemory   a result, with the scratch its draws
%                                           take, larger than memory and swap
%
%   Example
%     genstate([7 11 13]);
%     x = gendirichlet([0.5 1 2.5], 1e5);    % mean(x) near [1 2 5] / 8
%     x = gendirichlet(1e-3 * ones(1, 4), 3) % rows of one 1 and zeros, mostly
%
%   See also GENSTATE, GENRANDG.
