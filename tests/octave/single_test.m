## Octave tests of the commands on single arguments: a single argument, or a
## single among doubles, gives a single result whose every element is the
## double command's value at the same (exactly converted) arguments rounded
## once to single; the same bits on any number of threads; genrand's single
## draws. The values' accuracy against 50-digit references is tested through
## our host (tests/unit/single_command_test.cpp, tests/reference/single.inc).

## Arguments off the poles: negative and positive, small and large.
%!function x = arguments_of (n)
%!  x = single (-20.3 + 70 * (0:n-1) / n);
%!endfunction

## Each command on single, mixed and double arguments.
%!test
%! x = arguments_of (5000);
%! xd = double (x);
%! calls = {
%!   "digamma", @(a) digamma (a), {x}
%!   "trigamma", @(a) trigamma (a), {x}
%!   "invdigamma", @(a) invdigamma (a), {x}
%!   "polygamma", @(k, a) polygamma (k, a), {single(2), x}
%!   "logsum", @(a, b) logsum (a, b), {x, single(3.5)}
%!   "mvgammaln", @(a, d) mvgammaln (a, d), {abs(x) + 2, single(2)}
%!   "lnpochhammer", @(a, n) lnpochhammer (a, n), {abs(x), single(7)}
%!   "logsumexp", @(a) logsumexp (a), {reshape(x, 50, 100)}
%! };
%! for c = calls.'
%!   [name, f, args] = deal (c{:});
%!   doubles = cellfun (@double, args, "UniformOutput", false);
%!   expected = single (f (doubles{:}));
%!   y = f (args{:});
%!   assert (isa (y, "single"), name);
%!   assert (isequal (typecast (y(:), "uint32"), typecast (expected(:), "uint32")), name);
%!   assert (isequal (size (y), size (expected)), name);
%!   ## Mixed: each argument single in turn, the others double.
%!   for k = 1:numel (args)
%!     mixed = doubles;
%!     mixed{k} = args{k};
%!     ym = f (mixed{:});
%!     assert (isa (ym, "single"), name);
%!     assert (isequal (typecast (ym(:), "uint32"), typecast (expected(:), "uint32")), name);
%!   endfor
%! endfor

## lnpochhammer's three results are each single.
%!test
%! [p, dp, d2p] = lnpochhammer (single ([1.5 2.5]), 3);
%! [q, dq, d2q] = lnpochhammer ([1.5 2.5], 3);
%! assert ({class(p), class(dp), class(d2p)}, {"single", "single", "single"});
%! assert ([p; dp; d2p], single ([q; dq; d2q]));

## A sparse double with a single: a full single result (Octave has no sparse
## single).
%!test
%! y = logsum (sparse ([1 2; 3 4]), single (1));
%! assert (class (y), "single");
%! assert (! issparse (y));
%! assert (y, single (logsum ([1 2; 3 4], 1)));

## Shapes: empty and N-d single arrays.
%!assert (size (digamma (single (zeros (0, 3)))), [0 3])
%!assert (class (digamma (single (zeros (0, 3)))), "single")
%!assert (size (trigamma (single (ones (2, 1, 1, 3)))), [2 1 1 3])
%!assert (logsumexp (single ([])), single (-Inf))

## The same bits on every number of threads.
%!test
%! x = arguments_of (200000);
%! before = numtoolbox_threads ();
%! unwind_protect
%!   numtoolbox_threads (1);
%!   one = {digamma(x), trigamma(x), polygamma(3, x), logsum(x, 1)};
%!   for t = [2 4 8]
%!     numtoolbox_threads (t);
%!     many = {digamma(x), trigamma(x), polygamma(3, x), logsum(x, 1)};
%!     for k = 1:numel (one)
%!       assert (isequal (typecast (one{k}, "uint32"), typecast (many{k}, "uint32")));
%!     endfor
%!   endfor
%! unwind_protect_cleanup
%!   numtoolbox_threads (before);
%! end_unwind_protect

## genrand's single draws: one double draw each, taken to its top 23 bits,
## (2j + 1) 2^-24: odd multiples of 2^-24, inside (0, 1), within 2^-24 of
## the double draws of the same seed.
%!test
%! genstate ([3 1 4]);
%! s = genrand (300, 700, "single");
%! genstate ([3 1 4]);
%! d = genrand (300, 700);
%! assert (class (s), "single");
%! assert (size (s), [300 700]);
%! assert (all (s(:) > 0 & s(:) < 1));
%! twice = double (s) * 2^24;
%! assert (all (mod (twice(:), 2) == 1));
%! assert (max (abs (double (s(:)) - d(:))) <= 2^-24);
%!assert (class (genrand ("single")), "single")
%!assert (size (genrand ([2 0 3], "single")), [2 0 3])

## genrandn and genrande in single: the double draws of the same seed,
## rounded once; exponential draws stay positive.
%!test
%! for name = {"genrandn", "genrande"}
%!   genstate ([5 6 7]);
%!   d = feval (name{1}, 300, 400);
%!   genstate ([5 6 7]);
%!   s = feval (name{1}, 300, 400, "single");
%!   assert (isa (s, "single"), name{1});
%!   assert (isequal (s, single (d)), name{1});
%! endfor
%! assert (all (s(:) > 0));
