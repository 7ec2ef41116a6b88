// gendirichlet.cpp -- the command x = gendirichlet(alpha, n): n rows, each a
// point of the simplex drawn from the Dirichlet distribution of the 1-by-K
// row alpha, or, for an m-by-K alpha, one row for each row of alpha (n, if
// given, must then be m). Normalised gamma draws taken in logs
// (variate/samplers.h), so every row is a valid point even when each alpha
// is far below 1e-3: its entries lie in [0, 1] and sum to 1 within a few
// ulps. A row whose alpha holds an entry that is not positive and finite
// is NaN. n defaults to 1 for a single row of alpha.
//
// The rows come in blocks, each from its own stream of the call's key
// (gateway/draws.h), so they are the same on any number of threads. Every
// refusal comes before the key is drawn: a refused call leaves the
// generator as it was.

#include <cmath>

#include "gateway/draws.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "variate/samplers.h"

namespace {

// Rows a block: a few thousand gamma draws for the K of a typical model.
const std::size_t kRowsPerBlock = 256;

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("gendirichlet", nlhs, plhs, nrhs, prhs);
  call.require_counts(1, 2, 1, "Usage: x = gendirichlet(alpha, n)");
  gateway::Operand alpha = gateway::numeric_argument(call, 1);
  if (alpha.shape.ndims != 2)
    gateway::refuse_argument(call, 1, "notMatrix",
                             "be a matrix: one row of alpha, or one row for each draw.");
  const std::size_t alpha_rows = alpha.shape.dims[0];
  const std::size_t columns = alpha.shape.dims[1];
  std::size_t rows = alpha_rows;
  if (nrhs == 2) {
    rows = gateway::count_value(call, 2, gateway::scalar_argument(call, 2));
    if (alpha_rows != 1 && rows != alpha_rows)
      gateway::refuse_argument(call, 2, "sizeMismatch",
                               "be the number of rows of alpha, or alpha a single row.");
  }
  if (columns != 0 && rows > gateway::kMaxElements / columns)
    call.refuse("tooLarge", "The requested array is too large.");
  mwSize* dims = static_cast<mwSize*>(mxMalloc(2 * sizeof(mwSize)));
  dims[0] = static_cast<mwSize>(rows);
  dims[1] = static_cast<mwSize>(columns);
  double* x = gateway::create_result(call, gateway::Shape{2, dims, rows * columns, false});
  const uint64_t key = gateway::take_key();
  const double* a = alpha.values;
  if (columns == 0) return;  // no entries (and alpha may hold no values to point into)
  gateway::for_blocks(rows, kRowsPerBlock, key,
                      [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
                        samplers::Normal normal;
                        for (std::size_t i = begin; i < end; ++i)
                          samplers::dirichlet(st, normal, a + (alpha_rows == 1 ? 0 : i), alpha_rows,
                                              columns, x + i, rows);
                      });
}
