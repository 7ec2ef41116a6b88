%GENRANDPERM  Random permutations from the toolbox's seeded generator.
%   P = GENRANDPERM(N) is a row holding a permutation of 1..N, uniform over
%   all N! of them; GENRANDPERM(N, K) the first K entries of one (K
%   distinct values of 1..N, every ordered choice equally likely). As
%   RANDPERM, for N up to 2^31 - 1.
%
%   Method: R. Durstenfeld's form of the Fisher-Yates shuffle (CACM 7(7),
%   1964) over exact bounded integers (Lemire's method, see GENRANDI). For
%   K far below N it keeps only the positions it has moved (memory of order
%   K, not N); the draws and so the values are the same either way.
%
%   The shuffle is one sequence, so it runs on the calling thread alone,
%   from the stream of the first block of the call's key: the same bits on
%   any number of threads, in every host and build. genstate(s) followed by
%   the same calls gives the same permutations.
%
%   Arguments
%     N  a real double whole number from 0 to 2147483647.
%     K  a real double whole number from 0 to N (default N).
%
%   Result
%     P  a 1-by-K real double row.
%
%   Messages (Octave puts "genrandperm: " first). A refused call draws nothing:
%   the generator is where it was.
%     (N is the place of the argument at fault: 1, 2, ...)
%     Input argument N must be of type double.
%     Input argument N must be real.
%     Input argument N must be dense or sparse with every element stored.
%     Usage: p = genrandperm(n) or genrandperm(n, k)
%        no argument or more than two, or more than one result.
%     Input argument N must be a scalar.
%     Input argument 1 must be a whole number from 0 to 2147483647.
%     Input argument 2 must be a whole number from 0 to n.
%     Out of memory: the result is larger than the memory and swap space of this computer.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:genrandperm:usage      the wrong number of arguments or results
%     numtoolbox:genrandperm:notDouble  an argument not of class double
%     numtoolbox:genrandperm:complex    a complex argument
%     numtoolbox:genrandperm:sparse     a sparse argument that does not store every element
%     numtoolbox:genrandperm:notScalar  N or K not a scalar
%     numtoolbox:genrandperm:badN       N not a whole number from 0 to 2^31 - 1
%     numtoolbox:genrandperm:badK       K not a whole number from 0 to N
%     numtoolbox:genrandperm:outOfMemory  a result larger than memory and swap
%
%   Example
%     genstate([7 11 13]);
%     p = genrandperm(10)
%     s = genrandperm(2^31 - 1, 5)   % five distinct indices, little memory
%
%   See also GENSTATE, GENRANDI, RANDPERM.
