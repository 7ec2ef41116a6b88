## Octave tests of every command of the command table (commands/commands.txt)
## against every class of argument, empty arrays of several shapes, too many
## arguments and too many results: each call ends in a result or in one of
## the command's own messages, with the identifier the table gives it, and
## the session goes on to answer a plain call correctly afterwards.

## What a call gives: "" when it returned, else its message and identifier.
%!function [msg, id] = outcome (cmd, nout, args)
%!  msg = "";
%!  id = "";
%!  try
%!    if (nout == 0)
%!      feval (cmd, args{:});
%!    else
%!      out = cell (1, nout);
%!      [out{:}] = feval (cmd, args{:});
%!    endif
%!  catch err
%!    msg = err.message;
%!    id = err.identifier;
%!  end_try_catch
%!endfunction

## Runs each argument list with `nout` results requested; every call must
## return or end with one of the command's messages and that message's
## identifier. Returns the outcomes.
%!function got = run_all (cmd, nout, lists)
%!  [names, messages, identifiers] = command_table ();
%!  known = messages{strcmp (names, cmd)};
%!  known_ids = identifiers{strcmp (names, cmd)};
%!  got = cell (size (lists));
%!  for k = 1:numel (lists)
%!    [got{k}, id] = outcome (cmd, nout, lists{k});
%!    if (isempty (got{k}))
%!      continue;
%!    endif
%!    ## A fixed text first; the patterns of the messages that hold a size
%!    ## (a *) only when no fixed text matches, since building them costs
%!    ## far more than the call.
%!    which = find (strcmp (got{k}, known), 1);
%!    if (isempty (which))
%!      which = find (cellfun (@(m) any (m == "*") && matches_message (got{k}, m), known), 1);
%!    endif
%!    if (isempty (which))
%!      error ("%s with argument list %d and %d results: unexpected message \"%s\"", ...
%!             cmd, k, nout, got{k});
%!    elseif (! strcmp (id, known_ids{which}))
%!      error ("%s with argument list %d and %d results: \"%s\" came with identifier \"%s\", not \"%s\"", ...
%!             cmd, k, nout, got{k}, id, known_ids{which});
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

## Every command of the table with 0 to 4 arguments and 0 to 3 results
## requested.
%!test
%! threads = numtoolbox_threads ();  # numtoolbox_threads (1) and others set it
%! for cmd = command_table ()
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
%! assert (digamma (1), -0.5772156649015329, 1e-12);
%! assert (logsum (0, 0), log (2), eps);
%! assert (lnpochhammer (1, 5), log (120), 1e-14);
%! assert (polygamma (1, 1), pi ^ 2 / 6, -4 * eps);
%! assert (logsumexp ([0 0]), log (2), eps);
%! assert (ismember_sorted ([1 2 3], [2 3]), logical ([0 1 1]));
%! assert (size (genrand (2, 3)), [2 3]);
%! numtoolbox_threads (threads);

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

## The commands that share the rules for arguments of numbers (those with the
## message "Input argument 1 must be dense or sparse with every element
## stored."), called with every class in each argument position and ones
## elsewhere: the shared rules decide, argument by argument, class first,
## then complex, then a sparse argument storing only some elements. A
## one-argument element-wise command ("Usage: y = NAME(x)") must accept
## whatever the rules let through. A command that takes a class name last
## (one with a badClass refusal, `class_message`) reads a last argument of
## text as one, and only 'double' passes (and 'single', when its message
## names it). An argument whose class message is "... must be of type double
## or single." takes singles as doubles (takes_single(k) for argument k).
%!function msg = shared_rules (cmd, args, class_message, takes_single)
%!  msg = "";
%!  names = {"double"};
%!  if (ischar (class_message) && ! isempty (strfind (class_message, "'single'")))
%!    names{end+1} = "single";
%!  endif
%!  if (! isempty (class_message) && ! isempty (args) && ischar (args{end}))
%!    if (! (isrow (args{end}) && any (strcmp (args{end}, names))))
%!      msg = class_message;
%!      return;
%!    endif
%!    args(end) = [];
%!  endif
%!  for k = 1:numel (args)
%!    a = args{k};
%!    if (takes_single(k) && ! (isa (a, "double") || isa (a, "single")))
%!      msg = sprintf ("%s: Input argument %d must be of type double or single.", cmd, k);
%!    elseif (! takes_single(k) && ! isa (a, "double"))
%!      msg = sprintf ("%s: Input argument %d must be of type double.", cmd, k);
%!    elseif (iscomplex (a))
%!      msg = sprintf ("%s: Input argument %d must be real.", cmd, k);
%!    elseif (issparse (a) && nnz (a) != numel (a))
%!      msg = sprintf ("%s: Input argument %d must be dense or sparse with every element stored.", cmd, k);
%!    endif
%!    if (! isempty (msg))
%!      return;
%!    endif
%!  endfor
%!endfunction
%!test
%! [names, messages, identifiers] = command_table ();
%! v = every_class ();
%! rule = ": Input argument 1 must be dense or sparse with every element stored.";
%! shared = names(cellfun (@(n, m) any (strcmp (m, [n rule])), names, messages));
%! assert (! isempty (shared));
%! for cmd = shared
%!   nargs = 1 + any (cellfun (@(m) ! isempty (strfind (m, "Input argument 2")), ...
%!                             messages{strcmp (names, cmd{1})}));
%!   class_message = messages{strcmp (names, cmd{1})}(strcmp (identifiers{strcmp (names, cmd{1})}, ...
%!                                                     ["numtoolbox:" cmd{1} ":badClass"]));
%!   class_message = [class_message{:}];
%!   takes_single = arrayfun (@(k) any (strcmp (messages{strcmp (names, cmd{1})}, ...
%!                                              sprintf ("%s: Input argument %d must be of type double or single.", cmd{1}, k))), ...
%!                            1:nargs);
%!   for k = 1:nargs
%!     for j = 1:numel (v)
%!       args = repmat ({1}, 1, nargs);
%!       args{k} = v{j};
%!       got = outcome (cmd{1}, 1, args);
%!       expected = shared_rules (cmd{1}, args, class_message, takes_single);
%!       unary = strcmp (messages{strcmp (names, cmd{1})}{1}, ...
%!                       [cmd{1} ": Usage: y = " cmd{1} "(x)"]);
%!       if (! isempty (expected) || unary)
%!         if (! strcmp (got, expected))
%!           error ("%s, argument %d from entry %d of the class zoo: \"%s\", not \"%s\"", ...
%!                  cmd{1}, k, j, got, expected);
%!         endif
%!       endif
%!     endfor
%!   endfor
%! endfor
