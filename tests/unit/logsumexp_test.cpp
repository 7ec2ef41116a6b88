// logsumexp against 50-digit references, including sums whose terms overflow
// or underflow exp, long sums, strided reads and the special values; and bit
// for bit against the method done one element at a time, on runs that cross
// the vector lanes and the blocks with every class of double.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "fast/util.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// Each bound is the method's error bound at those elements, computed by the
// script with the reference (the rounding of the result, of log1p, and of
// each difference and term).
struct Row {
  const char* reason;
  std::vector<double> x;
  double value, bound;
};
struct RunRow {
  const char* reason;
  std::size_t n;
  double first, step, value, bound;
};

const Row reference_rows[] = {
#include "../reference/logsumexp.inc"
};
const RunRow reference_runs[] = {
#include "../reference/logsumexp_runs.inc"
};

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Logsumexp, MatchesHighPrecisionReference) {
  for (const Row& row : reference_rows) {
    EXPECT_NEAR(logsumexp(row.x.data(), row.x.size(), 1), row.value, row.bound) << row.reason;
    // The bound holds in any order: reversed, the maximum moves.
    std::vector<double> reversed(row.x.rbegin(), row.x.rend());
    EXPECT_NEAR(logsumexp(reversed.data(), reversed.size(), 1), row.value, row.bound)
        << "reversed: " << row.reason;
  }
}

TEST(Logsumexp, LongSumsMatchHighPrecisionReference) {
  for (const RunRow& run : reference_runs) {
    std::vector<double> x(run.n);
    for (std::size_t i = 0; i < run.n; ++i)
      x[i] = run.first + static_cast<double>(i) * run.step;
    EXPECT_NEAR(logsumexp(x.data(), x.size(), 1), run.value, run.bound) << run.reason;
  }
}

// A stride reads every stride-th element and nothing between: the gaps hold
// NaN, which would make the result NaN if it were read.
TEST(Logsumexp, StrideReadsOnlyItsElements) {
  for (const Row& row : reference_rows) {
    for (std::size_t stride : {2, 7}) {
      std::vector<double> spread((row.x.size() - 1) * stride + 1, nan_);
      for (std::size_t i = 0; i < row.x.size(); ++i)
        spread[i * stride] = row.x[i];
      EXPECT_TRUE(same_bits(logsumexp(spread.data(), row.x.size(), stride),
                            logsumexp(row.x.data(), row.x.size(), 1)))
          << "stride " << stride << ": " << row.reason;
    }
  }
}

TEST(Logsumexp, SpecialValues) {
  const struct {
    const char* reason;
    std::vector<double> x;
    double value;
  } cases[] = {
      {"no element: the log of an empty sum", {}, -inf},
      {"every element -inf", {-inf, -inf, -inf}, -inf},
      {"-inf elements add nothing", {-inf, 2.5, -inf}, 2.5},
      {"one element gives itself", {-1234.5}, -1234.5},
      {"the largest double alone", {1.7976931348623157e308}, 1.7976931348623157e308},
      {"-0 alone gives log(exp(-0)) = +0", {-0.0}, 0.0},
      {"+inf among finite elements", {1.0, inf, 3.0}, inf},
      {"+inf beside -inf: no inf - inf", {-inf, inf}, inf},
      {"+inf twice", {inf, inf}, inf},
      {"NaN among finite elements", {1.0, nan_, 3.0}, nan_},
      {"NaN after +inf", {inf, nan_}, nan_},
      {"NaN before +inf", {nan_, inf}, nan_},
      {"NaN beside -inf", {-inf, nan_}, nan_},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same_bits(logsumexp(c.x.data(), c.x.size(), 1), c.value) ||
                (std::isnan(c.value) && std::isnan(logsumexp(c.x.data(), c.x.size(), 1))))
        << c.reason << ": got " << logsumexp(c.x.data(), c.x.size(), 1);
}

// The method as util.cpp states it, one element at a time: the first
// occurrence of the largest element by `>`, left out of the sum; the other
// terms added in order with Neumaier's compensation.
double element_by_element(const double* x, std::size_t n, std::size_t stride) {
  double largest = -inf;
  std::size_t where = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(x[i * stride])) return nan_;
    if (x[i * stride] > largest) {
      largest = x[i * stride];
      where = i;
    }
  }
  if (!std::isfinite(largest)) return largest;
  double sum = 0;
  double lost = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == where) continue;
    double term = std::exp(x[i * stride] - largest);
    double next = sum + term;
    lost += sum >= term ? (sum - next) + term : (term - next) + sum;
    sum = next;
  }
  return largest + std::log1p(sum + lost);
}

// Runs of every length about the lanes (2 and 4) and the blocks (256), read
// at strides 1 and 3, of values of three kinds: spread over [-800, 800]
// (terms that underflow); drawn from a few values (ties of the largest
// within and across blocks, +0 beside -0); the first kind with one in 40 a
// special double (NaN, +-inf, +-0, subnormals, the largest magnitudes); and
// one NaN, in the lanes or after them, among -inf or after +inf (where no
// exp would carry it to the result).
TEST(Logsumexp, SameBitsAsTheMethodOneElementAtATime) {
  const double specials[] = {nan_,
                             inf,
                             -inf,
                             0.0,
                             -0.0,
                             4.9406564584124654e-324,
                             -4.9406564584124654e-324,
                             2.2250738585072009e-308,
                             1.7976931348623157e308,
                             -1.7976931348623157e308};
  const double few[] = {0.0, -0.0, -1.5, 2.0, -40.0, 2.0};
  std::mt19937_64 bits(20240611);
  auto unit = [&] { return static_cast<double>(bits() >> 11) * 0x1p-53; };  // [0, 1)
  const std::size_t lengths[] = {1,  2,  3,  4,   5,   7,   8,   9,   15,  16,
                                 17, 31, 33, 255, 256, 257, 511, 512, 513, 1000};
  for (std::size_t n : lengths) {
    for (std::size_t stride : {1, 3}) {
      for (int kind = 0; kind < 4; ++kind) {
        for (int draw = 0; draw < 20; ++draw) {
          std::vector<double> x(n * stride, nan_);  // the gaps NaN: never read
          for (std::size_t i = 0; i < n; ++i) {
            double v = kind == 1 ? few[bits() % 6] : 1600 * unit() - 800;
            if (kind == 2 && bits() % 40 == 0) v = specials[bits() % 10];
            x[i * stride] = v;
          }
          if (kind == 3) {  // -inf or +inf first, and one NaN: among the last ten, then anywhere
            for (std::size_t i = 0; i < n; ++i)
              if (draw % 2 == 0) x[i * stride] = -inf;
            if (draw % 2 == 1) x[0] = inf;
            x[(draw < 10 ? n - 1 - draw % n : (draw * 37) % n) * stride] = nan_;
          }
          double expected = element_by_element(x.data(), n, stride);
          double got = logsumexp(x.data(), n, stride);
          EXPECT_TRUE(same_bits(got, expected) || (std::isnan(got) && std::isnan(expected)))
              << "n " << n << ", stride " << stride << ", kind " << kind << ", draw " << draw
              << ": " << got << " != " << expected;
        }
      }
    }
  }
}

}  // namespace
