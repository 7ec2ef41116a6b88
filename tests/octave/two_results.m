## -*- texinfo -*-
## two_results (f, ...)
##
## Calls F with the arguments that follow, asking for two results: for the
## usage refusal of a command that gives one.
##
## A command's test file shares it with the others; scripts/package.sh
## copies it into the packaged file as a test function.
function two_results (f, varargin)
  [a, b] = f (varargin{:});
endfunction
