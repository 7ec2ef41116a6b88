## Octave tests over the whole command table (commands/commands.txt): every
## command is our plug-in, not a function of Octave's that it would shadow
## or be shadowed by, and its help file lies next to it.

%!test
%! for name = command_table ()
%!   if (exist (name{1}) != 3)
%!     error ("%s: exist gives %d, not 3 (our plug-in)", name{1}, exist (name{1}));
%!   endif
%!   [~, file, ext] = fileparts (which (name{1}));
%!   assert ([file ext], [name{1} "." mexext()]);
%!   help_text = evalc (["help " name{1}]);
%!   assert (! isempty (strfind (help_text, "See also")), ["help " name{1} " has no See also"]);
%! endfor

## Each help file lists exactly the identifiers its command's refusals carry,
## as the table gives them.
%!test
%! [names, ~, identifiers] = command_table ();
%! for k = 1:numel (names)
%!   text = evalc (["help " names{k}]);
%!   listed = unique (regexp (text, ['numtoolbox:' names{k} ':[A-Za-z0-9]+'], "match"));
%!   assert (listed, unique (identifiers{k}), ["the identifiers in help " names{k}]);
%! endfor

## lookfor finds each command by the words its users search for. It matches
## the first sentence of the help text alone, lowered, so the H1 lines must
## carry these words, and within their first 80 characters: a folder without
## a help cache is searched by the whole sentence, but an installed package by
## its cache, which keeps 80 (get_first_help_sentence's default). Each word is
## looked for in that part of each H1 line, as lookfor does; lookfor itself
## runs once (it reads the whole path, which takes long under memcheck).
%!test
%! cases = {
%!   "gamma",        {"digamma", "trigamma", "tetragamma", "polygamma", "lnpochhammer", "mvgammaln"}, "the family's name"
%!   "digamma",      {"digamma", "trigamma", "tetragamma", "polygamma"}, "its derivatives by their parent"
%!   "polygamma",    {"digamma", "trigamma", "tetragamma", "polygamma"}, "the fast forms as orders of polygamma"
%!   "psi",          {"digamma", "trigamma", "tetragamma", "polygamma"}, "the usual symbol, Octave's name"
%!   "derivative",   {"digamma", "trigamma", "tetragamma", "polygamma"}, "what they are"
%!   "log",          {"digamma", "lnpochhammer", "logsum", "logsumexp", "mvgammaln"}, "log-domain work"
%!   "exponential",  {"logsum", "logsumexp"}, "log of a sum of exponentials"
%!   "pochhammer",   {"lnpochhammer"}, "the symbol's name"
%!   "factorial",    {"lnpochhammer"}, "rising factorial"
%!   "multivariate", {"mvgammaln"}, "multivariate gamma"
%!   "wishart",      {"mvgammaln"}, "the family it normalises"
%!   "random",       {"genrand", "genstate"}, "random numbers and their generator's seed"
%!   "uniform",      {"genrand"}, "the distribution drawn"
%!   "rand",         {"genrand", "genstate"}, "Octave's name for it"
%!   "seed",         {"genrand", "genstate"}, "seeding"
%!   "sparse",       {"fillsparse"}, "sparse matrices"
%!   "member",       {"ismember_sorted"}, "membership"
%!   "sorted",       {"ismember_sorted"}, "sorted input"
%!   "thread",       {"numtoolbox_threads"}, "the thread count"
%!   "parallel",     {"numtoolbox_threads"}, "parallel work"
%! };
%! ours = command_table ();
%! found = lookfor ("digamma");
%! assert (isempty (setdiff (intersect (cases{2, 2}, ours), found)), "lookfor digamma");
%! for k = 1:rows (cases)
%!   expected = intersect (cases{k, 2}, ours);
%!   for c = expected
%!     assert (! isempty (strfind (lower (get_first_help_sentence (c{1})), cases{k, 1})),
%!             ["lookfor %s (%s) misses %s: not in the 80 characters a package's "
%!              "help cache keeps"], cases{k, 1}, cases{k, 3}, c{1});
%!   endfor
%! endfor

## A broadcast no computer here can hold (2^20 by 2^20: 8 TiB of doubles) is
## refused by each broadcasting command itself, dense or sparse, as out of
## memory with its own identifier: Octave would otherwise fail to allocate
## with a message of its own and no identifier.
%!test
%! column = ones (2^20, 1);
%! row = ones (1, 2^20);
%! for name = {"logsum", "mvgammaln", "lnpochhammer", "polygamma"}
%!   for args = {{column, row}, {sparse(column), sparse(row)}}
%!     refused = false;
%!     try
%!       feval (name{1}, args{1}{:});
%!     catch err
%!       refused = true;
%!       assert (err.identifier, ["numtoolbox:" name{1} ":outOfMemory"]);
%!     end_try_catch
%!     assert (refused, [name{1} ": accepted"]);
%!   endfor
%! endfor
