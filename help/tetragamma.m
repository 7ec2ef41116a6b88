%TETRAGAMMA  Second derivative of digamma, psi''(n), of each element of N.
%   X = TETRAGAMMA(N) returns an array of the size of N whose every element
%   is the tetragamma function of the element of N at the same position:
%   psi''(n), the second derivative of digamma psi(n) = gamma'(n)/gamma(n),
%   which is also psi(2, n).
%
%   Argument
%     N  an array of class double, dense of any size and number of
%        dimensions, or sparse with every one of its elements stored. Of a
%        complex N only the real parts are used.
%
%   Result
%     X  a real double array of the size of N. A sparse N gives a real
%        sparse X with N's pattern: every element stays stored, also where
%        its new value is 0. NaN and -Inf give NaN; 0, -0 and the negative
%        whole numbers (the poles) give -Inf; +Inf gives 0. The absolute
%        error is at most about 7.5e-13 (4e-11 relative) at the worst
%        arguments, much less for large ones; near a negative pole the
%        relative error grows as one over the distance to the pole.
%
%   Messages (Octave puts "tetragamma: " first)
%     Usage: x = tetragamma(n)
%        no argument or more than one, or more than one result requested.
%     Input argument 1 must be of type double.
%        N is single, an integer, logical, char, a cell, a struct, a
%        function handle or sparse logical.
%     Cannot handle sparse n.
%        N is sparse and not every element is stored (sparse(0) has none).
%
%   Example
%     x = tetragamma([0.5 1 2])
%     % x = -16.8288   -2.4041   -0.4041   (tetragamma(1) is -2*zeta(3))
%     y = tetragamma(sparse([1 2; 3 4]))   % sparse, every element stored
%
%   See also PSI, GAMMALN, GENSTATE, FILLSPARSE.
