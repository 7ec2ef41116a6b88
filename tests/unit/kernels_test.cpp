// The array forms of the polygamma functions, of log_multigamma for one d
// and of the log rising factorial for one n, against the scalar library,
// bit for bit: every path (the AVX2 kernels where the processor has them,
// and the scalar loop) on the special values, both sides of every branch
// boundary, every recurrence length, and random bit patterns of both signs.
//
// CTest runs this binary twice: as it is, and with NUMTOOLBOX_KERNELS=scalar,
// which must turn the vector kernels off.

#include "kernels/kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "accurate/loggamma.h"
#include "accurate/psi.h"
#include "fast/util.h"

namespace {

using ArrayForm = void (*)(const double*, double*, std::size_t);

// psi.h's polygamma of a fixed order as a function of x.
template <int order>
double accurate(double x) {
  return polygamma(order, x);
}

// Where the accurate positive paths change branch: the pieces of digamma's
// unit interval and its zero, and where psi''(y) is formed from 1/y.
const double accurate_edges[] = {1.25, 1.5, 1.75, 1.4616321449683622, 0x1p500};

struct Function {
  const char* name;
  double (*scalar)(double);
  std::vector<double> edges;  // branch boundaries besides the whole numbers
  double threshold;           // the recurrence runs up to here
  ArrayForm selected, scalar_loop;
#if KERNELS_HAVE_AVX2
  ArrayForm avx2;
#define KERNELS_AVX2(f) , f
#else
#define KERNELS_AVX2(f)
#endif
};

const std::vector<double> accurate_edge_list(std::begin(accurate_edges), std::end(accurate_edges));

// The fast forms' edge is their small-argument threshold, below which the
// expansion at zero takes over; the accurate forms have none.
const Function functions[] = {
    {"digamma",
     digamma,
     {1e-6},
     12,
     kernels::digamma,
     kernels::digamma_scalar KERNELS_AVX2(kernels::digamma_avx2)},
    {"trigamma",
     trigamma,
     {1e-4},
     8,
     kernels::trigamma,
     kernels::trigamma_scalar KERNELS_AVX2(kernels::trigamma_avx2)},
    {"tetragamma",
     tetragamma,
     {1e-4},
     8,
     kernels::tetragamma,
     kernels::tetragamma_scalar KERNELS_AVX2(kernels::tetragamma_avx2)},
    {"polygamma(0, x)", accurate<0>, accurate_edge_list, 6, kernels::polygamma0,
     kernels::polygamma0_scalar KERNELS_AVX2(kernels::polygamma0_avx2)},
    {"polygamma(1, x)", accurate<1>, accurate_edge_list, 6, kernels::polygamma1,
     kernels::polygamma1_scalar KERNELS_AVX2(kernels::polygamma1_avx2)},
    {"polygamma(2, x)", accurate<2>, accurate_edge_list, 6, kernels::polygamma2,
     kernels::polygamma2_scalar KERNELS_AVX2(kernels::polygamma2_avx2)},
};

// Every path of an array form the processor can run, by name, each for a
// reason: the form the commands call ("selected": whichever kernel the
// processor and NUMTOOLBOX_KERNELS choose), the scalar loop (every
// processor's path, and the selection's where the vector kernels are off),
// and the AVX2 kernel itself wherever the processor runs it, so that it is
// tested under NUMTOOLBOX_KERNELS=scalar too. `avx2` is left out (null) in a
// build without it: the forms are given as `selected, scalar_loop
// KERNELS_AVX2(avx2)`.
template <class Form>
std::vector<std::pair<std::string, Form>> paths_of(Form selected, Form scalar_loop,
                                                   Form avx2 = nullptr) {
  std::vector<std::pair<std::string, Form>> p = {{"selected", selected},
                                                 {"scalar loop", scalar_loop}};
  if (avx2 != nullptr && kernels::avx2_supported()) p.emplace_back("avx2", avx2);
  return p;
}

// Every path of `f` the processor can run, by name.
std::vector<std::pair<std::string, ArrayForm>> paths(const Function& f) {
  return paths_of(f.selected, f.scalar_loop KERNELS_AVX2(f.avx2));
}

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

double from_bits(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// SplitMix64: a fixed stream of 64-bit patterns.
struct Patterns {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
};

// Each path of f over `x` (all at once, so that lanes of different kinds
// share a group of four) gives the scalar function's bits at every element.
void expect_identity(const Function& f, const std::vector<double>& x) {
  for (const auto& path : paths(f)) {
    SCOPED_TRACE(path.first);
    std::vector<double> y(x.size());
    path.second(x.data(), y.data(), x.size());
    int reported = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      double expected = f.scalar(x[i]);
      if (bits(y[i]) != bits(expected) && reported++ < 10)
        ADD_FAILURE() << f.name << "(" << x[i] << " = 0x" << std::hex << bits(x[i]) << "): 0x"
                      << bits(y[i]) << ", scalar 0x" << bits(expected);
    }
  }
}

// x together with its neighbours: up to `steps` doubles on either side.
void add_neighbours(std::vector<double>& v, double x, int steps) {
  v.push_back(x);
  double up = x, down = x;
  for (int k = 0; k < steps; ++k) {
    up = std::nextafter(up, std::numeric_limits<double>::infinity());
    down = std::nextafter(down, -std::numeric_limits<double>::infinity());
    v.push_back(up);
    v.push_back(down);
  }
}

TEST(Kernels, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double max = std::numeric_limits<double>::max();
  const double min = std::numeric_limits<double>::min();
  const double denorm = std::numeric_limits<double>::denorm_min();
  std::vector<double> x = {std::nan(""), -std::nan(""), inf,  -inf,  0.0,    -0.0,
                           denorm,       -denorm,       min,  -min,  max,    -max,
                           1.0,          -1.0,          2.0,  -2.0,  0.5,    -0.5,
                           1e300,        1e-300,        9e15, -9e15, 0x1p52, -0x1p52 + 0.5};
  for (const Function& f : functions) {
    SCOPED_TRACE(f.name);
    expect_identity(f, x);
  }
}

TEST(Kernels, BothSidesOfEveryBranchBoundary) {
  for (const Function& f : functions) {
    SCOPED_TRACE(f.name);
    std::vector<double> x;
    for (double edge : f.edges) {
      add_neighbours(x, edge, 8);   // the branch on either side
      add_neighbours(x, -edge, 8);  // and its mirror, through the reflection
    }
    // Every recurrence length from the threshold down to none: the whole
    // numbers from 1 to the threshold and beyond, with their neighbours,
    // and points in between.
    for (int k = 0; k <= static_cast<int>(f.threshold) + 2; ++k) {
      if (k > 0) add_neighbours(x, k, 4);
      for (double frac : {1e-3, 0.25, 0.5, 0.999})
        x.push_back(k + frac);
    }
    // The same through the reflection, whose inner argument 1 - x crosses
    // the same boundaries.
    std::size_t positives = x.size();
    for (std::size_t i = 0; i < positives; ++i)
      x.push_back(-x[i]);
    expect_identity(f, x);
  }
}

TEST(Kernels, RandomBitPatternsAndRandomArguments) {
  for (const Function& f : functions) {
    SCOPED_TRACE(f.name);
    Patterns p{42};
    std::vector<double> x;
    // Any bit pattern: every exponent, both signs, NaNs of any payload.
    for (int i = 0; i < 200000; ++i)
      x.push_back(from_bits(p.next()));
    // Arguments where the recurrence and series do their work, both signs:
    // uniform in (-30, 30), and spread over the exponents up to 2^10.
    for (int i = 0; i < 200000; ++i)
      x.push_back(60 * (static_cast<double>(p.next() >> 11) * 0x1p-53) - 30);
    for (int i = 0; i < 200000; ++i) {
      double m = 1 + static_cast<double>(p.next() >> 11) * 0x1p-53;
      x.push_back(std::ldexp(m, static_cast<int>(p.next() % 40) - 30));
    }
    expect_identity(f, x);
  }
}

TEST(Kernels, EveryLengthAndInPlace) {
  // Lengths around the group of four, with lanes that the kernel leaves to
  // the scalar function at every position of a group; then the same array
  // written over itself.
  const double mixed[] = {3.5, -2.5, 1e-5, 20.0, std::nan(""), 0.0, 7.999, 1e-4, 12.0};
  for (const Function& f : functions) {
    SCOPED_TRACE(f.name);
    for (std::size_t n = 0; n <= 9; ++n) {
      std::vector<double> x(mixed, mixed + n);
      expect_identity(f, x);
      for (const auto& path : paths(f)) {
        std::vector<double> y = x;
        path.second(y.data(), y.data(), n);
        for (std::size_t i = 0; i < n; ++i)
          EXPECT_EQ(bits(y[i]), bits(f.scalar(x[i]))) << path.first << " in place, n " << n;
      }
    }
  }
}

// log_multigamma's array form for one d against the scalar function, bit
// for bit, for every count of terms its series path takes (2 to 10, whole
// and fractional d) and for d it leaves to the scalar function throughout;
// x at the special values, about the path's edges (the smallest term's pole,
// where the recurrences start and stop, 2^50), at random in one array, so
// that lanes of every kind share groups, and in place.
using MultigammaForm = void (*)(const double*, double, double*, std::size_t);

TEST(Kernels, LogMultigammaForOneD) {
  const double inf = std::numeric_limits<double>::infinity();
  const double ds[] = {2,   3, 4,  5,    6,   7, 8,  9,   10,   1.5, 4.25,
                       9.5, 1, 11, 10.5, 0.5, 0, -2, inf, -inf, 100, std::nan("")};
  Patterns p{7};
  for (double d : ds) {
    SCOPED_TRACE(d);
    const double count = d > 0 && d < 100 ? std::ceil(d) : 2;
    const double pole = (count - 1) / 2;        // of the smallest term
    const double half = std::floor(count / 2);  // p
    std::vector<double> x = {std::nan(""), inf,   -inf,
                             0.0,          -0.0,  1.0,
                             0x1p50,       1e300, std::numeric_limits<double>::denorm_min()};
    // The pole and where the chain's z = 2x - 2p + 1 and the odd term's
    // v = x - p cross every whole number up to past the series' start (12):
    // each count of recurrence steps, none from 12 on.
    add_neighbours(x, pole, 4);
    for (int k = 0; k <= 30; ++k) {
      add_neighbours(x, (k + 2 * half - 1) / 2, 2);
      add_neighbours(x, k + half, 2);
    }
    add_neighbours(x, 0x1p50, 2);
    for (int i = 0; i < 20000; ++i) {
      double u = static_cast<double>(p.next() >> 11) * 0x1p-53;
      x.push_back(pole - 1 + 60 * u);
      x.push_back(pole + std::ldexp(1 + u, static_cast<int>(p.next() % 100) - 55));
      x.push_back(from_bits(p.next()));
    }
    for (const auto& path : paths_of<MultigammaForm>(
             kernels::log_multigamma,
             kernels::log_multigamma_scalar KERNELS_AVX2(kernels::log_multigamma_avx2))) {
      SCOPED_TRACE(path.first);
      std::vector<double> y(x.size());
      path.second(x.data(), d, y.data(), x.size());
      std::vector<double> in_place = x;
      path.second(in_place.data(), d, in_place.data(), x.size());
      int reported = 0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        double expected = log_multigamma(x[i], d);
        if ((bits(y[i]) != bits(expected) || bits(in_place[i]) != bits(expected)) &&
            reported++ < 10)
          ADD_FAILURE() << "log_multigamma(" << x[i] << " = 0x" << std::hex << bits(x[i]) << ", "
                        << d << "): 0x" << bits(y[i]) << ", in place 0x" << bits(in_place[i])
                        << ", scalar 0x" << bits(expected);
      }
    }
  }
}

using RisingForm = void (*)(const double*, int32_t, double*, double*, double*, std::size_t);

// Every set of the three results asked for, on every path, gives each
// function's own bits: a count below 0 and 0, the direct terms (n up to
// 32), the head of each length before the asymptotic differences (x
// crossing every whole number up to 12) and none from 12 on, the edges of
// the vector domain (2^-500, 2^30 for the direct terms), and lanes outside
// it (NaN, infinite, negative, tiny) among lanes inside.
TEST(Kernels, LogRisingForOneN) {
  const double inf = std::numeric_limits<double>::infinity();
  double (*const scalar[3])(double, int32_t) = {log_rising, log_rising_d1, log_rising_d2};
  const int32_t ns[] = {-1, 0, 1, 2, 3, 4, 5, 10, 31, 32, 33, 100, 1000, 123456, 2147483647};
  Patterns p{11};
  std::vector<double> x = {std::nan(""), inf,    -inf,
                           0.0,          -0.0,   -1.5,
                           1e300,        1e-310, std::numeric_limits<double>::denorm_min()};
  for (double edge : {0x1p-500, 0x1p30, 0x1p1023})
    add_neighbours(x, edge, 2);
  for (int k = 1; k <= 13; ++k)
    add_neighbours(x, k, 2);
  // Where (x)_n lies near 1 for n = 2, 3, 10, 33 and 100: the scalar
  // function forms P again there.
  for (double root : {0.6180339887498949, 0.324717957244746, 2.755710439315707e-06,
                      3.8003907548547434e-36, 1.071510288125467e-156})
    add_neighbours(x, root, 2);
  for (int i = 0; i < 4000; ++i) {
    double u = static_cast<double>(p.next() >> 11) * 0x1p-53;
    x.push_back(60 * u);
    x.push_back(std::ldexp(1 + u, static_cast<int>(p.next() % 1600) - 600));
    x.push_back(from_bits(p.next()));
  }
  for (int32_t n : ns) {
    SCOPED_TRACE(n);
    std::vector<double> expected[3];
    for (int m = 0; m < 3; ++m)
      for (double v : x)
        expected[m].push_back(scalar[m](v, n));
    for (const auto& path :
         paths_of<RisingForm>(kernels::log_rising,
                              kernels::log_rising_scalar KERNELS_AVX2(kernels::log_rising_avx2))) {
      SCOPED_TRACE(path.first);
      for (int asked = 1; asked < 8; ++asked) {
        std::vector<double> y[3];
        double* out[3];
        for (int m = 0; m < 3; ++m) {
          y[m].assign(x.size(), 0.0);
          out[m] = (asked >> m) & 1 ? y[m].data() : nullptr;
        }
        path.second(x.data(), n, out[0], out[1], out[2], x.size());
        int reported = 0;
        for (int m = 0; m < 3; ++m)
          for (std::size_t i = 0; out[m] && i < x.size(); ++i)
            if (bits(y[m][i]) != bits(expected[m][i]) && reported++ < 10)
              ADD_FAILURE() << "results " << asked << ", derivative " << m << " at " << x[i]
                            << " = 0x" << std::hex << bits(x[i]) << ": 0x" << bits(y[m][i])
                            << ", scalar 0x" << bits(expected[m][i]);
      }
    }
  }
}

TEST(Kernels, SelectionFollowsTheProcessorAndTheEnvironment) {
  const char* choice = std::getenv("NUMTOOLBOX_KERNELS");
  bool forced = choice != nullptr && std::string(choice) == "scalar";
  EXPECT_EQ(kernels::vector_active(), kernels::avx2_supported() && !forced);
#if !KERNELS_HAVE_AVX2
  EXPECT_FALSE(kernels::vector_active()) << "no vector kernels in this build";
#endif
}

}  // namespace
