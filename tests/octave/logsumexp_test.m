## Octave tests of the logsumexp command: the shapes sum gives, each result
## the logsumexp of its slice, values against 50-digit references (sums whose
## terms overflow or underflow exp among them), special values and refusals.

%!assert (exist ("logsumexp"), 3)

## The result has the shape of sum (x) and sum (x, dim), empties and N-d
## arrays included.
%!test
%! shapes = {[3 4], [1 5], [5 1], [1 1 4], [2 3 4], [2 3 1 2], [1 1], [0 0], ...
%!           [0 3], [3 0], [1 0], [0 1], [1 1 0], [2 0 3], [0 0 3], [2 2 2 3]};
%! for k = 1:numel (shapes)
%!   x = reshape (mod (1:prod (shapes{k}), 7) - 3, [shapes{k} 1]);
%!   assert (isequal (size (logsumexp (x)), size (sum (x))), mat2str (shapes{k}));
%!   for dim = 1:5
%!     assert (isequal (size (logsumexp (x, dim)), size (sum (x, dim))),
%!             sprintf ("%s along %d", mat2str (shapes{k}), dim));
%!   endfor
%! endfor

## An empty sum is -Inf, where sum gives 0; a dim beyond x's dimensions leaves
## every element alone.
%!assert (logsumexp ([]), -Inf)
%!assert (logsumexp (zeros (0, 3)), -Inf (1, 3))
%!assert (logsumexp (zeros (2, 0, 3), 2), -Inf (2, 1, 3))
%!assert (logsumexp (zeros (3, 0)), zeros (1, 0))
%!assert (logsumexp ([1 -2; 3 -Inf], 3), [1 -2; 3 -Inf])
%!assert (logsumexp ([1 -2; 3 -Inf], 1e300), [1 -2; 3 -Inf])

## Every element of the result is logsumexp of its slice taken as a column,
## bit for bit: the command walks the slices, it does not reorder them.
%!test
%! x = reshape ([0.5 -3 800 -Inf 2 -750 2 1e-3 -40 17.25 709 3], [2 3 2]);
%! x = cat (3, x, -x, x / 7);
%! for dim = 1:3
%!   y = logsumexp (x, dim);
%!   p = [dim, setdiff(1:3, dim)];
%!   xp = permute (x, p);
%!   for k = 1:numel (y)
%!     [i, j] = ind2sub (size (xp)(2:3), k);
%!     slice = xp(:, i, j);
%!     assert (strcmp (num2hex (y(k)), num2hex (logsumexp (slice))),
%!             sprintf ("dim %d, element %d", dim, k));
%!   endfor
%! endfor
%!assert (num2hex (logsumexp ([1 2; 3 4], 2)), num2hex (logsumexp ([1 2; 3 4].').'))

## Against the 50-digit references of scripts/maintainer/reference.py, each within the
## error bound the script computes for the method at those elements.
## The table is found beside this file's folder, which run_tests.m names;
## a run from elsewhere (pkg test) has no table and says so.
%!test
%! table = fullfile (getenv ("NUMTOOLBOX_TEST_DIR"), "..", "reference", "logsumexp.inc");
%! if (isempty (getenv ("NUMTOOLBOX_TEST_DIR")) || ! exist (table, "file"))
%!   printf ("skipped: no reference table %s\n", table);
%!   return;
%! endif
%! text = fileread (table);
%! rows = regexp (text, '\{"([^"]*)", \{([^}]*)\}, ([^,]+), ([^}]+)\},', "tokens");
%! assert (numel (rows) > 0);
%! for k = 1:numel (rows)
%!   x = str2double (strsplit (rows{k}{2}, ", "));
%!   value = str2double (rows{k}{3});
%!   bound = str2double (rows{k}{4});
%!   assert (abs (logsumexp (x) - value) <= bound, rows{k}{1});
%!   assert (abs (logsumexp (x.') - value) <= bound, rows{k}{1});
%! endfor

## Where the max-shift idiom and the plain formula fail.
%!assert (logsumexp ([1000 1000]), 1000 + log (2), eps (1000))
%!assert (logsumexp ([-1000 -1000]), -1000 + log (2), eps (1000))
%!assert (logsumexp ([0 -40]), exp (-40), eps (exp (-40)))

## Special values, column by column: all -Inf, a +Inf, a NaN, both.
%!test
%! y = logsumexp ([-Inf 1 NaN Inf; -Inf Inf 1 NaN]);
%! assert (y(1:2), [-Inf Inf]);
%! assert (isnan (y(3:4)));
%!assert (logsumexp (-0), 0)

## Every refusal, in the order the command tests.
%!function check_refused (reason, call, message)
%!  refused = false;
%!  try
%!    call ();
%!  catch err
%!    refused = true;
%!    assert (! isempty (strfind (err.message, message)),
%!            "%s: message '%s'", reason, err.message);
%!  end_try_catch
%!  assert (refused, "%s: accepted", reason);
%!endfunction
%!test
%! usage = "Usage: y = logsumexp(x) or y = logsumexp(x, dim)";
%! dim_msg = "Input argument 2 must be a positive whole number.";
%! cases = {
%!   "no argument", @() logsumexp (), usage
%!   "three arguments", @() logsumexp (1, 1, 1), usage
%!   "two results", @() nthargout (1:2, @logsumexp, 1), usage
%!   "int32", @() logsumexp (int32 (1)), "Input argument 1 must be of type double or single."
%!   "logical", @() logsumexp (true), "Input argument 1 must be of type double or single."
%!   "char", @() logsumexp ("a"), "Input argument 1 must be of type double or single."
%!   "cell", @() logsumexp ({1}), "Input argument 1 must be of type double or single."
%!   "complex", @() logsumexp ([1 2i]), "Input argument 1 must be real."
%!   "sparse", @() logsumexp (sparse ([1 2])), "Input argument 1 must not be sparse."
%!   "x before dim", @() logsumexp ([1 2i], 0), "Input argument 1 must be real."
%!   "int8 dim", @() logsumexp (1, int8 (1)), "Input argument 2 must be of type double or single."
%!   "complex dim", @() logsumexp (1, 1i), "Input argument 2 must be real."
%!   "sparse dim", @() logsumexp (1, sparse (1)), "Input argument 2 must not be sparse."
%!   "two dims", @() logsumexp (1, [1 2]), "Input argument 2 must be a scalar."
%!   "dim 0", @() logsumexp (1, 0), dim_msg
%!   "dim -1", @() logsumexp (1, -1), dim_msg
%!   "dim 1.5", @() logsumexp (1, 1.5), dim_msg
%!   "dim NaN", @() logsumexp (1, NaN), dim_msg
%!   "dim Inf", @() logsumexp (1, Inf), dim_msg
%! };
%! for k = 1:rows (cases)
%!   check_refused (cases{k, :});
%! endfor
