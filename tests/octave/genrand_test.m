## Octave tests of the genrand command: the sizes rand takes, draws that
## genstate's seed fixes (pinned to scripts/maintainer/variate_reference.py, so Octave
## gives the bits of every other build), and every refusal, after which the
## generator is where it was.

%!assert (exist ("genrand"), 3)

## genstate and genrand share one generator.
%!test
%! genstate ([5 6 7]);
%! a = genrand (5);
%! genstate ([5 6 7]);
%! b = genrand (5);
%! assert (a, b);
%! assert (size (a), [5 5]);
%! assert (class (a), "double");
%! assert (isreal (a) && ! issparse (a));
%! assert (all (a(:) > 0 & a(:) < 1));
%! assert (numel (unique (a)), 25);

## The first six draws after two seeds, bit for bit, in storage order.
%!test
%! genstate ([1 2 3]);
%! u = genrand (2, 3);
%! assert (cellstr (num2hex (u(:))), {"3fce2146df1d2e7c"; "3fe50a4a4380abc1";
%!   "3fdcd9f2fcc997ae"; "3fd488d9b8c460f2"; "3fcd9b4fc366cc7c"; "3fe806e74079b933"});
%! genstate ([-2^31 -1 2^31-1]);
%! u = genrand ([1 6]);
%! assert (cellstr (num2hex (u(:))), {"3fef0ed9c3966233"; "3fd4ed6fa7b25d0e";
%!   "3fc14f302e96637c"; "3feff919a8f1b1df"; "3fd8322687a65e9e"; "3fc814222964570c"});

## Draws carry on from call to call: two calls give the draws of one.
%!test
%! genstate ([9 9 9]);
%! both = genrand (1, 7);
%! genstate ([9 9 9]);
%! assert ([genrand(1, 3), genrand(1, 4)], both);

## The sizes rand accepts give rand's shape, the class name 'double' last
## included, and empty arrays of extents far beyond memory.
%!test
%! sizes = {{}, {3}, {0}, {2, 5}, {2, 3, 4}, {2, 3, 1}, {2, 3, 0}, {0, 4}, ...
%!          {[2 3 4]}, {[4; 1]}, {[]}, {zeros(1, 0)}, {1, 1, 1, 2}, ...
%!          {"double"}, {3, "double"}, {2, 3, "double"}, {[2 3], "double"}, ...
%!          {3, 'double'}, {0, 2^62}, {2^62, 0}, {[0 2^62]}, {0, 2^63 - 1024}, ...
%!          {0, 2, 3, 715827883, 2147483647}};
%! for k = 1:numel (sizes)
%!   assert (isequal (size (genrand (sizes{k}{:})), size (rand (sizes{k}{:}))),
%!           sprintf ("case %d", k));
%! endfor

## Every refusal, in the order the command tests; a refused call draws
## nothing (check_refused_draw and two_results: the helpers beside this file).
%!test
%! usage = "Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])";
%! sizes1 = "Input argument 1 must hold sizes: whole numbers from 0.";
%! sizes2 = "Input argument 2 must hold sizes: whole numbers from 0.";
%! too_large = "The requested array is too large.";
%! memory = "Out of memory: the result is larger than the memory and swap space of this computer.";
%! bad_class = "The class name must be 'double' or 'single'.";
%! cases = {
%!   "two results", @() two_results (@genrand, 2), usage, "usage"
%!   "another class", @() genrand (3, "int8"), bad_class, "badClass"
%!   "'Single': the case matters", @() genrand (3, "Single"), bad_class, "badClass"
%!   "a good class name, then the sizes", @() genrand (-1, "single"), sizes1, "badSize"
%!   "the name's case matters", @() genrand (3, "Double"), bad_class, "badClass"
%!   "'double' in two rows", @() genrand (3, ["double"; "double"]), bad_class, "badClass"
%!   "the class name before the sizes", @() genrand (-1, "int8"), bad_class, "badClass"
%!   "text before the last argument", @() genrand ("double", 3), ...
%!     "Input argument 1 must be of type double.", "notDouble"
%!   "int8 size", @() genrand (int8 (2)), "Input argument 1 must be of type double.", "notDouble"
%!   "single second size", @() genrand (2, single (2)), ...
%!     "Input argument 2 must be of type double.", "notDouble"
%!   "complex single: class before complexity", @() genrand (single (1 + 2i)), ...
%!     "Input argument 1 must be of type double.", "notDouble"
%!   "complex", @() genrand (2 + 1i), "Input argument 1 must be real.", "complex"
%!   "sparse, not all stored", @() genrand (sparse ([2 0])), ...
%!     "Input argument 1 must be dense or sparse with every element stored.", "sparse"
%!   "matrix of sizes", @() genrand ([1 2; 3 4]), ...
%!     "Input argument 1 must be a scalar or a vector.", "notVector"
%!   "vector among several", @() genrand (2, [2 3]), "Input argument 2 must be a scalar.", ...
%!     "notScalar"
%!   "negative", @() genrand (-1), sizes1, "badSize"
%!   "negative in a vector", @() genrand ([2 -3]), sizes1, "badSize"
%!   "non-whole", @() genrand (2, 2.5), sizes2, "badSize"
%!   "NaN", @() genrand (NaN), sizes1, "badSize"
%!   "Inf", @() genrand (2, Inf), sizes2, "badSize"
%!   "2^62 by 2^62", @() genrand (2^62), too_large, "tooLarge"
%!   "(2^53 + 2) squared", @() genrand (2^53 + 2), too_large, "tooLarge"
%!   "past any extent", @() genrand (1e300), too_large, "tooLarge"
%!   "empty, past any extent", @() genrand (0, 1e300), too_large, "tooLarge"
%!   "empty, nonzero extents past 2^63 - 2", @() genrand (0, 2^62, 2), too_large, "tooLarge"
%!   "2^60 elements", @() genrand (2^59, 2), too_large, "tooLarge"
%!   "product too large", @() genrand (2^21, 2^21, 2^21), too_large, "tooLarge"
%!   "2^59 elements: counted, never held", @() genrand (2^59, 1), memory, "outOfMemory"
%!   "8 PiB", @() genrand (2^25, 2^25), memory, "outOfMemory"
%! };
%! for k = 1:rows (cases)
%!   check_refused_draw ("genrand", cases{k, 4}, cases{k, 2}, cases{k, 3}, cases{k, 1});
%! endfor
