## -*- texinfo -*-
## [names, messages, identifiers] = command_table ()
##
## The commands of the command table commands/commands.txt, in table order,
## and for each a cell of its fixed messages as Octave shows them
## ("NAME: text", in the order of its tests) and a cell of the identifiers
## they are raised with ("numtoolbox:NAME:MNEMONIC"), entry for entry. A * in
## a message stands for a size such as 2x3: matches_message turns it into a
## pattern.
function [names, messages, identifiers] = command_table ()
  ## Read once a session: the tests over the whole table ask for it at every
  ## command and argument list, and parsing the file each time cost more than
  ## the calls it checks.
  persistent table;
  if (isempty (table))
    table = cell (1, 3);
    [table{:}] = read_table ();
  endif
  [names, messages, identifiers] = table{:};
endfunction

function [names, messages, identifiers] = read_table ()
  here = fileparts (mfilename ("fullpath"));
  text = fileread (fullfile (here, "..", "..", "commands", "commands.txt"));
  names = regexp (text, '(?m)^command ([a-z_0-9]+) ', "tokens");
  names = cellfun (@(t) t{1}, names, "uniformoutput", false);
  messages = cell (size (names));
  identifiers = cell (size (names));
  for k = 1:numel (names)
    m = regexp (text, ['(?m)^refusal ' names{k} ' ([A-Za-z]+) ([^\r\n]*)$'], "tokens");
    messages{k} = cellfun (@(t) [names{k} ": " t{2}], m, "uniformoutput", false);
    identifiers{k} = cellfun (@(t) ["numtoolbox:" names{k} ":" t{1}], m, "uniformoutput", false);
  endfor
endfunction
