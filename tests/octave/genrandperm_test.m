## Octave tests of the genrandperm command: permutations as randperm, fixed
## by genstate's seed and the same on any number of threads, uniform over
## all n!, and refusals that draw nothing.

%!assert (exist ("genrandperm"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

%!test
%! for n = [0 1 5 1000]
%!   p = genrandperm (n);
%!   assert (size (p), size (randperm (n)));
%!   assert (sort (p), 1:n);
%! endfor
%! assert (size (genrandperm (10, 3)), [1 3]);
%! genstate ([5 6 7]);
%! p = genrandperm (2^31 - 1, 1000);
%! assert (numel (unique (p)), 1000);
%! assert (all (p >= 1 & p <= 2^31 - 1 & p == round (p)));
%! genstate ([5 6 7]);
%! assert (genrandperm (2^31 - 1, 1000), p);
%! genstate ([5 6 7]);
%! a = genrandperm (1e5);
%! genstate ([5 6 7]);
%! assert (genrandperm (1e5, 1e5), a);

%!test
%! check_threads (@() genrandperm (2e6));

## Every permutation of 4 equally often: chi-square with 23 degrees of
## freedom below its upper 1e-6 point, 66 (24000 calls, so that the file
## stays quick under memcheck; the library's test draws ten times as many).
%!test
%! genstate ([1 2 3]);
%! n = 24000;
%! codes = zeros (1, n);
%! for i = 1:n
%!   codes(i) = [64 16 4 1] * (genrandperm (4) - 1)';
%! endfor
%! [~, ~, j] = unique (codes);
%! counts = accumarray (j(:), 1);
%! assert (numel (counts), 24);
%! assert (sum ((counts - n / 24) .^ 2 / (n / 24)) < 66);

%!test
%! check_refused_draw ("genrandperm", "usage", @() genrandperm (), "Usage: p = genrandperm(n) or genrandperm(n, k)");
%! check_refused_draw ("genrandperm", "badN", @() genrandperm (2^31), "Input argument 1 must be a whole number from 0 to 2147483647.");
%! check_refused_draw ("genrandperm", "badK", @() genrandperm (3, 4), "Input argument 2 must be a whole number from 0 to n.");
%! check_refused_draw ("genrandperm", "notScalar", @() genrandperm ([1 2]), "Input argument 1 must be a scalar.");
