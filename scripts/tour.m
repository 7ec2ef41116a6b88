## tour.m MEXDIR -- a short tour of the toolbox's commands in Octave.
1;
args = argv ();
addpath (args{1});

disp ("tetragamma: the second derivative of digamma, element by element");
x = [0.5 1 2 10 -0.25]
y = tetragamma (x)
printf ("tetragamma(1) = %.16g, and -2*zeta(3) = %.16g\n", tetragamma (1), -2.4041138063191885);
disp ("Shapes are kept, and sparse input with every element stored stays sparse:");
size (tetragamma (rand (2, 3, 4)))
tetragamma (sparse ([1 2; 3 4]))
disp ("Bad input gets a clear message:");
try
  tetragamma (int8 (1));
catch err
  disp (err.message);
end_try_catch

disp ("genstate: the seed of the toolbox's random-number generator");
saved = genstate              # the seed in force, a 3x1 column
mine = genstate ([2024 7 -13]) # a seed of your own ...
genstate (saved);             # ... and the old one back
genstate (0)                  # the default seed

disp ("fillsparse: the pattern of s with the values of v");
s = sparse ([1 0 2; 0 3 0])
r = fillsparse (s, [10 20 30])
disp ("A zero from v stays stored:");
nnz (fillsparse (s, [10 0 30]))
