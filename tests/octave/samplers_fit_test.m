## The sampling commands' draws in Octave against their exact distributions:
## each case of sampler_fit_cases.m (bin edges and the exact P(X < edge)
## from mpmath, scripts/maintainer/sampler_reference.py) draws 2^20 values through the
## command at a fixed seed and is judged by Pearson's chi-square over the
## bins and by the largest gap between the empirical and the exact
## distribution functions at the edges, each against its tail point of about
## 1e-6, as tests/unit/samplers_test.cpp judges the library.

%!function x = case_draws (c, n)
%!  sigma = [2 0.5 0.3; 0.5 1 0.2; 0.3 0.2 1.5];
%!  switch (c.sampler)
%!    case "normal"
%!      x = genrandn (1, n);
%!    case "exponential"
%!      x = genrande (1, n);
%!    case "gamma_log"
%!      [~, x] = genrandg (c.params(1), 1, n);
%!    case "poisson"
%!      x = genrandp (c.params(1), 1, n);
%!    case "chi_square"
%!      w = genwishart (sigma, c.params(1), n);
%!      if (c.params(1) > 3)
%!        x = squeeze (w(1, 1, :)) / sigma(1, 1);
%!      else
%!        x = squeeze (w(3, 3, :)) / sigma(3, 3);
%!      endif
%!    case "beta"
%!      p = gendirichlet (c.params(2:end), n);
%!      x = p(:, c.params(1) + 1);
%!  endswitch
%!endfunction

%!test
%! cases = sampler_fit_cases ();
%! n = 2^20;
%! for k = 1:numel (cases)
%!   c = cases(k);
%!   genstate ([11 22 33]);
%!   x = case_draws (c, n);
%!   bins = lookup (c.edges, x(:));        # edges at or below each draw
%!   counts = accumarray (bins + 1, 1, [numel(c.edges) + 1, 1])';
%!   p = diff ([0, c.below, 1]);
%!   chi = sum ((counts - n * p) .^ 2 ./ (n * p));
%!   dof = numel (c.edges);
%!   q = 2 / (9 * dof);
%!   limit = dof * (1 - q + 4.753 * sqrt (q)) ^ 3;   # Wilson-Hilferty, 1e-6
%!   gap = max (abs (cumsum (counts)(1:end-1) / n - c.below)) * sqrt (n);
%!   assert (chi < limit, "%s: chi-square %g, limit %g", c.reason, chi, limit);
%!   assert (gap < 2.63, "%s: gap %g", c.reason, gap);
%! endfor
