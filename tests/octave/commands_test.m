## Octave tests over the whole command table (gateway/commands.txt): every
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
