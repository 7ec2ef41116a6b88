## Octave tests of numtoolbox_threads, the threads and the vector kernels:
## the same bits on every thread count and on both paths. (The count through
## clear all, and threaded calls with clear all between them, are in
## threads_unload_test.m: clear all inside `pkg test` would clear the
## caller's functions too.)

## numtoolbox_threads reads and sets the count; a refusal changes nothing.
%!test
%! n0 = numtoolbox_threads ();
%! assert (n0 >= 1 && n0 <= 256 && n0 == fix (n0));
%! assert (numtoolbox_threads (3), 3);
%! assert (numtoolbox_threads (), 3);
%! try
%!   numtoolbox_threads (0);
%! catch
%! end_try_catch
%! assert (numtoolbox_threads (), 3);
%! numtoolbox_threads (n0);
%!error <Usage: count = numtoolbox_threads or numtoolbox_threads\(count\)> numtoolbox_threads (1, 2)
%!error <Usage: count = numtoolbox_threads or numtoolbox_threads\(count\)> [a, b] = numtoolbox_threads ()
%!error <Input argument 1 must be of type double.> numtoolbox_threads (int32 (2))
%!error <Input argument 1 must be of type double.> numtoolbox_threads ("4")
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads (0)
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads (257)
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads (2.5)
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads (NaN)
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads (Inf)
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads ([2 3])
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads ([])
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads (2+1i)
%!error <The number of threads must be a whole number from 1 to 256.> numtoolbox_threads (sparse (2))

## The same bits on every thread count, within one load of the plug-in.
%!test
%! rand ("state", 7);
%! x = [0.5 + 49.5 * rand(1, 150000), -50 * rand(1, 150000)];
%! n0 = numtoolbox_threads ();
%! numtoolbox_threads (1);
%! y1 = tetragamma (x);
%! for k = [2 3 8 15 64]
%!   numtoolbox_threads (k);
%!   assert (typecast (tetragamma (x), "uint64"), typecast (y1, "uint64"));
%! endfor
%! numtoolbox_threads (n0);

## lnpochhammer on runs of a few x values (its tables carry history within
## a run): every thread count gives the one-thread bits, and leaves the
## table the next call reads as one thread leaves it.
%!test
%! rand ("state", 11);
%! few = [0.5, 3.663705424886265, 12.75, 0.1];
%! runs = few(randi (4, 1, 6000));
%! x = [repelem(runs, randi (40, 1, 6000)), repmat(3.663705424886265, 1, 20000)];
%! n = randi (200, size (x));
%! n(end - 19999) = 64;
%! n(end - 19998:end) = randi (64, 1, 19999);
%! n(rand (size (n)) < 0.05) = 0;
%! n0 = numtoolbox_threads ();
%! got = {};
%! for k = [1 2 7 nproc()]
%!   numtoolbox_threads (k);
%!   [~, ~, ~] = lnpochhammer (NaN, 1);  # all three tables started again
%!   [p, dp, d2p] = lnpochhammer (x, n);
%!   [q, dq, d2q] = lnpochhammer (x(end), 66);
%!   got{end + 1} = typecast ([p(:); dp(:); d2p(:); q; dq; d2q], "uint64");
%! endfor
%! numtoolbox_threads (n0);
%! for k = 2:numel (got)
%!   assert (got{k}, got{1});
%! endfor

## Both paths give the same bits: the vector kernels (where the processor
## has them) and the scalar loop, forced with NUMTOOLBOX_KERNELS=scalar and
## a reload, on the branch boundaries and random bit patterns of both signs.
%!test
%! edges = [1e-6 1e-4 (1:13) 8 12];
%! edges = [edges, edges * (1 + eps), edges * (1 - eps / 2)];
%! edges = [edges, -edges, 0, -0, NaN, Inf, -Inf, realmin, realmax, 2^52];
%! rand ("state", 3);
%! bits = typecast (uint32 (floor (rand (1, 400000) * 2^32)), "double");
%! x = [edges, bits, 30 * rand(1, 100000), -30 * rand(1, 100000)];
%! unsetenv ("NUMTOOLBOX_KERNELS");
%! clear tetragamma
%! numtoolbox_threads (nproc ());
%! y_vector = tetragamma (x);
%! setenv ("NUMTOOLBOX_KERNELS", "scalar");
%! clear tetragamma
%! numtoolbox_threads (1);
%! y_scalar = tetragamma (x);
%! unsetenv ("NUMTOOLBOX_KERNELS");
%! clear tetragamma
%! numtoolbox_threads (nproc ());
%! assert (typecast (y_vector, "uint64"), typecast (y_scalar, "uint64"));
