// genwishart.cpp -- the command w = genwishart(sigma, nu) /
// genwishart(sigma, nu, n): a d-by-d draw (d-by-d-by-n for n) from the
// Wishart distribution of scale sigma, symmetric positive definite, and nu
// degrees of freedom, not necessarily whole (the Bartlett decomposition with
// chi-square draws from the gamma sampler; variate/samplers.h). nu must
// exceed d - 1: any other nu, NaN and Inf included, gives NaN draws. Each
// draw is exactly symmetric.
//
// The draws come in blocks of matrices, each from its own stream of the
// call's key (gateway/draws.h), so they are the same on any number of
// threads. sigma's Cholesky factor and all memory are made before the key
// is drawn: a refused call leaves the generator as it was.

#include <cmath>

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
  gateway::Operand sigma = gateway::numeric_argument(call, 1);
  if (sigma.shape.ndims != 2 || sigma.shape.dims[0] != sigma.shape.dims[1])
    gateway::refuse_argument(call, 1, "notSquare", "be a square matrix.");
  const std::size_t d = sigma.shape.dims[0];
  double* l = static_cast<double*>(mxMalloc((d * d > 0 ? d * d : 1) * sizeof(double)));
  if (!samplers::cholesky(sigma.values, d, l))
    gateway::refuse_argument(call, 1, "notPositiveDefinite", "be symmetric positive definite.");
  const double nu = gateway::scalar_argument(call, 2);
  std::size_t n = 1;
  if (nrhs == 3) n = gateway::count_value(call, 3, gateway::scalar_argument(call, 3));
  const std::size_t d2 = d * d;
  if (d2 != 0 && n > gateway::kMaxElements / d2)
    call.refuse("tooLarge", "The requested array is too large.");
  mwSize* dims = static_cast<mwSize*>(mxMalloc(3 * sizeof(mwSize)));
  dims[0] = dims[1] = static_cast<mwSize>(d);
  dims[2] = static_cast<mwSize>(n);
  double* w = gateway::create_result(call, gateway::Shape{n == 1 ? 2u : 3u, dims, n * d2, false});
  // One product l a a block.
  const std::size_t blocks = n == 0 ? 0 : (n - 1) / kMatricesPerBlock + 1;
  double* work =
      static_cast<double*>(mxMalloc((blocks * d2 > 0 ? blocks * d2 : 1) * sizeof(double)));
  const uint64_t key = gateway::take_key();
  // A 0x0 sigma gives n empty matrices: nothing to draw, however large n
  // (walking its blocks would take as long as n says).
  if (d2 == 0) return;
  gateway::for_blocks(n, kMatricesPerBlock, key,
                      [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
                        samplers::Normal normal;
                        double* b = work + begin / kMatricesPerBlock * d2;
                        for (std::size_t m = begin; m < end; ++m)
                          samplers::wishart(st, normal, l, d, nu, b, w + m * d2);
                      });
}
