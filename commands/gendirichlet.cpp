// gendirichlet.cpp -- the command x = gendirichlet(alpha, n): n rows, each a
// point of the simplex drawn from the Dirichlet distribution of the 1-by-K
// row alpha, or, for an m-by-K alpha, one row for each row of alpha (n, if
// given, must then be m). Normalised gamma draws taken in logs
// (variate/samplers.h), so every row is a valid point even when each alpha
// is far below 1e-3: its entries lie in [0, 1] and sum to 1 within a few
// ulps. A row whose alpha holds an entry that is not positive and finite
// is NaN. n defaults to 1 for a single row of alpha. A single alpha gives
// single rows, each entry the double entry of the same draws rounded once.
//
// The rows come in blocks, each from its own stream of the call's key
// (gateway/draws.h), so they are the same on any number of threads. Every
// refusal comes before the key is drawn: a refused call leaves the
// generator as it was.

#include <cstddef>
#include <cstdint>
#include <type_traits>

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
  gateway::Operand alpha = gateway::numeric_argument(call, 1, gateway::Classes::double_or_single);
  if (alpha.shape.ndims != 2)
    gateway::refuse_argument(call, 1, "notMatrix",
                             "be a matrix: one row of alpha, or one row for each draw.");
  const std::size_t alpha_rows = alpha.shape.dims[0];
  const std::size_t columns = alpha.shape.dims[1];
  std::size_t rows = alpha_rows;
  if (nrhs == 2) {
    rows = gateway::size_value(call, 2, gateway::scalar_argument(call, 2));
    if (alpha_rows != 1 && rows != alpha_rows)
      gateway::refuse_argument(call, 2, "sizeMismatch",
                               "be the number of rows of alpha, or alpha a single row.");
  }
  const std::size_t extents[2] = {rows, columns};
  const gateway::Shape shape = gateway::array_shape(call, extents, 2);
  // A single result is drawn a row at a time into doubles, one row of
  // `columns` for each block, then rounded once: scratch of up to twice the
  // result's bytes (for one row), refused with the result when the two
  // together are more than the computer has.
  const bool single = gateway::single_result(alpha);
  const std::size_t blocks = rows == 0 ? 0 : (rows - 1) / kRowsPerBlock + 1;
  double* rows_drawn = gateway::scratch_doubles(
      call, single ? blocks * columns : 0,
      gateway::result_bytes(shape, 1, single ? sizeof(float) : sizeof(double)));
  gateway::Output x = gateway::create_output(call, shape, single);
  const uint64_t key = gateway::take_key();
  if (columns == 0) return;  // no entries (and alpha may hold no values to point into)
  gateway::with_classes(alpha, x, [&](const auto* a, auto* out) {
    using Out = std::remove_pointer_t<decltype(out)>;
    gateway::for_blocks(
        rows, kRowsPerBlock, key, [&](samplers::Stream& st, std::size_t begin, std::size_t end) {
          samplers::Normal normal;
          for (std::size_t i = begin; i < end; ++i) {
            const auto* alpha_i = a + (alpha_rows == 1 ? 0 : i);
            if constexpr (std::is_same_v<Out, double>) {
              samplers::dirichlet(st, normal, alpha_i, alpha_rows, columns, out + i, rows);
            } else {
              double* row = rows_drawn + begin / kRowsPerBlock * columns;
              samplers::dirichlet(st, normal, alpha_i, alpha_rows, columns, row, 1);
              for (std::size_t j = 0; j < columns; ++j)
                out[i + j * rows] = static_cast<float>(row[j]);
            }
          }
        });
  });
}
