%GENSTATE  Read, set or reset the seed of genrand's random numbers.
%   SEED = GENSTATE returns the seed in force and changes nothing.
%   GENSTATE(0) first returns the generator to its default seed, [1; 2; 3].
%   GENSTATE(NEW_SEED), NEW_SEED three numbers, first makes them the seed.
%   Every form returns the seed in force when it finishes, also when no
%   result is requested (it then goes to ans). Setting or resetting the seed
%   restarts the generator's sequence: the same seed gives the same draws.
%   It has nothing to do with the generators of RAND and RANDN.
%
%   The generator is xoshiro256** (Blackman and Vigna), its state filled from
%   the seed's three signed 32-bit integers by SplitMix64. It lives in the
%   shared library libvariate.so next to the plug-ins, which genstate and
%   genrand share. The seed lasts while genstate stays loaded: unloading it
%   (CLEAR GENSTATE, CLEAR ALL) returns the generator to the default seed and
%   restarts its draws, as GENSTATE(0) does. CLEAR GENRAND alone changes
%   neither the seed nor the place in its draws.
%
%   Argument
%     NEW_SEED  a dense double: the scalar 0 (or -0) to reset, or any array
%        of three elements (row, column or other shape alike) to set. Each of
%        the three is truncated toward zero to a signed 32-bit integer (1.9
%        gives 1, -1.9 gives -1); NaN gives 0, and a value beyond the range,
%        Inf included, gives the nearest bound, -2147483648 or 2147483647.
%        Of a complex NEW_SEED only the real parts are used.
%
%   Result
%     SEED  a 3-by-1 double column: the seed in force, each of its three
%        integers exactly as a double.
%
%   Messages (Octave puts "genstate: " first). A refused call leaves the seed
%   as it was and returns nothing.
%     Usage: seed = genstate; (or) genstate(new_seed);
%        more than one argument, or more than one result requested.
%     Cannot handle sparse matrices.  Sorry.
%        NEW_SEED is sparse, whatever it holds.
%     Input argument 1 must be of type double.
%        NEW_SEED is single, an integer, logical, char, a cell, a struct or a
%        function handle.
%     seed must be 0 or a vector of 3 numbers.
%        NEW_SEED is a scalar other than 0 (NaN included), empty, or has two,
%        four or more elements.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:genstate:usage      the wrong number of arguments or results
%     numtoolbox:genstate:sparse     a sparse argument it does not take
%     numtoolbox:genstate:notDouble  an argument not of class double
%     numtoolbox:genstate:badSeed    a seed neither 0 nor three numbers
%
%   Example
%     saved = genstate;          % remember the seed in force
%     genstate([7 11 13]);       % make [7; 11; 13] the seed
%     genstate(saved);           % and restore the one remembered
%     genstate(0)                % the default: [1; 2; 3]
%
%   See also TETRAGAMMA, FILLSPARSE.
