// bench_inputs.h -- the fixed argument sets of the benchmarks: the same
// numbers on every run and every machine, drawn from SplitMix64 with a fixed
// seed, in an order that mixes short and long recurrences as real data does.
#ifndef BENCH_BENCH_INPUTS_H
#define BENCH_BENCH_INPUTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench_inputs {

// A uniform double in [0, 1) from the top 53 bits of SplitMix64.
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : state_(seed) {}
  double next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z = z ^ (z >> 31);
    return static_cast<double>(z >> 11) * 0x1p-53;
  }

 private:
  std::uint64_t state_;
};

// `count` arguments uniform in (0.5, 50): every path of the positive
// polygamma functions from a full recurrence to none.
inline std::vector<double> positive(std::size_t count) {
  Uniform u(1);
  std::vector<double> x(count);
  for (double& v : x)
    v = 0.5 + 49.5 * u.next();
  return x;
}

// `count` arguments -(k + f) with a whole k in [0, 49] and f in [0.05, 0.95]:
// negative, never closer than 0.05 to a pole, so each takes the reflection.
inline std::vector<double> negative(std::size_t count) {
  Uniform u(2);
  std::vector<double> x(count);
  for (double& v : x) {
    double k = static_cast<double>(static_cast<int>(50 * u.next()));
    v = -(k + (0.05 + 0.9 * u.next()));
  }
  return x;
}

}  // namespace bench_inputs

#endif  // BENCH_BENCH_INPUTS_H
