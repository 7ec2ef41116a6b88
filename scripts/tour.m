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

disp ("digamma, trigamma: the fast forms of psi and psi', element by element");
digamma ([1 0.5 -0.5])          # -gamma, -gamma - 2 log 2, and a negative argument
trigamma ([1 2])                # pi^2/6 and pi^2/6 - 1
disp ("polygamma: psi^(k)(x) of any order, to full accuracy, for any real x");
polygamma (2, [0.5 1 -1000.5])  # tetragamma's accurate twin
polygamma ((0:4)', 1)           # orders broadcast against x

disp ("logsum, logsumexp: sums of exponentials in the log domain, without overflow");
logsum (1000, 1000)             # 1000 + log 2, where log(exp(1000) * 2) is Inf
logsumexp ([-1000 -1000 -1000]) # -1000 + log 3
logsumexp ([0 1; 2 3], 2)       # along the rows

disp ("mvgammaln: the log of the multivariate gamma function");
mvgammaln ([3 10 200], 2)       # finite where gamma(200) overflows
disp ("lnpochhammer: log (x)_n and its first two derivatives in x");
[p, dp, d2p] = lnpochhammer (2.5, [0 1 10])

disp ("ismember_sorted: membership in a sorted array, for sorted queries");
ismember_sorted ([1 2 3 5 8], [2 3 4 5])

disp ("genstate: the seed of the toolbox's random-number generator");
saved = genstate              # the seed in force, a 3x1 column
mine = genstate ([2024 7 -13]) # a seed of your own ...
genstate (saved);             # ... and the old one back
genstate (0)                  # the default seed
disp ("genrand: uniform draws on (0, 1) from that generator; the same seed, the same draws");
genstate ([5 6 7]); a = genrand (2, 3)
genstate ([5 6 7]); b = genrand (2, 3);
isequal (a, b)

disp ("The samplers draw from the same generator, in blocks: the same bits on any thread count");
genstate ([5 6 7]); x = genrandn (1, 4)
e = genrande (1, 3)
[g, logg] = genrandg ([1e-3 0.5 2.5])    # a tiny shape's draw underflows; its log does not
k = genrandp ([0.5 50 1e9])
r = genrandi ([-3 3], 1, 6)
p = genrandperm (8)
q = genrandperm (2^31 - 1, 3)            # three of two billion, little memory
d = gendirichlet (1e-3 * ones (1, 4), 2) # valid points of the simplex even so
sum (d, 2)
w = genwishart ([2 0.5; 0.5 1], 3.5)

disp ("fillsparse: the pattern of s with the values of v");
s = sparse ([1 0 2; 0 3 0])
r = fillsparse (s, [10 20 30])
disp ("A zero from v stays stored:");
nnz (fillsparse (s, [10 0 30]))

disp ("numtoolbox_threads: the threads large arrays are shared out to (same bits for any count)");
numtoolbox_threads
