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
