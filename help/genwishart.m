%GENWISHART  Wishart random matrices from the toolbox's seeded generator.
%   W = GENWISHART(SIGMA, NU) is a D-by-D draw from the Wishart distribution
%   of scale SIGMA (D-by-D, symmetric positive definite) and NU degrees of
%   freedom, NU > D - 1 and not necessarily whole: E[W] = NU SIGMA.
%   GENWISHART(SIGMA, NU, N) is D-by-D-by-N, N independent draws.
%
%   Method: the Bartlett decomposition (M. S. Bartlett, 1933; W. B. Smith
%   and R. R. Hocking, Algorithm AS 53, 1972): with L the Cholesky factor
%   of SIGMA and A lower triangular, A(j, j)^2 chi-square with NU - j + 1
%   degrees of freedom (from GENRANDG's sampler) and standard normals below
%   the diagonal, W = (L A)(L A)'. Each W is exactly symmetric. In the tests
%   v' W v / v' SIGMA v passes a chi-square and a Kolmogorov-Smirnov test
%   against chi-square(NU) at 10^6 draws (NU = 3.5 and NU = 2.25 for D = 3),
%   and the mean and the variance of each entry match NU SIGMA and
%   NU (SIGMA(i,j)^2 + SIGMA(i,i) SIGMA(j,j)). SIGMA must be exactly
%   symmetric and its Cholesky factorisation succeed; otherwise the call is
%   refused. A NU not above D - 1 (or NaN, Inf) gives NaN draws.
%   A single SIGMA or NU gives single draws (single wins, as for +): each
%   entry the double entry of the same call rounded once (the same draws as
%   for double(SIGMA) and double(NU)). An entry beyond realmax('single')
%   (3.4e38) is then Inf, one below 2^-126 (1.2e-38) subnormal and one
%   below 2^-150 (7.0e-46; the smallest positive single is 1.4e-45) 0.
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
%     SIGMA  a real double or single D-by-D symmetric positive definite
%            matrix.
%     NU     a real double or single scalar, the degrees of freedom.
%     N      the number of draws: a real double whole number from 0, read as
%            GENRAND reads a size.
%
%   Result
%     W  a real D-by-D (N = 1) or D-by-D-by-N array, single when SIGMA or NU
%        is, else double.
%
%   Messages (Octave puts "genwishart: " first). A refused call draws nothing:
%   the generator is where it was.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double or single.   (N: 1 or 2)
%     Input argument 3 must be of type double.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Usage: w = genwishart(sigma, nu) or genwishart(sigma, nu, n)
%        fewer than two arguments or more than three, or more than one result.
%     Input argument 1 must be a square matrix.
%     Input argument 1 must be symmetric positive definite.
%     Input argument N must be a scalar.
%     Input argument 3 must hold sizes: whole numbers from 0.
%     The requested array is too large.
%     Out of memory: the result is larger than the memory and swap space of this computer.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:genwishart:usage                the wrong number of arguments or results
%     numtoolbox:genwishart:notDouble            SIGMA or NU not double or
%                                                single, N not double
%     numtoolbox:genwishart:complex              a complex argument
%     numtoolbox:genwishart:sparse               a sparse argument that does not store every element
%     numtoolbox:genwishart:notSquare            SIGMA not a square matrix
%     numtoolbox:genwishart:notPositiveDefinite  SIGMA not exactly symmetric, or not positive definite
%     numtoolbox:genwishart:notScalar            NU or N not a scalar
%     numtoolbox:genwishart:badSize              N not a whole number from 0
%     numtoolbox:genwishart:tooLarge             more elements than an array can hold
%     numtoolbox:genwishart:outOfMemory          a result, with the scratch its draws
%                                                take, larger than memory and swap
%
%   Example
%     genstate([7 11 13]);
%     w = genwishart([2 0.5; 0.5 1], 4.5, 1e4);
%     mean(w, 3)    % near 4.5 * [2 0.5; 0.5 1]
%
%   See also GENSTATE, GENRANDG, GENRANDN.
