## Octave tests of every command against every class of argument, empty
## arrays of several shapes, too many arguments and too many results: each
## call ends in a result or in one of the command's own messages, and the
## session goes on to answer a plain call correctly afterwards.

## What a call gives: "" when it returned, else its message.
%!function msg = outcome (cmd, nout, args)
%!  msg = "";
%!  try
%!    if (nout == 0)
%!      feval (cmd, args{:});
%!    else
%!      out = cell (1, nout);
%!      [out{:}] = feval (cmd, args{:});
%!    endif
%!  catch err
%!    msg = err.message;
%!  end_try_catch
%!endfunction

## The command's fixed messages, as Octave shows them: "NAME: message".
%!function m = messages (cmd)
%!  switch (cmd)
%!    case "tetragamma"
%!      m = {"Usage: x = tetragamma(n)", "Input argument 1 must be of type double.", ...
%!           "Cannot handle sparse n."};
%!    case "genstate"
%!      m = {"Usage: seed = genstate; (or) genstate(new_seed);", ...
%!           "Cannot handle sparse matrices.  Sorry.", ...
%!           "Input argument 1 must be of type double.", ...
%!           "seed must be 0 or a vector of 3 numbers."};
%!    case "fillsparse"
%!      m = {"Usage: s = fillsparse(s,v) where numel(v) == nnz(s)", ...
%!           "Too many output arguments.", "Input argument 1 must be sparse.", ...
%!           "Input argument 1 must be of type double.", ...
%!           "Input argument 2 must not be sparse.", ...
%!           "Input argument 2 must be of type double.", "numel(v) != nnz(s)"};
%!    case "logsumexp"
%!      m = {"Usage: y = logsumexp(x) or y = logsumexp(x, dim)", ...
%!           "Input argument 1 must be of type double.", "Input argument 1 must be real.", ...
%!           "Input argument 1 must not be sparse.", ...
%!           "Input argument 2 must be of type double.", "Input argument 2 must be real.", ...
%!           "Input argument 2 must not be sparse.", "Input argument 2 must be a scalar.", ...
%!           "Input argument 2 must be a positive whole number."};
%!    case "ismember_sorted"
%!      m = {"Usage: tf = ismember_sorted(a, s)"};
%!      for k = 1:2
%!        m = [m, arrayfun(@(f) sprintf (f{1}, k), ...
%!                         {"Input argument %d must be of type double.", ...
%!                          "Input argument %d must be real.", ...
%!                          "Input argument %d must not be sparse.", ...
%!                          "Input argument %d must be sorted in non-decreasing order, NaNs last."}, ...
%!                         "uniformoutput", false)];
%!      endfor
%!    case "genrand"
%!      m = {"Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])", ...
%!           "Input argument 1 must be a scalar or a vector.", ...
%!           "The requested array is too large."};
%!      for k = 1:4
%!        m = [m, arrayfun(@(f) sprintf (f{1}, k), ...
%!                         {"Input argument %d must be of type double.", ...
%!                          "Input argument %d must be real.", ...
%!                          "Input argument %d must be dense or sparse with every element stored.", ...
%!                          "Input argument %d must be a scalar.", ...
%!                          "Input argument %d must hold sizes: whole numbers from 0."}, ...
%!                         "uniformoutput", false)];
%!      endfor
%!  endswitch
%!  m = cellfun (@(s) [cmd ": " s], m, "uniformoutput", false);
%!endfunction

## Runs each argument list with `nout` results requested; every call must
## return or end with one of the command's messages. Returns the outcomes.
%!function got = run_all (cmd, nout, lists)
%!  known = messages (cmd);
%!  got = cell (size (lists));
%!  for k = 1:numel (lists)
%!    got{k} = outcome (cmd, nout, lists{k});
%!    if (! isempty (got{k}) && ! any (strcmp (got{k}, known)))
%!      error ("%s with argument list %d and %d results: unexpected message \"%s\"", ...
%!             cmd, k, nout, got{k});
%!    endif
%!  endfor
%!endfunction

## One argument of every class and several empty shapes.
%!function v = every_class ()
%!  v = {1, [0.5 2; 3 4], 1+2i, [1 2 3], [1; 2; 3], 0, -0, NaN, Inf, ...
%!       single(1), single([1 2 3]), int8(1), uint8([1 2 3]), int16(-1), uint16(1), ...
%!       int32([1 2 3]), uint32(0), int64(1), uint64([1 2 3]), ...
%!       true, [true false true], "abc", "", ...
%!       {}, {1, 2, 3}, {sparse(1)}, struct(), struct("a", 1), struct("a", {1, 2, 3}), ...
%!       @sin, @(x) x + 1, ...
%!       [], zeros(0, 3), zeros(3, 0), zeros(1, 0, 2), zeros(3, 0, 0, 2), single([]), int8([]), ...
%!       sparse([1 2; 3 4]), sparse([1 0; 0 2]), sparse(0), sparse(2, 3), sparse(0, 5), ...
%!       sparse([1+1i 2; 3 4i]), sparse([true false; true true]), sparse(logical([])), ...
%!       zeros(2, 3, 4), complex(zeros(0, 2))};
%!endfunction

## Lists of `n` arguments: every class alone for n = 1; for n >= 2 every
## pair of them, or with `step` > 1 every step-th pair, followed by n - 2 ones.
%!function lists = argument_lists (n, step = 1)
%!  v = every_class ();
%!  if (n == 0)
%!    lists = {{}};
%!  elseif (n == 1)
%!    lists = cellfun (@(a) {a}, v, "uniformoutput", false);
%!  else
%!    [i, j] = ndgrid (1:numel (v));
%!    pick = 1:step:numel (i);
%!    lists = arrayfun (@(k) [v(i(k)), v(j(k)), repmat({1}, 1, n - 2)], pick, ...
%!                      "uniformoutput", false);
%!  endif
%!endfunction

## Every command with 0 to 4 arguments and 0 to 3 results requested.
%!test
%! for cmd = {"tetragamma", "genstate", "fillsparse", "logsumexp", "ismember_sorted", "genrand"}
%!   for nargs = 0:4
%!     lists = argument_lists (nargs, 23);
%!     for nout = 0:3
%!       run_all (cmd{1}, nout, lists);
%!     endfor
%!   endfor
%! endfor
%! ## The session goes on, and the commands still answer.
%! assert (tetragamma (1), -2.4041138063191885, 1e-12);
%! assert (size (genstate ()), [3 1]);
%! assert (full (fillsparse (sparse ([1 0 2; 0 3 0]), [10 20 30])), [10 0 30; 0 20 0]);
%! assert (logsumexp ([0 0]), log (2), eps);
%! assert (ismember_sorted ([1 2 3], [2 3]), logical ([0 1 1]));
%! assert (size (genrand (2, 3)), [2 3]);

## The outcomes that matter, by class: tetragamma and genstate take doubles
## only, fillsparse a sparse double and a dense double.
%!test
%! v = every_class ();
%! lists = argument_lists (1);
%! got = run_all ("tetragamma", 1, lists);
%! for k = 1:numel (v)
%!   if (! isa (v{k}, "double"))
%!     assert (got{k}, "tetragamma: Input argument 1 must be of type double.");
%!   elseif (issparse (v{k}) && nnz (v{k}) != numel (v{k}))
%!     assert (got{k}, "tetragamma: Cannot handle sparse n.");
%!   else
%!     assert (got{k}, "");
%!   endif
%! endfor
%!test
%! seed = genstate ();
%! v = every_class ();
%! got = run_all ("genstate", 1, argument_lists (1));
%! genstate (seed);
%! for k = 1:numel (v)
%!   if (issparse (v{k}))
%!     assert (got{k}, "genstate: Cannot handle sparse matrices.  Sorry.");
%!   elseif (! isa (v{k}, "double"))
%!     assert (got{k}, "genstate: Input argument 1 must be of type double.");
%!   endif
%! endfor
%!test
%! ## Every value after each sparse s; a fifth of the other pairs.
%! lists = argument_lists (2);
%! lists = lists(cellfun (@(l) issparse (l{1}), lists) | mod (1:numel (lists), 5) == 0);
%! for nout = 0:1
%!   got = run_all ("fillsparse", nout, lists);
%!   for k = 1:numel (lists)
%!     [s, x] = deal (lists{k}{:});
%!     ok = issparse (s) && isa (s, "double") && ! issparse (x) && isa (x, "double") ...
%!          && numel (x) == nnz (s);
%!     assert (isempty (got{k}), ok);
%!   endfor
%! endfor

## A refused call leaves the seed as it was.
%!test
%! before = genstate ([7 8 9]);
%! lists = argument_lists (1);
%! sets = cellfun (@(l) isa (l{1}, "double") && ! issparse (l{1}) ...
%!                      && (numel (l{1}) == 3 || isequal (l{1}, 0)), lists);
%! run_all ("genstate", 1, lists(! sets));
%! run_all ("genstate", 1, argument_lists (2, 7));
%! run_all ("genstate", 2, {{}, {0}, {[1 2 3]}});
%! assert (genstate (), before);
