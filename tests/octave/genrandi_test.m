## Octave tests of the genrandi command: arguments as randi, integers
## fixed by genstate's seed and the same on any number of threads, exactly
## uniform, and refusals that draw nothing.

%!assert (exist ("genrandi"), 3)

## check_refused_draw, check_threads and two_results are the helpers beside
## this file (tests/octave), shared by the sampling commands' tests.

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
%! check_refused_draw ("genrandi", "usage", @() genrandi (), "Usage: r = genrandi(imax, ...)");
%! check_refused_draw ("genrandi", "badBounds", @() genrandi (0), bounds);
%! check_refused_draw ("genrandi", "badBounds", @() genrandi ([3 2]), bounds);
%! check_refused_draw ("genrandi", "badBounds", @() genrandi (2.5), bounds);
%! check_refused_draw ("genrandi", "rangeTooLarge", @() genrandi ([0 2^53]), "The range imin..imax must hold at most 2^53 values.");
%! check_refused_draw ("genrandi", "badSize", @() genrandi (6, -1), "Input argument 2 must hold sizes: whole numbers from 0.");
%! check_refused_draw ("genrandi", "notDouble", @() genrandi (int8 (6)), "Input argument 1 must be of type double or single.");
%! check_refused_draw ("genrandi", "badClass", @() genrandi (6, 2, "int8"), "The class name must be 'double' or 'single'.");
%! past = "With 'single', imin and imax must be of magnitude at most 2^24 (flintmax('single')).";
%! check_refused_draw ("genrandi", "tooLargeForSingle", @() genrandi (2^24 + 1, "single"), past);
%! check_refused_draw ("genrandi", "tooLargeForSingle", @() genrandi ([-2^24 - 1, 0], 3, "single"), past);
%! check_refused_draw ("genrandi", "tooLargeForSingle", @() genrandi ([2^30, 2^30 + 1], "single"), past);

## 'single': the double call's integers after the same seed, bounds up to
## flintmax ("single") = 2^24 in magnitude, each exact; on any number of
## threads. Single bounds alone give doubles, as randi does.
%!test
%! genstate ([5 6 7]);
%! r = genrandi ([-2^24 2^24], 1000, 100);
%! genstate ([5 6 7]);
%! rs = genrandi ([-2^24 2^24], 1000, 100, "single");
%! assert (class (rs), "single");
%! assert (double (rs), r);
%! assert (class (genrandi (single ([2 9]), 2)), "double");
%!test
%! check_threads (@() genrandi (7, 3000, 1000, "single"));
