## -*- texinfo -*-
## check_threads (call)
##
## Asserts that CALL () gives the same bits on one thread and on every
## processor after the same seed, and leaves the generator at the same
## point: the next genrand draw after it is the same.
##
## A command's test file shares it with the others; scripts/package.sh
## copies it into the packaged file as a test function.
function check_threads (call)
  saved = numtoolbox_threads ();
  unwind_protect
    numtoolbox_threads (1);
    genstate ([2 7 1]);
    one = call ();
    after_one = genrand (1);
    numtoolbox_threads (nproc ());
    genstate ([2 7 1]);
    many = call ();
    after_many = genrand (1);
  unwind_protect_cleanup
    numtoolbox_threads (saved);
  end_unwind_protect
  ## Bit patterns compared as integers: num2hex of a large array costs seconds.
  assert (strcmp (class (one), class (many)) && isequal (size (one), size (many)));
  width = merge (isa (one, "single"), "uint32", "uint64");
  assert (isequal (typecast (one(:), width), typecast (many(:), width)));
  assert (after_one, after_many);
endfunction
