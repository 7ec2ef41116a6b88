// genrand.cpp -- the command u = genrand(n) / genrand(m, n, ...) /
// genrand([m n ...]): an array of that size filled, in storage order, with
// draws of the variate library's Uniform, on (0, 1).
//
// Sizes are read as rand reads them: no argument gives one draw, one scalar
// n an n-by-n array, one vector its elements as the dimensions ([] gives
// 0x0), several scalars one dimension each. Every size is a whole number, 0
// or more. The generator is the one genstate seeds: both plug-ins load the
// same libvariate.so from their folder, so after genstate(s) the draws are
// the same in every host and build. The draws are made on the calling
// thread, one after the other: the generator's state is not locked. Every
// refusal comes before the first draw, so a refused call leaves the
// generator as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "gateway/gateway.h"
#include "mex.h"
#include "variate/variate.h"

namespace {

// The most elements, and so the largest size, an array of doubles may have:
// its bytes must be countable in a signed size.
const std::size_t max_elements = PTRDIFF_MAX / sizeof(double);

// A size from argument k: a whole number from 0 to max_elements.
mwSize size_value(const gateway::Call& call, int k, double v) {
  if (!(v >= 0 && std::floor(v) == v && v <= static_cast<double>(max_elements)))
    gateway::refuse_argument(call, k, "badSize", "hold sizes: whole numbers from 0.");
  return static_cast<mwSize>(v);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genrand", nlhs, plhs, nrhs, prhs);
  // Any number of sizes; one result at most.
  if (nlhs > 1)
    call.refuse("usage", "Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])");

  // The dimensions, at least two, from the arguments.
  std::size_t ndims = 2;
  mwSize* dims = nullptr;
  if (nrhs == 0) {
    dims = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
    dims[0] = dims[1] = 1;
  } else if (nrhs == 1) {
    gateway::Operand v = gateway::numeric_argument(call, 1);
    std::size_t count = v.shape.count;
    bool vector = v.shape.ndims == 2 && (v.shape.dims[0] == 1 || v.shape.dims[1] == 1);
    if (count > 1 && !vector)
      call.refuse("notVector", "Input argument 1 must be a scalar or a vector.");
    if (count > 2) ndims = count;
    dims = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
    for (std::size_t d = 0; d < ndims; ++d)
      dims[d] = count == 0 ? 0 : size_value(call, 1, v.values[count == 1 ? 0 : d]);
  } else {
    ndims = static_cast<std::size_t>(nrhs);
    dims = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
    for (int k = 1; k <= nrhs; ++k)
      dims[k - 1] = size_value(call, k, gateway::scalar_argument(call, k));
  }

  // The count, refused past max_elements; a zero extent makes it 0 however
  // large the others are.
  std::size_t count = 1;
  for (std::size_t d = 0; d < ndims; ++d)
    if (dims[d] == 0) count = 0;
  for (std::size_t d = 0; d < ndims && count != 0; ++d) {
    std::size_t e = static_cast<std::size_t>(dims[d]);
    if (count > max_elements / e) call.refuse("tooLarge", "The requested array is too large.");
    count *= e;
  }

  while (ndims > 2 && dims[ndims - 1] == 1)
    --ndims;
  gateway::Shape shape = {static_cast<mwSize>(ndims), dims, count, false};
  double* u = gateway::create_result(call, shape);
  // One sequence of draws, in storage order on this thread: never the
  // parallel element loop.
  for (std::size_t i = 0; i < count; ++i)
    u[i] = Uniform();
}
