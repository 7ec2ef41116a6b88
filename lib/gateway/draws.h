// draws.h -- what the sampling commands share: the sizes they read, the
// call's key from the generator genstate seeds, and the loop over fixed
// blocks of the output, each with its own stream, on any number of threads
// with the same bits.
//
// The scheme (docs/samplers.md): a call that passes every test takes two
// draws of variate's Uniform as its key, whatever the size of its result,
// so the generator after the call is the same for every size and thread
// count. Unit u of the output (an element, a Dirichlet row, a Wishart
// matrix) lies in block u / units_per_block, and block b draws from
// samplers::Stream(key, b) alone, so its values depend on the key and b,
// never on which thread ran it or when.
//
// Sizes are read by gateway::size_arguments, as genrand reads them, and
// counts by gateway::size_value and gateway::array_shape, by the same rules.
// Included by the gateways that link variate; header-only over gateway.h
// and parallel/.
#ifndef GATEWAY_DRAWS_H
#define GATEWAY_DRAWS_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gateway/gateway.h"
#include "mex.h"
#include "parallel/loop.h"
#include "variate/samplers.h"
#include "variate/variate.h"

namespace gateway {

// The elements per block of the element-wise samplers: enough that a
// block's start (four SplitMix64 steps) is lost in its draws, few enough
// that 10^6 draws make hundreds of blocks to share out.
constexpr std::size_t kElementsPerBlock = 4096;

// The call's key: two draws from the generator. Taken only after every test
// of the call has passed, so a refused call leaves the generator as it was.
inline uint64_t take_key() {
  const double u1 = Uniform();
  const double u2 = Uniform();
  return samplers::key_from_uniforms(u1, u2);
}

// Calls body(stream, block, begin, end) for each block of `units` units,
// begin and end the block's units, stream samplers::Stream(key, block).
// The first block runs on the calling thread under the clock; the rest, if
// any, goes to as many threads as the time it measured says they are worth
// (parallel::threads_for), one block a chunk. The body must not call the
// host nor throw.
template <class Body>
void for_blocks(std::size_t units, std::size_t units_per_block, uint64_t key, const Body& body) {
  if (units == 0) return;
  const std::size_t blocks = (units - 1) / units_per_block + 1;
  auto run = [&](std::size_t b) {
    samplers::Stream stream(key, b);
    const std::size_t begin = b * units_per_block;
    const std::size_t end = begin + units_per_block < units ? begin + units_per_block : units;
    body(stream, begin, end);
  };
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  run(0);
  if (blocks == 1) return;
  int threads = 1;
  if (numtoolbox_get_threads() > 1) {
    double first_ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    threads = parallel::threads_for(first_ns * static_cast<double>(blocks - 1));
  }
  parallel::Pool* pool = threads > 1 ? parallel::plugin_pool() : nullptr;
  if (pool == nullptr) {
    for (std::size_t b = 1; b < blocks; ++b)
      run(b);
    return;
  }
  auto chunk = [](void* context, std::size_t c) { (*static_cast<decltype(run)*>(context))(c + 1); };
  pool->run(blocks - 1, threads, chunk, &run);
}

// True when shapes a and b have the same dimensions (trailing ones aside).
inline bool same_dimensions(const Shape& a, const Shape& b) {
  mwSize n = a.ndims > b.ndims ? a.ndims : b.ndims;
  for (mwSize d = 0; d < n; ++d)
    if (extent(a, d) != extent(b, d)) return false;
  return true;
}

// The parameter and the result's shape of NAME(p), NAME(p, n),
// NAME(p, m, n, ...) or NAME(p, [m n ...]), as randg and randp read them:
// argument 1 by numeric_argument, double or single (read as doubles: the
// result's class is the class name's, as for randg); the sizes by
// gateway::size_arguments, with the class name 'double' or 'single' last
// (`single` set for 'single'); with no sizes the result takes p's
// dimensions, with sizes p must be a scalar or have the requested
// dimensions ("Input argument 1 must be a scalar or of the requested
// size.", sizeMismatch).
struct Parameter {
  Operand p;
  Shape shape;
  bool single;
};
inline Parameter parameter_and_sizes(const Call& call) {
  Parameter r{numeric_argument(call, 1, Classes::double_or_single), {}, false};
  const int n = call.argument_count();
  if (n == 1 || (n == 2 && mxIsChar(call.argument(2)))) {
    if (n == 2) size_arguments(call, 2, &r.single);  // the class name alone: tested, 1x1
    r.shape = r.p.shape;
    r.shape.sparse = false;
    return r;
  }
  r.shape = size_arguments(call, 2, &r.single);
  if (r.p.shape.count != 1 && !same_dimensions(r.p.shape, r.shape))
    refuse_argument(call, 1, "sizeMismatch", "be a scalar or of the requested size.");
  return r;
}

// Calls f(p, out) with the parameter's values as `const double*` or
// `const float*` and the result's as `double*` or `float*`, as their classes
// are: each pair of classes gets its own loop, with no test of a class per
// element, and a double parameter into a double result the loop it always
// had.
template <class F>
void with_classes(const Operand& p, const Output& out, F f) {
  if (p.single) {
    if (out.single)
      f(p.singles, static_cast<float*>(out.data));
    else
      f(p.singles, static_cast<double*>(out.data));
  } else {
    if (out.single)
      f(p.values, static_cast<float*>(out.data));
    else
      f(p.values, static_cast<double*>(out.data));
  }
}

// out[i] = sampler(stream, p[i]) (p[0] for a scalar p) over the blocks of
// `count` elements, for an element-wise Sampler, default-constructed once a
// block (so what it keeps between draws, such as its constants for the last
// parameter, stays within the block) and called as sampler(Stream&, double):
// each parameter read as a double (a single exactly), each draw rounded
// once for a single result.
template <class Sampler>
void draw_elements(std::size_t count, const Operand& p, uint64_t key, const Output& out) {
  const bool scalar = p.shape.count == 1;
  with_classes(p, out, [&](const auto* in, auto* values) {
    using Out = std::remove_pointer_t<decltype(values)>;
    for_blocks(count, kElementsPerBlock, key,
               [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
                 Sampler sampler;
                 for (std::size_t i = begin; i < end; ++i)
                   values[i] = static_cast<Out>(sampler(st, widened(in + (scalar ? 0 : i))));
               });
  });
}

}  // namespace gateway

#endif  // GATEWAY_DRAWS_H
