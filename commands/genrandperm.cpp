// genrandperm.cpp -- the command p = genrandperm(n) / genrandperm(n, k): a
// row of the first k entries (k = n by default) of a permutation of 1..n
// uniform over all n! (Durstenfeld's Fisher-Yates shuffle over exact
// bounded integers; variate/samplers.h), from the generator genstate seeds.
// n is a whole number from 0 to 2^31 - 1, k one from 0 to n.
//
// The shuffle is one sequence of swaps, so it runs on the calling thread
// from the stream of block 0 of the call's key (gateway/draws.h): the same
// on any number of threads. With k far below n it keeps only the positions
// it moved, in memory of order k; the draws, and so the bits, are the same
// as with every position held. Every refusal comes before the key is
// drawn, and every block of memory is obtained before it too: a refused
// call leaves the generator as it was.

#include <cmath>
#include <cstdint>

#include "gateway/draws.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "variate/samplers.h"

namespace {

// The largest n: 2^31 - 1, as randperm's doubles index an array.
const double kLargestN = 2147483647;

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genrandperm", nlhs, plhs, nrhs, prhs);
  call.require_counts(1, 2, 1, "Usage: p = genrandperm(n) or genrandperm(n, k)");
  const double n = gateway::scalar_argument(call, 1);
  if (!(n >= 0 && n <= kLargestN && std::floor(n) == n))
    gateway::refuse_argument(call, 1, "badN", "be a whole number from 0 to 2147483647.");
  const double k = nrhs == 2 ? gateway::scalar_argument(call, 2) : n;
  if (!(k >= 0 && k <= n && std::floor(k) == k))
    gateway::refuse_argument(call, 2, "badK", "be a whole number from 0 to n.");
  const uint64_t whole_n = static_cast<uint64_t>(n);
  const uint64_t whole_k = static_cast<uint64_t>(k);

  mwSize* dims = static_cast<mwSize*>(mxMalloc(2 * sizeof(mwSize)));
  dims[0] = 1;
  dims[1] = static_cast<mwSize>(whole_k);
  double* p = gateway::create_result(
      call, gateway::Shape{2, dims, static_cast<std::size_t>(whole_k), false});
  // The positions: the result itself when it is the whole permutation; a map
  // of 2^j slots (the least at least 2k, so probes stay short) when that
  // takes under a quarter of the memory of n positions; else n doubles.
  double* full = nullptr;  // null for an empty result too: test `slots`
  uint64_t* slots = nullptr;
  std::size_t slot_count = 2;
  while (slot_count < 2 * whole_k)
    slot_count *= 2;
  if (whole_k == whole_n) {
    full = p;
  } else if (4 * slot_count * sizeof(uint64_t) < whole_n * sizeof(double)) {
    gateway::require_memory(call, slot_count * sizeof(uint64_t) + whole_k * sizeof(double));
    slots = static_cast<uint64_t*>(mxMalloc(slot_count * sizeof(uint64_t)));
  } else {
    gateway::require_memory(call, (whole_n + whole_k) * sizeof(double));
    full = static_cast<double*>(mxMalloc(whole_n * sizeof(double)));
  }
  const uint64_t key = gateway::take_key();
  samplers::Stream stream(key, 0);
  if (slots) {
    samplers::PositionMap map(slots, slot_count);
    samplers::permutation(stream, whole_n, whole_k, nullptr, &map, p);
  } else {
    samplers::permutation(stream, whole_n, whole_k, full, nullptr, p);
  }
}
