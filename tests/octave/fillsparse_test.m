## Octave tests of the fillsparse command: pattern and values, stored zeros,
## complexity, empty patterns, and every message in the order of its tests.

%!assert (fillsparse (sparse ([1 0 2; 0 3 0]), [10 20 30]), sparse ([10 0 30; 0 20 0]))

## The values of v land on s's stored entries in storage order (column by
## column), whatever v's shape; find lists the stored entries in that order.
%!test
%! s = sparse ([0 1 0 1; 1 0 0 1; 1 1 0 0]);
%! [i0, j0] = find (s);
%! for v = {1:6, (1:6)', reshape(1:6, 2, 3), reshape(1:6, [1 2 3])}
%!   r = fillsparse (s, -v{1});
%!   assert (issparse (r) && isa (r, "double") && isreal (r));
%!   assert (size (r), [3 4]);
%!   [i, j, x] = find (r);
%!   assert ([i, j], [i0, j0]);
%!   assert (x, -(1:6)');
%! endfor

## The values pass bit for bit: NaN, infinities, subnormals, the sign of -0.
%!test
%! v = [NaN -Inf Inf 5e-324 -0 1e300];
%! r = fillsparse (sparse (ones (2, 3)), v);
%! [~, ~, x] = find (r);
%! assert (x', v);
%! assert (1 / x(5), -Inf);

## s's values play no part: the result is the same whatever s holds.
%!assert (fillsparse (sparse ([7 0; 0 -1e-300]), [1 2]), fillsparse (sparse ([1 0; 0 1]), [1 2]))

## A zero from v stays stored: nnz and nzmax count it.
%!test
%! r = fillsparse (sparse ([1 0 2; 0 3 0]), [10 0 30]);
%! assert (nnz (r), 3);
%! assert (nzmax (r), 3);
%! [i, j, x] = find (r);
%! assert ([i, j, x], [1 1 10; 2 2 0; 1 3 30]);
%!test
%! r = fillsparse (sparse (ones (2)), zeros (1, 4));
%! assert (nnz (r), 4);
%! assert (nzmax (r), 4);
%! assert (full (r), zeros (2));

## Room that s has beyond its stored entries is ignored.
%!test
%! s = spalloc (2, 2, 5);
%! s(2, 1) = 1;
%! assert (nzmax (s), 5);
%! r = fillsparse (s, 7);
%! assert ([nnz(r), nzmax(r)], [1 1]);
%! assert (full (r), [0 0; 7 0]);
%!error <numel\(v\) != nnz\(s\)> s = spalloc (2, 2, 5); s(2, 1) = 1; fillsparse (s, 1:5)

## The result is complex exactly when v is: v's imaginary parts, never s's.
%!test
%! r = fillsparse (sparse ([1 0 2]), [5+1i, 6-2i]);
%! assert (iscomplex (r) && issparse (r));
%! assert (r, sparse ([5+1i, 0, 6-2i]));
%!test
%! r = fillsparse (sparse ([1i 0 2-3i]), [5 6]);
%! assert (isreal (r) && issparse (r));
%! assert (r, sparse ([5 0 6]));
%!assert (fillsparse (sparse ([1i 0 2]), [3i 4]), sparse ([3i 0 4]))

## An s with no stored entries and a v with no elements, of any empty shape.
%!test
%! for v = {[], zeros(1, 0), zeros(0, 3), zeros(2, 0, 4)}
%!   r = fillsparse (sparse (2, 3), v{1});
%!   assert (issparse (r) && isa (r, "double"));
%!   assert (size (r), [2 3]);
%!   assert (nnz (r), 0);
%! endfor
%!assert (size (fillsparse (sparse (0, 0), [])), [0 0])
%!assert (size (fillsparse (sparse (4, 0), zeros (1, 0))), [4 0])
%!assert (size (fillsparse (sparse (0, 5), [])), [0 5])

## With no result requested the value still reaches ans.
%!test
%! fillsparse (sparse ([0 1]), 4);
%! assert (ans, sparse ([0 4]));

## A refused call gives no result, not even ans.
%!test
%! clear ans
%! try
%!   fillsparse (sparse ([1 0 2]), 1);
%! end_try_catch
%! assert (! exist ("ans", "var"));

## Test 1: the number of arguments, before anything else.
%!error <Usage: s = fillsparse\(s,v\) where numel\(v\) == nnz\(s\)> fillsparse ()
%!error <Usage: s = fillsparse\(s,v\) where numel\(v\) == nnz\(s\)> fillsparse (sparse (1))
%!error <Usage: s = fillsparse\(s,v\) where numel\(v\) == nnz\(s\)> fillsparse (sparse (1), 1, 1)
%!error <Usage: s = fillsparse\(s,v\) where numel\(v\) == nnz\(s\)> [a, b] = fillsparse (sparse (1), 1, 1)
%!error <Usage: s = fillsparse\(s,v\) where numel\(v\) == nnz\(s\)> fillsparse ([1 2], single (1), {})

## Test 2: more than one result, before the kinds of the arguments.
%!error <Too many output arguments\.> [a, b] = fillsparse (sparse (1), 1)
%!error <Too many output arguments\.> [a, b] = fillsparse ([1 2], single (1))

## Tests 3 and 4: s sparse, then of class double.
%!error <Input argument 1 must be sparse\.> fillsparse ([1 0; 0 1], [1 2])
%!error <Input argument 1 must be sparse\.> fillsparse ([1 0; 0 1], sparse ([1 2]))
%!error <Input argument 1 must be sparse\.> fillsparse (single ([1 0]), 1)
%!error <Input argument 1 must be sparse\.> fillsparse ([], [])
%!error <Input argument 1 must be of type double\.> fillsparse (sparse (true (2)), 1:4)
%!error <Input argument 1 must be of type double\.> fillsparse (sparse (true (2)), sparse (1:4))

## Tests 5 and 6: v not sparse, then of class double.
%!error <Input argument 2 must not be sparse\.> fillsparse (sparse ([1 0 2]), sparse ([1 2]))
%!error <Input argument 2 must not be sparse\.> fillsparse (sparse ([1 0 2]), sparse ([true true]))
%!error <Input argument 2 must not be sparse\.> fillsparse (sparse ([1 0 2]), sparse (1, 5))
%!error <Input argument 2 must be of type double\.> fillsparse (sparse ([1 0 2]), single ([1 2]))
%!error <Input argument 2 must be of type double\.> fillsparse (sparse ([1 0 2]), single (1:5))
%!error <Input argument 2 must be of type double\.> fillsparse (sparse ([1 0 2]), int64 ([1 2]))
%!error <Input argument 2 must be of type double\.> fillsparse (sparse ([1 0 2]), [true false])
%!error <Input argument 2 must be of type double\.> fillsparse (sparse ([1 0 2]), "ab")
%!error <Input argument 2 must be of type double\.> fillsparse (sparse ([1 0 2]), {1, 2})
%!error <Input argument 2 must be of type double\.> fillsparse (sparse ([1 0 2]), struct ("a", {1, 2}))

## Test 7: as many elements in v as stored entries in s, not elements of s.
%!error <numel\(v\) != nnz\(s\)> fillsparse (sparse ([1 0 2]), [1 2 3])
%!error <numel\(v\) != nnz\(s\)> fillsparse (sparse ([1 0 2]), 1)
%!error <numel\(v\) != nnz\(s\)> fillsparse (sparse ([1 0 2]), [])
%!error <numel\(v\) != nnz\(s\)> fillsparse (sparse ([1 0 2]), 1i)
%!error <numel\(v\) != nnz\(s\)> fillsparse (sparse (2, 3), 0)
