%NUMTOOLBOX_THREADS  Number of threads (parallel workers) the commands use.
%   COUNT = NUMTOOLBOX_THREADS returns the number of threads that the
%   elementwise commands (tetragamma and the others that work element by
%   element) share a large array out to.
%   COUNT = NUMTOOLBOX_THREADS(N) sets it to N for the rest of the session,
%   for every command at once, and returns N.
%
%   Without a setting the count is the value of the environment variable
%   NUMTOOLBOX_NUM_THREADS, read once at the first call of a command, if it
%   is a whole number from 1 to 256 written in digits; otherwise the number
%   of logical processors the session may run on (all of the machine's,
%   unless taskset or a container confines it). A setting lasts through
%   clear all.
%   An array too small to gain from more threads is done on one whatever
%   the count (each call times its first 1024 elements). The results are
%   the same, bit for bit, whatever the count. genrand always draws on one
%   thread, so that its draws stay one sequence; lnpochhammer, whose cached
%   tables make a value depend on the calls before it with the same x,
%   splits its array only where x changes.
%
%   Argument
%     N  a real double scalar holding a whole number from 1 to 256.
%
%   Messages (Octave puts "numtoolbox_threads: " first)
%     Usage: count = numtoolbox_threads or numtoolbox_threads(count)
%        more than one argument or more than one result requested.
%     Input argument 1 must be of type double.
%        N is single, an integer, logical, char, a cell, a struct or a
%        function handle.
%     The number of threads must be a whole number from 1 to 256.
%        N is not a real scalar, not whole, below 1 or above 256; the count
%        in force stays as it was.
%
%   Identifiers of the refusals (err.identifier, to catch one kind)
%     numtoolbox:numtoolbox_threads:usage
%        the wrong number of arguments or results
%     numtoolbox:numtoolbox_threads:notDouble  an argument not of class double
%     numtoolbox:numtoolbox_threads:badCount
%        a thread count not a whole number from 1 to 256
%
%   Example
%     numtoolbox_threads          % e.g. 15 on a machine of 15 processors
%     numtoolbox_threads(4);      % four threads from now on
%     y = tetragamma(rand(1, 1e7) + 0.5);
%
%   See also TETRAGAMMA.
