## -*- texinfo -*-
## check_refused_draw (cmd, id, call, message)
## check_refused_draw (cmd, id, call, message, reason)
##
## Asserts that CALL () is refused with MESSAGE (found in the error's text)
## and the identifier numtoolbox:CMD:ID, and that it drew nothing: after
## the same seed the generator gives the same next draw as if CALL had not
## been made. REASON names the case in a failure (MESSAGE when absent).
##
## A command's test file shares it with the others; scripts/package.sh
## copies it into the packaged file as a test function.
function check_refused_draw (cmd, id, call, message, reason)
  if (nargin < 5)
    reason = message;
  endif
  genstate ([3 1 4]);
  refused = false;
  try
    call ();
  catch err
    refused = true;
    assert (! isempty (strfind (err.message, message)), "%s: message '%s'", reason, err.message);
    assert (err.identifier, ["numtoolbox:" cmd ":" id], reason);
  end_try_catch
  assert (refused, "accepted: %s", reason);
  next = genrand (1);
  genstate ([3 1 4]);
  assert (isequal (next, genrand (1)), "%s: a refused call drew", reason);
endfunction
