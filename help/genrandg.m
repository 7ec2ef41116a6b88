%GENRANDG  Gamma random numbers from the toolbox's seeded generator.
%   G = GENRANDG(A) draws from the gamma distribution of shape A and scale 1,
%   one draw for each element of A, in an array of A's size. GENRANDG(A, N),
%   GENRANDG(A, M, N, ...) and GENRANDG(A, [M N ...]) give an array of that
%   size, from a scalar A or an A of that size, as RANDG reads them.
%   [G, LOGG] = GENRANDG(...) also gives the logs of the draws: for small A
%   the draws lie far below the smallest double (for A = 1e-3 more than
%   half of them are below 1e-300; for A = 1e-300 all are below
%   10^(-10^299)), so G holds 0 where LOGG still holds the log of the draw.
%   For A < 1, G is G(A + 1) U^(1/A) (within a few ulps of exp(LOGG)), and
%   exp(LOGG) where U^(1/A) is below 1e-280: its smallest positive value is
%   the smallest subnormal, 4.9e-324, and a draw below about half of that
%   is 0.
%   GENRANDG(..., 'single') gives G and LOGG in single: the double draws
%   and logs of the same call rounded once (the same stream: the draws of
%   the same call without 'single', rounded). A single draw below 2^-126
%   (1.2e-38) is subnormal, with fewer significant bits; the smallest
%   positive one is 2^-149 (1.4e-45), and a draw below 2^-150 (7.0e-46) is
%   0. A single log below -realmax('single') (-3.4e38) is -Inf, as most
%   logs are at A = 1e-39. A single A is read as the doubles it holds and
%   gives double draws, as RANDG does: the class name alone makes them
%   single.
%
%   Method: G. Marsaglia and W. W. Tsang, "A simple method for generating
%   gamma variables", ACM TOMS 26(3), 2000, for A >= 1 (a normal and a
%   uniform a try, about 1.02 tries), its acceptance test written without
%   the cancellation that would lose every digit for large A; for A < 1 the
%   boost G(A) = G(A + 1) U^(1/A), taken in logs. Every A > 0 up to 1e300
%   is drawn; in the tests the draws at A = 1e-3, 0.1, 0.5, 1, 2.5, 1e3 and
%   1e8 pass a chi-square and a Kolmogorov-Smirnov test against the exact
%   distribution (of log G) at 10^6 draws. An element of A that is not
%   positive and finite (0, negative, Inf, NaN) gives NaN in G and LOGG.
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
%     A          the shapes: a real double or single array (or a scalar with
%                sizes).
%     M, N, ...  sizes: real double scalars, each a whole number, 0 or more;
%                trailing sizes of 1 beyond the second are dropped, as for
%                RAND; any size 0 gives an empty array.
%     [M N ...]  a real double vector of such sizes ([] gives 0-by-0).
%     'double' or 'single'  optionally last: the class of the results.
%
%   Results
%     G     a real double or single array: the draws.
%     LOGG  an array of the same size and class: their logs.
%
%   Messages (Octave puts "genrandg: " first). A refused call draws nothing:
%   the generator is where it was.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument 1 must be of type double or single.
%     Input argument N must be of type double.   (N: a size)
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Usage: [g, logg] = genrandg(a), genrandg(a, n), genrandg(a, m, n, ...) or genrandg(a, [m n ...])
%        no argument, or more than two results.
%     Input argument 1 must be a scalar or of the requested size.
%     Input argument N must be a scalar.
%        a vector among several size arguments.
%     Input argument N must hold sizes: whole numbers from 0.
%     Input argument K must be a scalar or a vector.   (K: the first size)
%     The requested array is too large.
%     The class name must be 'double' or 'single'.
%     Out of memory: the result is larger than the memory and swap space of this computer.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:genrandg:usage         the wrong number of arguments or results
%     numtoolbox:genrandg:notDouble     A not double or single, a size not
%                                       double
%     numtoolbox:genrandg:complex       a complex argument
%     numtoolbox:genrandg:sparse        a sparse argument that does not store every element
%     numtoolbox:genrandg:badSize       a size not a whole number from 0
%     numtoolbox:genrandg:notScalar     a size among several that is not a scalar
%     numtoolbox:genrandg:notVector     one size argument neither a scalar nor a vector
%     numtoolbox:genrandg:tooLarge      more elements than an array can hold
%     numtoolbox:genrandg:sizeMismatch  an array A whose size is not the one asked for
%     numtoolbox:genrandg:badClass      a class name other than 'double' or
%                                       'single'
%     numtoolbox:genrandg:outOfMemory   a result larger than memory and swap
%
%   Example
%     genstate([7 11 13]);
%     g = genrandg(2.5, 1, 1e6);              % mean 2.5
%     [g, logg] = genrandg(1e-3 * ones(1, 5)) % g mostly 0, logg finite
%
%   See also GENSTATE, GENDIRICHLET, GENWISHART, RANDG.
