## Octave tests of the seed across unloads. The generator lives in
## libvariate.so, which genstate and genrand share and which stays mapped
## while either is loaded: clear genstate and clear all bring back the
## default seed and its draws (genstate's exit handler resets the generator),
## clear genrand alone changes neither the seed nor where the draws are. Not
## part of the package's tests, since clear all inside `pkg test` would clear
## its caller's functions. Each test draws after the unload, then draws the
## expected values from a seed it sets.

## clear genstate with genrand loaded, then with genrand cleared before.
%!test
%! genstate ([5 6 7]);
%! genrand (1, 3);
%! clear genstate
%! seed = genstate ();
%! got = genrand (1, 6);
%! assert (seed, [1; 2; 3]);
%! genstate (0);
%! assert (got, genrand (1, 6));
%!test
%! genstate ([5 6 7]);
%! genrand (1, 3);
%! clear genrand
%! clear genstate
%! seed = genstate ();
%! got = genrand (1, 6);
%! assert (seed, [1; 2; 3]);
%! genstate (0);
%! assert (got, genrand (1, 6));

## clear all unloads both.
%!test
%! genstate ([5 6 7]);
%! genrand (1, 3);
%! clear all
%! seed = genstate ();
%! got = genrand (1, 6);
%! assert (seed, [1; 2; 3]);
%! genstate (0);
%! assert (got, genrand (1, 6));

## clear genrand alone: the seed and the place in its draws carry on.
%!test
%! genstate ([5 6 7]);
%! genrand (1, 3);
%! clear genrand
%! seed = genstate ();
%! got = genrand (1, 3);
%! assert (seed, [5; 6; 7]);
%! genstate ([5 6 7]);
%! expected = genrand (1, 6);
%! assert (got, expected(4:6));
