%GENRAND  Uniform random numbers, like rand, from the seed genstate sets.
%   U = GENRAND(N) is an N-by-N array of draws, uniform on the open interval
%   (0, 1); GENRAND(M, N, P, ...) is M-by-N-by-P-by-...; GENRAND([M N P ...])
%   the same from a vector of sizes; GENRAND with no argument one draw. Each
%   form takes the class name 'double' or 'single' last, as RAND does:
%   GENRAND(3, 'double') is GENRAND(3), GENRAND('single') one single draw.
%   The array is filled in storage order (column by column) from the
%   generator that GENSTATE seeds, so the same seed gives the same draws:
%     genstate(s); a = genrand(5); genstate(s); b = genrand(5);  % a == b
%   and the draws are the same bits in Octave, in MATLAB and in the 32-bit
%   build. Draws carry on from call to call: genrand(1, 3) then
%   genrand(1, 4) give the draws of one genrand(1, 7). It has nothing to do
%   with the generators of RAND and RANDN.
%
%   Each draw is an odd multiple of 2^-53, so never 0 and never 1: the top
%   53 bits of a xoshiro256** output (see GENSTATE), with the last bit set.
%   The values are exact: the same bits in every build, pinned by the tests
%   to an independent evaluation of the generator.
%
%   Arguments
%     M, N, ...  sizes: real double scalars, each a whole number, 0 or more.
%                Trailing sizes of 1 beyond the second are dropped, as for
%                RAND; any size 0 gives an empty array.
%     [M N ...]  a real double vector of such sizes ([] gives 0-by-0).
%                A sparse argument is accepted when every element is stored.
%                An empty array can have extents of any size (genrand(0, 2^62)
%                is 0-by-4.6e18), as long as its nonzero extents multiply to
%                at most 2^63 - 2, as for RAND in Octave.
%     'double' or 'single'
%                the class of the result (double when none is given); any
%                other name is refused.
%
%   Result
%     U  a real double or single array of the size asked for. A single
%        draw is made from one double draw u, one per element as for
%        double: its top 23 bits j (u in [j 2^-23, (j+1) 2^-23)) give
%        (2j + 1) 2^-24, the middle of that interval, which a single holds
%        exactly. So each single draw is an odd multiple of 2^-24, never 0
%        and never 1 (rounding u to the nearest single would give 1 for u
%        above 1 - 2^-25), each of the 2^23 values equally likely, and
%        within 2^-24 of the double draw the same seed gives.
%
%   Messages (Octave puts "genrand: " first). A refused call draws nothing:
%   the generator is where it was.
%     Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])
%        more than one result requested.
%     The class name must be 'double' or 'single'.
%        a last argument that is text other than 'double' or 'single'.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Input argument 1 must be a scalar or a vector.
%     Input argument N must be a scalar.
%        a vector among several size arguments.
%     Input argument N must hold sizes: whole numbers from 0.
%        a negative, non-whole, NaN or infinite size.
%     The requested array is too large.
%        no array can have the size: more than 2^60 - 1 elements (2^28 - 1
%        in the 32-bit build), whose bytes a signed size cannot count, or
%        nonzero extents multiplying past 2^63 - 2 (2^31 - 2), empty arrays
%        included; genrand(2^62) and genrand(1e300) are refused so.
%     Out of memory: the result is larger than the memory and swap space of
%     this computer.
%        an array that can be counted but never held here (genrand(2^59, 1),
%        4 EiB). One that fits but cannot be allocated now gets the host's
%        own out-of-memory error (Octave: "genrand: failed to allocate N
%        bytes of memory").
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:genrand:usage      the wrong number of arguments or results
%     numtoolbox:genrand:badClass   a class name other than 'double' or
%                                   'single'
%     numtoolbox:genrand:notDouble  an argument not of class double
%     numtoolbox:genrand:complex    a complex argument
%     numtoolbox:genrand:sparse     a sparse argument it does not take
%     numtoolbox:genrand:badSize    a size not a whole number from 0
%     numtoolbox:genrand:notScalar
%        an argument that must be a scalar is not one
%     numtoolbox:genrand:notVector
%        a size argument neither a scalar nor a vector
%     numtoolbox:genrand:tooLarge   a size no array can have
%     numtoolbox:genrand:outOfMemory
%        an array larger than the computer's memory and swap space
%
%   Example
%     genstate([7 11 13]);
%     u = genrand(2, 3)          % six draws, the same after every genstate([7 11 13])
%     x = -log(genrand(1, 1e6)); % exponential variates
%
%   See also GENSTATE, RAND.
