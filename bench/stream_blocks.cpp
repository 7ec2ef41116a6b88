// stream_blocks.cpp -- writes the concatenated output of the sampling
// commands' block streams to standard output, for dieharder
// (scripts/maintainer/dieharder_streams.sh): blocks 0, 1, 2, ... of one call's key, each
// samplers::Stream(key, b), WORDS 64-bit outputs of each in turn (4096 by
// default, a block of the element-wise samplers drawing one word an
// element), as raw little-endian bytes, until the reader closes the pipe.
//
//   stream_blocks [KEY [WORDS]]
//
// KEY is the call's key (decimal or 0x hexadecimal; default 1, a key with
// almost every bit 0, the hardest case for the seeding).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "variate/samplers.h"

int main(int argc, char** argv) {
  const uint64_t key = argc > 1 ? std::strtoull(argv[1], nullptr, 0) : 1;
  const std::size_t words = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 4096;
  std::vector<uint64_t> buffer(words);
  for (uint64_t b = 0;; ++b) {
    samplers::Stream st(key, b);
    for (uint64_t& w : buffer)
      w = st.next();
    if (std::fwrite(buffer.data(), sizeof(uint64_t), words, stdout) != words) return 0;
  }
}
