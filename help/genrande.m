%GENRANDE  Standard exponential random numbers from the toolbox's seeded generator.
%   X = GENRANDE(N) is an N-by-N array of draws from the standard exponential
%   distribution (mean 1); GENRANDE(M, N, P, ...) is M-by-N-by-P-by-...;
%   GENRANDE([M N P ...]) the same from a vector of sizes; GENRANDE with no
%   argument one draw. Sizes as RANDE reads them.
%
%   Method: the ziggurat of G. Marsaglia and W. W. Tsang (J. Statistical
%   Software 5(8), 2000), 256 layers of equal area, the tail beyond
%   r = 7.70 as r - log(U) for U uniform on (0, 1), so every draw is finite
%   and positive (below 44.44). In the tests its draws pass a
%   chi-square and a Kolmogorov-Smirnov test against the exact distribution
%   at 10^6 draws.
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
%     M, N, ...  sizes: real double scalars, each a whole number, 0 or more;
%                trailing sizes of 1 beyond the second are dropped, as for
%                RAND; any size 0 gives an empty array.
%     [M N ...]  a real double vector of such sizes ([] gives 0-by-0).
%     'double' or 'single'  optionally last: the class of the result.
%
%   Result
%     X  a real double or single array of the size asked for. A single
%        draw is the double draw of the same call and place without
%        'single', rounded once. Every draw is positive: the least double
%        draw, about 1.1e-16, is far above the least single.
%
%   Messages (Octave puts "genrande: " first). A refused call draws nothing:
%   the generator is where it was.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Usage: x = genrande(n), genrande(m, n, ...) or genrande([m n ...])
%        more than one result requested.
%     Input argument N must be a scalar.
%        a vector among several size arguments.
%     Input argument N must hold sizes: whole numbers from 0.
%     Input argument K must be a scalar or a vector.   (K: the first size)
%     The requested array is too large.
%     The class name must be 'double' or 'single'.
%     Out of memory: the result is larger than the memory and swap space of this computer.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:genrande:usage      the wrong number of arguments or results
%     numtoolbox:genrande:notDouble  an argument not of class double
%     numtoolbox:genrande:complex    a complex argument
%     numtoolbox:genrande:sparse     a sparse argument that does not store every element
%     numtoolbox:genrande:badSize    a size not a whole number from 0
%     numtoolbox:genrande:notScalar  a size among several that is not a scalar
%     numtoolbox:genrande:notVector  one size argument neither a scalar nor a vector
%     numtoolbox:genrande:tooLarge   more elements than an array can hold
%     numtoolbox:genrande:badClass   a class name other than 'double' or
%                                    'single'
%     numtoolbox:genrande:outOfMemory  a result larger than memory and swap
%
%   Example
%     genstate([7 11 13]);
%     x = genrande(1, 1e6);   % the same after every genstate([7 11 13])
%
%   See also GENSTATE, GENRAND, GENRANDN, GENRANDG, RANDE.
