## Octave tests of the digamma command: values, shapes, sparse input and every
## message. That its values are the accurate polygamma (0, x)'s bit for bit is
## shown by scripts/test.sh, which compares them with our host's build.

## Reference values at 50 digits (scripts/maintainer/reference.py); tolerance the
## accurate polygamma's documented bound, 4 eps relative, kept at the double
## nearest digamma's zero.
%!assert (digamma ([0.5 1 2 100]), [-1.9635100260214235, -0.5772156649015329, 0.42278433509846713, 4.600161852738087], -4 * eps)
%!assert (digamma (1.4616321449683622), -9.241265521729427e-17, -4 * eps)
%!assert (digamma ([0.5 1 2 100 1.4616321449683622]), polygamma (0, [0.5 1 2 100 1.4616321449683622]))

## Special values and poles: at 0 the limit from the side the sign of zero
## names, NaN at the negative whole numbers, where no side is named.
%!assert (digamma ([NaN -Inf Inf 0 -0 -1 -2^53]), [NaN NaN Inf -Inf Inf NaN NaN])

## The result has the argument's shape, empty and N-d included.
%!test
%! x = reshape (linspace (-3.3, 20, 24), [2 3 4]);
%! y = digamma (x);
%! assert (size (y), [2 3 4]);
%! assert (class (y), "double");
%! assert (isreal (y));
%! assert (y(7), digamma (x(7)));
%!assert (size (digamma (zeros (0, 3))), [0 3])
%!assert (size (digamma (zeros (3, 0, 2))), [3 0 2])
%!assert (size (digamma (ones (2, 1, 1, 3))), [2 1 1 3])

## Sparse input with every element stored gives a sparse result storing
## every element; anything else is refused.
%!test
%! s = sparse ([1.5 -2.5; 4 9]);
%! y = digamma (s);
%! assert (issparse (y) && nzmax (y) == 4);
%! assert (full (y), digamma (full (s)));
%!test
%! y = digamma (sparse (0, 5));
%! assert (issparse (y) && isequal (size (y), [0 5]));

## With no result requested the value still reaches ans.
%!test
%! digamma (1);
%! assert (ans, digamma (1));

## Every refusal, in the order of the tests.
%!error <Usage: y = digamma\(x\)> digamma ()
%!error <Usage: y = digamma\(x\)> digamma (1, 2)
%!error <Usage: y = digamma\(x\)> [a, b] = digamma (1)
%!error <Usage: y = digamma\(x\)> [a, b] = digamma (int8 (1))
%!error <Input argument 1 must be of type double or single.> digamma (int8 ([1 2 3]))
%!error <Input argument 1 must be of type double or single.> digamma (true)
%!error <Input argument 1 must be of type double or single.> digamma ("abc")
%!error <Input argument 1 must be of type double or single.> digamma ({1})
%!error <Input argument 1 must be of type double or single.> digamma (struct ("a", 1))
%!error <Input argument 1 must be of type double or single.> digamma (@sin)
%!error <Input argument 1 must be of type double or single.> digamma (sparse (true (2)))
%!error <Input argument 1 must be real.> digamma ([1+2i 3])
%!error <Input argument 1 must be real.> digamma (complex (1, 0))
%!error <Input argument 1 must be real.> digamma (sparse ([1+1i 2; 3 4]))
%!error <Input argument 1 must be dense or sparse with every element stored.> digamma (sparse ([1 0; 2 3]))
%!error <Input argument 1 must be dense or sparse with every element stored.> digamma (sparse (0))
