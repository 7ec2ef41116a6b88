// dump_two_argument: prints logSum, log_multigamma, the three log rising
// factorial forms and logsumexp of two elements over a grid of argument pairs, as the
// bits of each double in hexadecimal, one "function a b value" per line, in
// the order the commands logsum, mvgammaln, lnpochhammer and logsumexp (along
// the rows of [a b]) evaluate the same pairs given as two columns. tests/octave/dump_commands.m
// does that in Octave, and scripts/maintainer/compare_builds.py compares the two bit for bit.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "accurate/loggamma.h"
#include "fast/util.h"

namespace {

unsigned long long bits(double v) {
  unsigned long long b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

using Pairs = std::vector<std::pair<double, double>>;

double single_of(double x) {
  return static_cast<float>(x);
}

// Each pair as given, then as the singles nearest it, under NAME_single:
// the value rounded once to single, as the commands give it for single
// arguments.
void dump(const char* name, const Pairs& pairs, double (*f)(double, double)) {
  for (const auto& [a, b] : pairs)
    std::printf("%s %016llx %016llx %016llx\n", name, bits(a), bits(b), bits(f(a, b)));
  for (const auto& [a, b] : pairs) {
    const double as = single_of(a), bs = single_of(b);
    std::printf("%s_single %016llx %016llx %016llx\n", name, bits(as), bits(bs),
                bits(single_of(f(as, bs))));
  }
}

template <double (*form)(double, int32_t)>
double of_count(double x, double n) {
  return form(x, static_cast<int32_t>(n));
}

// logsumexp of the two elements a, b.
double logsumexp_of_pair(double a, double b) {
  const double x[2] = {a, b};
  return logsumexp(x, 2, 1);
}

}  // namespace

int main() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Arguments made by arithmetic alone, so every build sees the same doubles.
  std::vector<double> xs = {0.0,     -0.0, 1.0,  0.5,   0.1,   1e-3, 2.5,  10.0,
                            123.456, -1.5, -2.0, 4.1e6, 1e300, inf,  -inf, nan};
  for (int k = 0; k < 200; ++k)
    xs.push_back(-20 + 40 * (k + 0.37) / 200);

  Pairs logsum;
  std::vector<double> bs = {0.0, -1000.0, 1000.0, 1.0, -745.25, 709.5, inf, -inf, nan};
  for (double a : xs)
    for (double b : bs)
      logsum.push_back({a, b});
  dump("logsum", logsum, logSum);

  Pairs mvgammaln;
  for (double x : xs)
    for (double d : {1.0, 2.0, 2.5, 3.0, 4.0, 5.0, 10.0, 0.0, -1.0, nan, -inf})
      mvgammaln.push_back({x, d});
  dump("mvgammaln", mvgammaln, log_multigamma);

  // Counts of the direct sums and the asymptotic differences.
  Pairs lnpochhammer;
  for (double x : xs)
    for (double n : {5.0, 3.0, 20.0, 200.0, 0.0, 201.0, 150.0, 1000.0, 100000.0, 1.0})
      lnpochhammer.push_back({x, n});
  dump("lnpochhammer_p", lnpochhammer, of_count<log_rising>);
  dump("lnpochhammer_dp", lnpochhammer, of_count<log_rising_d1>);
  dump("lnpochhammer_d2p", lnpochhammer, of_count<log_rising_d2>);

  // Every pair of the logsum grid, its first element the larger, the
  // smaller or equal, infinities and NaN in either place.
  dump("logsumexp", logsum, logsumexp_of_pair);
  return 0;
}
