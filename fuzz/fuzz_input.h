// fuzz_input.h -- reads a fuzzer's input front to back as a stream of small
// choices and doubles. Past the end every read gives 0, so any input, the
// empty one included, decodes to something.
#ifndef FUZZ_FUZZ_INPUT_H
#define FUZZ_FUZZ_INPUT_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace fuzz {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }

  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  // A choice among `n` (n > 0) from one byte.
  unsigned choice(unsigned n) { return byte() % n; }

  bool flag() { return (byte() & 1) != 0; }

  // `n` raw bytes into `out` (zeros past the end of the input).
  void bytes(void* out, std::size_t n) {
    std::size_t have = pos_ < size_ ? size_ - pos_ : 0;
    std::size_t take = n < have ? n : have;
    if (take > 0) std::memcpy(out, data_ + pos_, take);
    if (take < n) std::memset(static_cast<uint8_t*>(out) + take, 0, n - take);
    pos_ += take;
  }

  uint32_t u32() {
    uint32_t v;
    bytes(&v, sizeof v);
    return v;
  }

  // Any double: a byte below 0x80 picks one of the values below (where the
  // functions and commands change behaviour), otherwise the next eight bytes
  // are its bit pattern, NaN payloads and subnormals included.
  double real() {
    uint8_t selector = byte();
    if (selector < 0x80) return special(selector);
    double v;
    bytes(&v, sizeof v);
    return v;
  }

 private:
  static double from_bits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

  static double special(uint8_t k) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.5,
        -0.5,
        2.0,
        3.0,
        -2.5,
        10.0,
        1e-3,
        1e4,
        2010000.0,  // 10000 * 201: the two-logarithm boundary at n = 201
        1e16,
        1e300,
        -1e300,
        inf,
        -inf,
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        from_bits(0x7ff0000000000001),  // a signalling NaN
        from_bits(0xfff8000000000123),  // a negative quiet NaN with a payload
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::epsilon(),
        2147483647.0,
        2147483647.5,
        2147483648.0,
        -2147483648.0,
        -2147483648.5,
        -2147483649.0,
        9007199254740992.0,   // 2^53
        -4503599627370496.0,  // -2^52: whole, a pole
        1.9,
        -1.9,
    };
    return values[k % (sizeof values / sizeof values[0])];
  }

  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace fuzz

#endif  // FUZZ_FUZZ_INPUT_H
