## Octave tests of the genstate command: each form, each message, and the
## seed left as it was by every refused call. Octave cannot draw from the
## generator, so the seed is observed through what genstate returns.

## The result is a real 3x1 double column, with no argument too.
%!test
%! s = genstate ();
%! assert (size (s), [3 1]);
%! assert (class (s), "double");
%! assert (isreal (s) && ! issparse (s));

## A scalar 0 or -0 restores the default seed (1, 2, 3).
%!test
%! genstate ([7 8 9]);
%! assert (genstate (0), [1; 2; 3]);
%! genstate ([7 8 9]);
%! assert (genstate (-0), [1; 2; 3]);
%! assert (genstate (), [1; 2; 3]);

## Three numbers of any shape become the seed, each truncated toward zero;
## the seed stays in force for the calls that follow.
%!test
%! assert (genstate ([1.9 -1.9 3]), [1; -1; 3]);
%! assert (genstate (), [1; -1; 3]);
%! assert (genstate ([0 0 0]), [0; 0; 0]);
%! assert (genstate (), [0; 0; 0]);
%!assert (genstate ([1.9; -1.9; 3]), [1; -1; 3])
%!assert (genstate (reshape ([1.9 -1.9 3], [1 1 3])), [1; -1; 3])
%!assert (genstate ([0.999 -0.999 realmin]), [0; 0; 0])

## A complex argument passes its real parts; its imaginary parts are not read.
%!assert (genstate (complex ([4.5 -7 8], [1 NaN -2])), [4; -7; 8])
%!assert (genstate (complex (0, 5)), [1; 2; 3])

## The whole signed 32-bit range round-trips exactly; NaN gives 0 and values
## beyond the range, infinities too, give the nearest bound.
%!assert (genstate ([-2^31, 2^31-1, -1]), [-2^31; 2^31-1; -1])
%!assert (genstate ([-2^31-0.75, 2^31-0.25, -2^31+0.5]), [-2^31; 2^31-1; -2^31+1])
%!assert (genstate ([NaN 2 -NaN]), [0; 2; 0])
%!assert (genstate ([2^31 -2^31-1 1e300]), [2^31-1; -2^31; 2^31-1])
%!assert (genstate ([-Inf Inf -1e300]), [-2^31; 2^31-1; -2^31])

## A saved seed restores it: the result of genstate is a valid argument.
%!test
%! genstate ([11 -22 33]);
%! saved = genstate ();
%! genstate ([1 2 4]);
%! assert (genstate (saved), [11; -22; 33]);
%! assert (genstate (), saved);

## With no result requested the seed still reaches ans.
%!test
%! genstate ([4 5 6]);
%! assert (ans, [4; 5; 6]);
%! genstate;
%! assert (ans, [4; 5; 6]);

## Every refused call gives its message and leaves the seed as it was.
%!function check_refused (reason, call, message)
%!  before = genstate ([-5 6 -7]);
%!  refused = false;
%!  try
%!    call ();
%!  catch err
%!    refused = true;
%!    assert (! isempty (strfind (err.message, message)),
%!            "%s: message '%s'", reason, err.message);
%!  end_try_catch
%!  assert (refused, "%s: accepted", reason);
%!  assert (genstate (), before, reason);
%!endfunction
%!test
%! usage = "Usage: seed = genstate; (or) genstate(new_seed);";
%! sparse_msg = "Cannot handle sparse matrices.  Sorry.";
%! class_msg = "Input argument 1 must be of type double.";
%! form = "seed must be 0 or a vector of 3 numbers.";
%! cases = {
%!   "two arguments, the first valid", @() genstate ([1 2 3], 1), usage
%!   "two results", @() nthargout (1:2, @genstate), usage
%!   "two results, a valid argument", @() nthargout (1:2, @genstate, [1 2 3]), usage
%!   "sparse scalar 0", @() genstate (sparse (0)), sparse_msg
%!   "sparse of three elements", @() genstate (sparse ([1 2 3])), sparse_msg
%!   "sparse logical: sparse before class", @() genstate (sparse ([true true true])), sparse_msg
%!   "int32", @() genstate (int32 ([1 2 3])), class_msg
%!   "single", @() genstate (single ([1 2 3])), class_msg
%!   "int8 zero", @() genstate (int8 (0)), class_msg
%!   "logical", @() genstate ([true false true]), class_msg
%!   "char", @() genstate ("abc"), class_msg
%!   "cell", @() genstate ({1, 2, 3}), class_msg
%!   "struct", @() genstate (struct ("a", 1)), class_msg
%!   "function handle", @() genstate (@sin), class_msg
%!   "scalar 5", @() genstate (5), form
%!   "scalar NaN", @() genstate (NaN), form
%!   "scalar 0.5, whose truncation would be 0", @() genstate (0.5), form
%!   "empty", @() genstate ([]), form
%!   "empty 0x3", @() genstate (zeros (0, 3)), form
%!   "two elements", @() genstate ([0 0]), form
%!   "four elements", @() genstate ([1 2 3 4]), form
%!   "3x3", @() genstate (ones (3)), form
%! };
%! for k = 1:rows (cases)
%!   check_refused (cases{k, :});
%! endfor

## The messages carry the command's name.
%!error <genstate: Usage: seed = genstate; \(or\) genstate\(new_seed\);> genstate (1, 2)
%!error <genstate: seed must be 0 or a vector of 3 numbers\.> genstate (5)
