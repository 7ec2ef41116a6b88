## Octave tests of the ismember_sorted command: the answers of ismember on
## sorted input (NaN, signed zeros and infinities included), the lowest
## place of each member in s, a's shape, the same answers on any number of
## threads, and every refusal, the order tests among them.

%!assert (exist ("ismember_sorted"), 3)

%!assert (ismember_sorted ([1 2 2 5], [2 3 5]), logical ([0 1 1 1]))
%!assert (ismember_sorted ([1 7 9], [2 3]), false (1, 3))
%!assert (ismember_sorted ([1 3 5 7], [1 1 5 5 9]), logical ([1 0 1 0]))
%!assert (ismember_sorted ([1 2], []), false (1, 2))
%!assert (ismember_sorted (zeros (0, 3), [1 2]), false (0, 3))

## Sorted arrays with repeats, NaNs, -0 and +0 and infinities: the same
## answer as ismember, in particular NaN is a member of nothing.
%!test
%! pool = [-Inf -3 -1 -0 0 0.5 1 2 1e300 Inf NaN];
%! for trial = 1:200
%!   a = sort (pool(randi (numel (pool), 1, randi ([0 12]))));
%!   s = sort (pool(randi (numel (pool), randi ([0 12]), 1)));
%!   assert (isequal (ismember_sorted (a, s), ismember (a, s)),
%!           sprintf ("a = %s, s = %s", mat2str (a), mat2str (s)));
%! endfor

## loc: the lowest place in s of each member, 0 for the rest. Octave's own
## ismember gives the highest place where s repeats a value, so the places
## are checked against the first place found by find.
%!test
%! pool = [-Inf -3 -1 -0 0 0.5 1 2 1e300 Inf NaN];
%! for trial = 1:200
%!   a = sort (pool(randi (numel (pool), 1, randi ([0 12]))));
%!   s = sort (pool(randi (numel (pool), randi ([0 12]), 1)));
%!   [tf, loc] = ismember_sorted (a, s);
%!   assert (isequal (tf, ismember (a, s)));
%!   expected = zeros (size (a));
%!   for i = 1:numel (a)
%!     first = find (s == a(i), 1);
%!     if (! isempty (first))
%!       expected(i) = first;
%!     endif
%!   endfor
%!   assert (isequal (loc, expected), sprintf ("a = %s, s = %s", mat2str (a), mat2str (s)));
%!   assert (isa (loc, "double") && isequal (size (loc), size (a)));
%! endfor
%!assert (nthargout (2, @ismember_sorted, [1 5 5 7], [1 1 5 5 5 9]), [1 3 3 0])

## Large arrays in each walk (like lengths, s far longer, a far longer): the
## answers of ismember, the same on one thread and on every processor.
%!test
%! saved = numtoolbox_threads ();
%! unwind_protect
%!   for sizes = [3e5 2e5; 3e3 3e5; 3e5 3e3]'
%!     a = sort (floor (4e5 * rand (1, sizes(1))));
%!     s = sort (floor (4e5 * rand (1, sizes(2))));
%!     numtoolbox_threads (1);
%!     [tf1, loc1] = ismember_sorted (a, s);
%!     numtoolbox_threads (saved);
%!     [tf, loc] = ismember_sorted (a, s);
%!     assert (isequal (tf, tf1, ismember (a, s)));
%!     assert (isequal (loc, loc1));
%!     assert (all (s(loc(tf)) == a(tf)) && all (loc(tf) == 1 | s(max (loc(tf) - 1, 1)) < a(tf)));
%!   endfor
%! unwind_protect_cleanup
%!   numtoolbox_threads (saved);
%! end_unwind_protect

## A result of many elements is an array Octave makes (false) and the
## command writes in place: it shares nothing with another value, and a later
## call leaves an earlier result as it was.
%!test
%! a = 1:5e4;
%! before = false (1, 5e4);
%! tf = ismember_sorted (a, 2:2:1e5);
%! copy = tf;
%! later = ismember_sorted (a, 1:2:1e5);
%! assert (! any (before));
%! assert (isequal (tf, copy, mod (a, 2) == 0));
%! assert (isequal (later, ! tf));

## A builtin.m of the user's on the path never runs inside the command: the
## result is made by the plug-in, not asked of the interpreter, where the
## name would resolve to the user's function.
%!test
%! dir = tempname ();
%! mkdir (dir);
%! fid = fopen (fullfile (dir, "builtin.m"), "w");
%! fputs (fid, ["function y = builtin (varargin)\n  global user_builtin_calls\n" ...
%!              "  user_builtin_calls += 1;\n  y = true (1, 3);\nendfunction\n"]);
%! fclose (fid);
%! state = warning ("off", "Octave:shadowed-function");
%! addpath (dir);
%! global user_builtin_calls
%! user_builtin_calls = 0;
%! unwind_protect
%!   a = 1:5e4;
%!   [tf, loc] = ismember_sorted (a, 2:2:1e5);
%!   assert (isequal (tf, mod (a, 2) == 0));
%!   assert (user_builtin_calls, 0);
%! unwind_protect_cleanup
%!   rmpath (dir);
%!   warning (state);
%!   delete (fullfile (dir, "builtin.m"));
%!   rmdir (dir);
%! end_unwind_protect

## The result has a's shape, whatever s's shape.
%!test
%! a = reshape (0:11, [2 3 2]);
%! tf = ismember_sorted (a, reshape ([1 3 4 11], [1 1 4]));
%! assert (size (tf), [2 3 2]);
%! assert (find (tf)', [2 4 5 12]);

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
%! usage = "Usage: [tf, loc] = ismember_sorted(a, s)";
%! a_order = "Input argument 1 must be sorted in non-decreasing order, NaNs last.";
%! s_order = "Input argument 2 must be sorted in non-decreasing order, NaNs last.";
%! cases = {
%!   "one argument", @() ismember_sorted (1), usage
%!   "three arguments", @() ismember_sorted (1, 1, 1), usage
%!   "three results", @() nthargout (1:3, @ismember_sorted, 1, 1), usage
%!   "int8 a", @() ismember_sorted (int8 (1), 1), "Input argument 1 must be of type double."
%!   "logical s", @() ismember_sorted (1, true), "Input argument 2 must be of type double."
%!   "complex a", @() ismember_sorted (1i, 1), "Input argument 1 must be real."
%!   "complex s", @() ismember_sorted (1, [1 2i]), "Input argument 2 must be real."
%!   "sparse a", @() ismember_sorted (sparse (1), 1), "Input argument 1 must not be sparse."
%!   "sparse s", @() ismember_sorted (1, sparse (1)), "Input argument 2 must not be sparse."
%!   "s's kind before a's order", @() ismember_sorted ([2 1], 1i), "Input argument 2 must be real."
%!   "a descending", @() ismember_sorted ([2 1], 1), a_order
%!   "a: NaN first", @() ismember_sorted ([NaN 1], 1), a_order
%!   "a: a number after NaN", @() ismember_sorted ([1 NaN 2], 1), a_order
%!   "s unsorted", @() ismember_sorted (1, [1; 3; 2]), s_order
%!   "s: a number after NaN", @() ismember_sorted (1, [1 NaN 2]), s_order
%! };
%! for k = 1:rows (cases)
%!   check_refused (cases{k, :});
%! endfor
