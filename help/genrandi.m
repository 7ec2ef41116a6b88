%GENRANDI  Uniform random integers from the toolbox's seeded generator.
%   R = GENRANDI(IMAX, N), GENRANDI(IMAX, M, N, ...) or
%   GENRANDI(IMAX, [M N ...]) is an array of that size (GENRANDI(IMAX) one
%   draw) of integers uniform on 1..IMAX; GENRANDI([IMIN IMAX], ...) on
%   IMIN..IMAX. Arguments as RANDI reads them.
%
%   Method: D. Lemire, "Fast random integer generation in an interval", ACM
%   TOMS 29(1), 2019: the high word of a 64-bit draw times the range, with
%   the rejection that makes every value exactly as likely (no modulo
%   bias). The bounds are whole numbers of magnitude at most 2^53 with
%   IMIN <= IMAX, and the range holds at most 2^53 values, so every draw is
%   an exact double. GENRANDI(..., 'single') gives single draws, the double
%   draws of the same call (the same stream) as singles; as for MATLAB's
%   RANDI, the bounds must then be of magnitude at most 2^24 =
%   flintmax('single'), so every draw is an exact single. Single bounds
%   are read as the doubles they hold and give double draws, as RANDI does:
%   the class name alone makes them single.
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
%     IMAX or [IMIN IMAX]  real double or single whole numbers, IMIN <= IMAX
%                (IMAX >= 1 alone), magnitudes at most 2^53 (2^24 with
%                'single'), at most 2^53 values.
%     M, N, ...  sizes: real double scalars, each a whole number, 0 or more;
%                trailing sizes of 1 beyond the second are dropped, as for
%                RAND; any size 0 gives an empty array.
%     [M N ...]  a real double vector of such sizes ([] gives 0-by-0).
%     'double' or 'single'  optionally last: the class of the result.
%
%   Result
%     R  a real double or single array of whole numbers.
%
%   Messages (Octave puts "genrandi: " first). A refused call draws nothing:
%   the generator is where it was.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument 1 must be of type double or single.
%     Input argument N must be of type double.   (N: a size)
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Usage: r = genrandi(imax, ...) or genrandi([imin imax], ...), sizes as randi takes them
%        no argument, or more than one result.
%     Input argument 1 must be imax or [imin imax]: whole numbers of magnitude at most 2^53, imin <= imax (imax >= 1 alone).
%     The range imin..imax must hold at most 2^53 values.
%     Input argument N must be a scalar.
%        a vector among several size arguments.
%     Input argument N must hold sizes: whole numbers from 0.
%     Input argument K must be a scalar or a vector.   (K: the first size)
%     The requested array is too large.
%     The class name must be 'double' or 'single'.
%     With 'single', imin and imax must be of magnitude at most 2^24 (flintmax('single')).
%     Out of memory: the result is larger than the memory and swap space of this computer.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:genrandi:usage          the wrong number of arguments or results
%     numtoolbox:genrandi:notDouble      bounds not double or single, a size
%                                        not double
%     numtoolbox:genrandi:complex        a complex argument
%     numtoolbox:genrandi:sparse         a sparse argument that does not store every element
%     numtoolbox:genrandi:badBounds      bounds that are not as above
%     numtoolbox:genrandi:rangeTooLarge  more than 2^53 values between the bounds
%     numtoolbox:genrandi:badSize        a size not a whole number from 0
%     numtoolbox:genrandi:notScalar      a size among several that is not a scalar
%     numtoolbox:genrandi:notVector      one size argument neither a scalar nor a vector
%     numtoolbox:genrandi:tooLarge       more elements than an array can hold
%     numtoolbox:genrandi:badClass       a class name other than 'double' or
%                                        'single'
%     numtoolbox:genrandi:tooLargeForSingle  'single' with a bound past 2^24
%     numtoolbox:genrandi:outOfMemory    a result larger than memory and swap
%
%   Example
%     genstate([7 11 13]);
%     r = genrandi(6, 1, 10)          % ten throws of a die
%     r = genrandi([0 2^53 - 1], 2)   % exact integers below 2^53
%
%   See also GENSTATE, GENRANDPERM, RANDI.
