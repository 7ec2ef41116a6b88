%GENRANDP  Poisson random numbers from the toolbox's seeded generator.
%   K = GENRANDP(LAMBDA) draws from the Poisson distribution of mean LAMBDA,
%   one draw for each element of LAMBDA, in an array of its size.
%   GENRANDP(LAMBDA, N), GENRANDP(LAMBDA, M, N, ...) and
%   GENRANDP(LAMBDA, [M N ...]) give an array of that size, from a scalar
%   LAMBDA or a LAMBDA of that size, as RANDP reads them.
%
%   Method: below LAMBDA = 10, inversion (one uniform, the least k whose
%   distribution function reaches it); from 10, PTRS, the transformed
%   rejection with squeeze of W. Hormann, Insurance: Mathematics and
%   Economics 12(1), 1993 (two uniforms a try, about 1.1 tries: a cost that
%   does not grow with LAMBDA), whose last test uses log P(K = k) in
%   C. Loader's form, accurate at every LAMBDA. In the tests the draws at
%   LAMBDA = 1e-3, 0.5, 5, just below 10, 10, 10.5, 1e3 and 1e9 pass a
%   chi-square and a Kolmogorov-Smirnov test against the exact
%   probabilities at 10^6 draws. LAMBDA = 0 gives 0; a negative, infinite
%   or NaN LAMBDA gives NaN. Draws are whole numbers for every finite
%   LAMBDA, exact while LAMBDA is below about 2^52 (1e15 is tested).
%   GENRANDP(..., 'single') gives single draws: the double draws of the
%   same call rounded once (the same stream: the draws of the same call
%   without 'single', rounded), exact up to 2^24 = flintmax('single') and
%   rounded to a nearby whole single past it; none is subnormal (the least
%   positive draw is 1). A single LAMBDA is read as the doubles it holds and
%   gives double draws, as RANDP does: the class name alone makes them
%   single.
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
%     LAMBDA     the means: a real double or single array (or a scalar with
%                sizes).
%     M, N, ...  sizes: real double scalars, each a whole number, 0 or more;
%                trailing sizes of 1 beyond the second are dropped, as for
%                RAND; any size 0 gives an empty array.
%     [M N ...]  a real double vector of such sizes ([] gives 0-by-0).
%     'double' or 'single'  optionally last: the class of the result.
%
%   Result
%     K  a real double or single array of whole numbers.
%
%   Messages (Octave puts "genrandp: " first). A refused call draws nothing:
%   the generator is where it was.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument 1 must be of type double or single.
%     Input argument N must be of type double.   (N: a size)
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Usage: k = genrandp(lambda), genrandp(lambda, n), genrandp(lambda, m, n, ...) or genrandp(lambda, [m n ...])
%        no argument, or more than one result.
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
%     numtoolbox:genrandp:usage         the wrong number of arguments or results
%     numtoolbox:genrandp:notDouble     LAMBDA not double or single, a size
%                                       not double
%     numtoolbox:genrandp:complex       a complex argument
%     numtoolbox:genrandp:sparse        a sparse argument that does not store every element
%     numtoolbox:genrandp:badSize       a size not a whole number from 0
%     numtoolbox:genrandp:notScalar     a size among several that is not a scalar
%     numtoolbox:genrandp:notVector     one size argument neither a scalar nor a vector
%     numtoolbox:genrandp:tooLarge      more elements than an array can hold
%     numtoolbox:genrandp:sizeMismatch  an array LAMBDA whose size is not the one asked for
%     numtoolbox:genrandp:badClass      a class name other than 'double' or
%                                       'single'
%     numtoolbox:genrandp:outOfMemory   a result larger than memory and swap
%
%   Example
%     genstate([7 11 13]);
%     k = genrandp(4, 1, 1e6);      % mean 4
%     k = genrandp([0.5 50 5e9])    % one draw of each mean
%
%   See also GENSTATE, GENRANDG, RANDP.
