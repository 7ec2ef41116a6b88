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
