## -*- texinfo -*-
## [names, messages] = command_table ()
##
## The commands of the command table gateway/commands.txt, in table order,
## and for each a cell of its fixed messages as Octave shows them
## ("NAME: text", in the order of its tests). A * in a message stands for a
## size such as 2x3: matches_message turns it into a pattern.
function [names, messages] = command_table ()
  here = fileparts (mfilename ("fullpath"));
  text = fileread (fullfile (here, "..", "..", "gateway", "commands.txt"));
  names = regexp (text, '(?m)^command ([a-z_0-9]+) ', "tokens");
  names = cellfun (@(t) t{1}, names, "uniformoutput", false);
  messages = cell (size (names));
  for k = 1:numel (names)
    m = regexp (text, ['(?m)^message ' names{k} ' ([^\r\n]*)$'], "tokens");
    messages{k} = cellfun (@(t) [names{k} ": " t{1}], m, "uniformoutput", false);
  endfor
endfunction
