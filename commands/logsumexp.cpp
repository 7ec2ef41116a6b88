// logsumexp.cpp -- the command y = logsumexp(x) / logsumexp(x, dim):
// log(sum(exp(x), dim)) without overflow or underflow, by the library's
// logsumexp along one dimension.
//
// The dimension and the result's shape are those of sum: by default the first
// dimension whose extent is not 1; the result has extent 1 there; a dim
// beyond x's dimensions leaves every element alone (logsumexp of one element
// is the element); [] counts as a 0x1 column, so logsumexp([]) is -Inf, the
// log of an empty sum. x is a real dense double or single array (a single x
// gives a single result, each run summed in double and rounded once); dim a
// positive whole number, double or single.

#include <cmath>
#include <cstddef>

#include "fast/logsumexp_passes.h"
#include "fast/util.h"
#include "gateway/gateway.h"
#include "mex.h"
#include "parallel/loop.h"

namespace {

// A run of a single array as logsumexp_passes.h reads it: element j at
// offset + j * stride. Offsets, not a pointer: an empty x may have no data
// at all, and an empty run reads nothing.
struct SingleRun {
  using Element = float;
  const float* singles;
  std::size_t offset, stride;
  const float* elements(std::size_t first, std::size_t count, float* scratch) const {
    if (stride == 1) return singles + (offset + first);
    for (std::size_t k = 0; k < count; ++k)
      scratch[k] = singles[offset + (first + k) * stride];
    return scratch;
  }
  const double* doubles(std::size_t first, std::size_t count, double* scratch) const {
    if (stride == 1) {
      gateway::convert_values(singles + (offset + first), scratch, count);
    } else {
      for (std::size_t k = 0; k < count; ++k)
        scratch[k] = gateway::widened(singles + (offset + (first + k) * stride));
    }
    return scratch;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("logsumexp", nlhs, plhs, nrhs, prhs);
  call.require_counts(1, 2, 1, "Usage: y = logsumexp(x) or y = logsumexp(x, dim)");
  gateway::Operand x = gateway::dense_argument(call, 1, gateway::Classes::double_or_single);
  double dim = 0;  // none given
  if (nrhs == 2) {
    gateway::Operand d = gateway::dense_argument(call, 2, gateway::Classes::double_or_single);
    if (d.shape.count != 1) call.refuse("notScalar", "Input argument 2 must be a scalar.");
    dim = d.at(0);
    if (!(dim >= 1 && std::floor(dim) == dim && std::isfinite(dim)))
      call.refuse("badDimension", "Input argument 2 must be a positive whole number.");
  }

  // The extents of x, [] counted as 0x1 (as sum counts it).
  std::size_t ndims = x.shape.ndims;
  mwSize* extents = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
  for (std::size_t d = 0; d < ndims; ++d)
    extents[d] = x.shape.dims[d];
  if (ndims == 2 && extents[0] == 0 && extents[1] == 0) extents[1] = 1;

  // The dimension summed along, from 0; ndims for one past the last, where
  // every element stands alone.
  std::size_t along = 0;
  if (dim != 0) {
    along = dim > static_cast<double>(ndims) ? ndims : static_cast<std::size_t>(dim) - 1;
  } else {
    while (along + 1 < ndims && extents[along] == 1)
      ++along;
  }

  // x as before x length x after, summed along the middle.
  std::size_t before = 1;
  std::size_t length = 1;
  std::size_t after = 1;
  for (std::size_t d = 0; d < ndims; ++d) {
    std::size_t e = static_cast<std::size_t>(extents[d]);
    if (d < along) before *= e;
    if (d == along) length = e;
    if (d > along) after *= e;
  }
  if (along < ndims) extents[along] = 1;
  while (ndims > 2 && extents[ndims - 1] == 1)
    --ndims;

  gateway::Shape shape = {static_cast<mwSize>(ndims), extents, before * after, false};
  // Run r (o = r / before, i = r % before) starts at o * before * length + i
  // and steps by before. Each result is its run's alone, so the runs go
  // over threads (parallel/loop.h, each weighing its length) with the same
  // bits on any count.
  if (x.single) {
    // Each run read by the library's own passes, its largest found among
    // the floats and its terms from doubles (exact) a block at a time,
    // summed in double and rounded once: no double copy of the run, which
    // may be the whole of x.
    gateway::Output y = gateway::create_output(call, shape, true);
    parallel::for_items(shape.count, length, [&](std::size_t begin, std::size_t end) {
      for (std::size_t r = begin; r < end; ++r) {
        const std::size_t first = r / before * before * length + r % before;
        gateway::store(y, r,
                       logsumexp_passes::logsumexp(SingleRun{x.singles, first, before}, length));
      }
    });
    return;
  }
  double* y = gateway::create_result(call, shape);
  parallel::for_items(shape.count, length, [&](std::size_t begin, std::size_t end) {
    for (std::size_t r = begin; r < end; ++r) {
      // An empty x may have no data at all: no offset from it then.
      const double* run =
          length == 0 ? x.values : x.values + (r / before * before * length + r % before);
      y[r] = logsumexp(run, length, before);
    }
  });
}
