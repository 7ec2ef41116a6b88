// genwishart.cpp -- the command w = genwishart(sigma, nu) /
// genwishart(sigma, nu, n): a d-by-d draw (d-by-d-by-n for n) from the
// Wishart distribution of scale sigma, symmetric positive definite, and nu
// degrees of freedom, not necessarily whole (the Bartlett decomposition with
// chi-square draws from the gamma sampler; variate/samplers.h). nu must
// exceed d - 1: any other nu, NaN and Inf included, gives NaN draws. Each
// draw is exactly symmetric. A single sigma or nu (read exactly as doubles)
// gives single draws, each entry the double entry of the same draws rounded
// once, as + gives single when either operand is.
//
// The draws come in blocks of matrices, each from its own stream of the
// call's key (gateway/draws.h), so they are the same on any number of
// threads. sigma's Cholesky factor and all memory are made before the key
// is drawn: a refused call leaves the generator as it was.

#include <cstddef>
#include <cstdint>

#include "gateway/draws.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "variate/samplers.h"

namespace {

// Matrices a block.
const std::size_t kMatricesPerBlock = 16;

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genwishart", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 3, 1, "Usage: w = genwishart(sigma, nu) or genwishart(sigma, nu, n)");
  gateway::Operand sigma = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  if (sigma.shape.ndims != 2 || sigma.shape.dims[0] != sigma.shape.dims[1])
    gateway::refuse_argument(call, 1, "notSquare", "be a square matrix.");
  const std::size_t d = sigma.shape.dims[0];
  const std::size_t d2 = d * d;
  // sigma's factor l and, for a single sigma, sigma as doubles (converted
  // exactly) after it.
  const std::size_t factor_count = sigma.single ? 2 * d2 : d2;
  double* l = gateway::scratch_doubles(call, factor_count);
  const double* s = sigma.values;
  if (sigma.single) {
    double* converted = l + d2;
    for (std::size_t i = 0; i < d2; ++i)
      converted[i] = sigma.at(i);
    s = converted;
  }
  if (!samplers::cholesky(s, d, l))
    gateway::refuse_argument(call, 1, "notPositiveDefinite", "be symmetric positive definite.");
  bool single_nu = false;
  const double nu =
      gateway::scalar_argument(call, 2, gateway::Classes::double_or_single, &single_nu);
  std::size_t n = 1;
  if (nrhs == 3) n = gateway::size_value(call, 3, gateway::scalar_argument(call, 3));
  const std::size_t extents[3] = {d, d, n};
  const gateway::Shape shape = gateway::array_shape(call, extents, 3);
  // The class of the draws: single when sigma or nu is, as for + in the host.
  const bool single = sigma.single || single_nu;
  // Each block's scratch: the product l a, and for single draws the double
  // draw before its rounding.
  const std::size_t blocks = n == 0 ? 0 : (n - 1) / kMatricesPerBlock + 1;
  const std::size_t per_block = single ? 2 * d2 : d2;
  // Refused with the result and the factor when together they are more
  // than the computer has (the result's bytes, at most PTRDIFF_MAX by its
  // shape, and the factor's, at most the memory, add up within a size).
  double* work = gateway::scratch_doubles(
      call, blocks * per_block,
      gateway::result_bytes(shape, 1, single ? sizeof(float) : sizeof(double)) +
          factor_count * sizeof(double));
  gateway::Output w = gateway::create_output(call, shape, single);
  const uint64_t key = gateway::take_key();
  // A 0x0 sigma gives n empty matrices: nothing to draw, however large n
  // (walking its blocks would take as long as n says).
  if (d2 == 0) return;
  gateway::for_blocks(
      n, kMatricesPerBlock, key, [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
        samplers::Normal normal;
        double* b = work + begin / kMatricesPerBlock * per_block;
        for (std::size_t m = begin; m < end; ++m) {
          if (!single) {
            samplers::wishart(st, normal, l, d, nu, b, static_cast<double*>(w.data) + m * d2);
            continue;
          }
          double* drawn = b + d2;
          samplers::wishart(st, normal, l, d, nu, b, drawn);
          float* out = static_cast<float*>(w.data) + m * d2;
          for (std::size_t i = 0; i < d2; ++i)
            out[i] = static_cast<float>(drawn[i]);
        }
      });
}
