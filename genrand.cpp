// genrand.cpp -- the command u = genrand(n) / genrand(m, n, ...) /
// genrand([m n ...]): an array of that size filled, in storage order, with
// draws of the variate library's Uniform, on (0, 1).
//
// Sizes are read as rand reads them: no argument gives one draw, one scalar
// n an n-by-n array, one vector its elements as the dimensions ([] gives
// 0x0), several scalars one dimension each. Every size is a whole number, 0
// or more. The generator is the one genstate seeds: both plug-ins load the
// same libvariate.so from their folder, so after genstate(s) the draws are
// the same in every host and build. Every refusal comes before the first
// draw, so a refused call leaves the generator as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "mex.h"
#include "variate.h"

namespace {

const char* const usage = "Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])";

// The most elements, and so the largest size, an array of doubles may have:
// its bytes must be countable in a signed size.
const std::size_t max_elements = PTRDIFF_MAX / sizeof(double);

// Ends the call with `format`, whose one %d is the argument's number.
void refuse(const char* format, int k) {
  char message[120];
  std::snprintf(message, sizeof message, format, k);
  mexErrMsgTxt(message);
}

// Size argument k (from 1) is a real double array, dense or sparse with
// every element stored (its values are then every element in order).
void require_size_kind(const mxArray* a, int k) {
  if (!mxIsDouble(a)) refuse("Input argument %d must be of type double.", k);
  if (mxIsComplex(a)) refuse("Input argument %d must be real.", k);
  if (mxIsSparse(a) && static_cast<std::size_t>(mxGetJc(a)[mxGetN(a)]) != mxGetNumberOfElements(a))
    refuse("Input argument %d must be dense or sparse with every element stored.", k);
}

// A size from argument k: a whole number from 0 to max_elements.
std::size_t size_value(double v, int k) {
  if (!(v >= 0 && std::floor(v) == v && v <= static_cast<double>(max_elements)))
    refuse("Input argument %d must hold sizes: whole numbers from 0.", k);
  return static_cast<std::size_t>(v);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  if (nlhs > 1) mexErrMsgTxt(usage);

  // The dimensions, at least two, from the arguments.
  std::size_t ndims = 2;
  mwSize* dims = nullptr;
  if (nrhs == 0) {
    dims = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
    dims[0] = dims[1] = 1;
  } else if (nrhs == 1) {
    const mxArray* a = prhs[0];
    require_size_kind(a, 1);
    const double* v = mxGetPr(a);
    std::size_t count = mxGetNumberOfElements(a);
    bool vector = mxGetNumberOfDimensions(a) == 2 && (mxGetM(a) == 1 || mxGetN(a) == 1);
    if (count > 1 && !vector) mexErrMsgTxt("Input argument 1 must be a scalar or a vector.");
    if (count > 2) ndims = count;
    dims = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
    for (std::size_t d = 0; d < ndims; ++d)
      dims[d] = count == 0 ? 0 : size_value(count == 1 ? v[0] : v[d], 1);
  } else {
    ndims = static_cast<std::size_t>(nrhs);
    dims = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
    for (int k = 1; k <= nrhs; ++k) {
      const mxArray* a = prhs[k - 1];
      require_size_kind(a, k);
      const double* v = mxGetPr(a);
      if (mxGetNumberOfElements(a) != 1) refuse("Input argument %d must be a scalar.", k);
      dims[k - 1] = size_value(v[0], k);
    }
  }

  // The count, refused past max_elements; a zero extent makes it 0 however
  // large the others are.
  std::size_t count = 1;
  for (std::size_t d = 0; d < ndims; ++d)
    if (dims[d] == 0) count = 0;
  for (std::size_t d = 0; d < ndims && count != 0; ++d) {
    std::size_t e = static_cast<std::size_t>(dims[d]);
    if (count > max_elements / e) mexErrMsgTxt("The requested array is too large.");
    count *= e;
  }

  while (ndims > 2 && dims[ndims - 1] == 1)
    --ndims;
  // Every element is drawn below, on this thread alone (the draws are one
  // sequence): no zero-fill.
  plhs[0] = mxCreateUninitNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
  double* u = mxGetPr(plhs[0]);
  for (std::size_t i = 0; i < count; ++i)
    u[i] = Uniform();
}
