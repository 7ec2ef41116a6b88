## -*- texinfo -*-
## tf = matches_message (text, message)
##
## True when TEXT is MESSAGE, a fixed message of the command table in which
## each * stands for a size such as 2x3 or 0x1x4.
function tf = matches_message (text, message)
  parts = strsplit (message, "*");
  parts = cellfun (@regexptranslate, repmat ({"escape"}, size (parts)), parts, ...
                   "uniformoutput", false);
  pattern = parts{1};
  for k = 2:numel (parts)
    pattern = [pattern '\d+(x\d+)+' parts{k}];
  endfor
  tf = ! isempty (regexp (text, ["^" pattern "$"], "once"));
endfunction
