## Octave tests of the genrandi command: arguments as randi, integers
## fixed by genstate's seed and the same on any number of threads, exactly
## uniform, and refusals that draw nothing.

%!assert (exist ("genrandi"), 3)

## A call refused with MESSAGE and the identifier numtoolbox:CMD:ID, after
## which the generator is where it was.
%!function check_refused (cmd, id, call, message)
%!  genstate ([3 1 4]);
%!  refused = false;
%!  try
%!    call ();
%!  catch err
%!    refused = true;
%!    assert (! isempty (strfind (err.message, message)), "message '%s'", err.message);
%!    assert (err.identifier, ["numtoolbox:" cmd ":" id]);
%!  end_try_catch
%!  assert (refused, "accepted: %s", message);
%!  next = genrand (1);
%!  genstate ([3 1 4]);
%!  assert (next, genrand (1), "a refused call drew");
%!endfunction

## Two results asked of F.
%!function two_results (f, varargin)
%!  [a, b] = f (varargin{:});
%!endfunction

## The same bits on one thread and on every processor, after the same seed,
## and the generator at the same point after the call.
%!function check_threads (call)
%!  saved = numtoolbox_threads ();
%!  unwind_protect
%!    numtoolbox_threads (1);
%!    genstate ([2 7 1]);
%!    one = call ();
%!    after_one = genrand (1);
%!    numtoolbox_threads (nproc ());
%!    genstate ([2 7 1]);
%!    many = call ();
%!    after_many = genrand (1);
%!  unwind_protect_cleanup
%!    numtoolbox_threads (saved);
%!  end_unwind_protect
%!  ## Bit patterns compared as integers: num2hex of a large array costs seconds.
%!  assert (strcmp (class (one), class (many)) && isequal (size (one), size (many)));
%!  width = merge (isa (one, "single"), "uint32", "uint64");
%!  assert (isequal (typecast (one(:), width), typecast (many(:), width)));
%!  assert (after_one, after_many);
%!endfunction

%!test
%! sizes = {{6}, {6, 3}, {6, 2, 5}, {[2 9], [2 3 4]}, {6, 0}};
%! for k = 1:numel (sizes)
%!   assert (isequal (size (genrandi (sizes{k}{:})), size (randi (sizes{k}{:}))), sprintf ("case %d", k));
%! endfor
%! genstate ([5 6 7]);
%! r = genrandi ([-2^52 2^52 - 1], 1, 1000);
%! assert (r, round (r));
%! assert (all (r >= -2^52 & r <= 2^52 - 1));
%! genstate ([5 6 7]);
%! assert (genrandi ([-2^52 2^52 - 1], 1, 1000), r);

%!test
%! check_threads (@() genrandi ([-5 1e12], 3000, 1000));

## Each of 1..7 equally often: chi-square with 6 degrees of freedom below
## its upper 1e-6 point, 35.9.
%!test
%! genstate ([1 2 3]);
%! r = genrandi (7, 1, 7e5);
%! counts = accumarray (r(:), 1)';
%! assert (numel (counts), 7);
%! assert (sum ((counts - 1e5) .^ 2 / 1e5) < 35.9);

%!test
%! bounds = "Input argument 1 must be imax or [imin imax]";
%! check_refused ("genrandi", "usage", @() genrandi (), "Usage: r = genrandi(imax, ...)");
%! check_refused ("genrandi", "badBounds", @() genrandi (0), bounds);
%! check_refused ("genrandi", "badBounds", @() genrandi ([3 2]), bounds);
%! check_refused ("genrandi", "badBounds", @() genrandi (2.5), bounds);
%! check_refused ("genrandi", "rangeTooLarge", @() genrandi ([0 2^53]), "The range imin..imax must hold at most 2^53 values.");
%! check_refused ("genrandi", "badSize", @() genrandi (6, -1), "Input argument 2 must hold sizes: whole numbers from 0.");
