## Octave tests of threaded calls across unloads: clear all unloads every
## plug-in, whose exit handler stops and joins its workers first; the count
## set for the session lasts through it. Not part of the package's tests,
## since clear all inside `pkg test` would clear its caller's functions.

## The count is the session's: it lasts through clear all, which unloads
## every plug-in.
%!test
%! n0 = numtoolbox_threads ();
%! numtoolbox_threads (5);
%! clear all
%! assert (numtoolbox_threads (), 5);
%! numtoolbox_threads (nproc ());

## Threaded calls with clear all between them: every round unloads the
## plug-ins (stopping their workers) and starts them again, and each result
## is the one-thread result, bit for bit (tetragamma and digamma on their
## vector kernels, logsum over a broadcast). The count, which survives clear
## all, walks through 2 .. 16 threads.
%!test
%! numtoolbox_threads (2);
%! for round = 1:16
%!   clear all
%!   rand ("state", 7);
%!   x = [0.5 + 49.5 * rand(1, 150000), -50 * rand(1, 150000)];
%!   s = x(1:300:end);  # 1000 values: logsum (s, s') broadcasts to 10^6
%!   k = numtoolbox_threads ();
%!   numtoolbox_threads (1);
%!   y1 = {tetragamma(x), digamma(x), logsum(s, s')};
%!   numtoolbox_threads (k);
%!   y = {tetragamma(x), digamma(x), logsum(s, s')};
%!   for j = 1:numel (y)
%!     assert (typecast (y{j}(:), "uint64"), typecast (y1{j}(:), "uint64"));
%!   endfor
%!   numtoolbox_threads (2 + mod (k - 1, 15));
%! endfor
%! numtoolbox_threads (nproc ());

