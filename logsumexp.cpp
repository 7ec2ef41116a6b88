// logsumexp.cpp -- the command y = logsumexp(x) / logsumexp(x, dim):
// log(sum(exp(x), dim)) without overflow or underflow, by the library's
// logsumexp along one dimension.
//
// The dimension and the result's shape are those of sum: by default the first
// dimension whose extent is not 1; the result has extent 1 there; a dim
// beyond x's dimensions leaves every element alone (logsumexp of one element
// is the element); [] counts as a 0x1 column, so logsumexp([]) is -Inf, the
// log of an empty sum. x is a real dense double array; dim a positive whole
// number.

#include <cmath>
#include <cstddef>

#include "mex.h"
#include "util.h"

namespace {

const char* const usage = "Usage: y = logsumexp(x) or y = logsumexp(x, dim)";

// Argument k (from 1) is a real dense double array, or the call ends.
void require_real_dense_double(const mxArray* a, int k) {
  static const char* const not_double[] = {"Input argument 1 must be of type double.",
                                           "Input argument 2 must be of type double."};
  static const char* const complex[] = {"Input argument 1 must be real.",
                                        "Input argument 2 must be real."};
  static const char* const sparse[] = {"Input argument 1 must not be sparse.",
                                       "Input argument 2 must not be sparse."};
  if (!mxIsDouble(a)) mexErrMsgTxt(not_double[k - 1]);
  if (mxIsComplex(a)) mexErrMsgTxt(complex[k - 1]);
  if (mxIsSparse(a)) mexErrMsgTxt(sparse[k - 1]);
}

// The dimension argument: a positive whole number, any size.
double dimension_argument(const mxArray* a) {
  require_real_dense_double(a, 2);
  if (mxGetNumberOfElements(a) != 1) mexErrMsgTxt("Input argument 2 must be a scalar.");
  double dim = mxGetPr(a)[0];
  if (!(dim >= 1 && std::floor(dim) == dim && std::isfinite(dim)))
    mexErrMsgTxt("Input argument 2 must be a positive whole number.");
  return dim;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  if (nrhs < 1 || nrhs > 2 || nlhs > 1) mexErrMsgTxt(usage);
  const mxArray* x = prhs[0];
  require_real_dense_double(x, 1);
  const double* values = mxGetPr(x);
  std::size_t ndims = mxGetNumberOfDimensions(x);
  const mwSize* dims = mxGetDimensions(x);
  double dim = nrhs == 2 ? dimension_argument(prhs[1]) : 0;

  // The extents of x, [] counted as 0x1 (as sum counts it).
  mwSize* extents = static_cast<mwSize*>(mxMalloc(ndims * sizeof(mwSize)));
  for (std::size_t d = 0; d < ndims; ++d)
    extents[d] = dims[d];
  if (ndims == 2 && extents[0] == 0 && extents[1] == 0) extents[1] = 1;
  // The dimension summed along, from 0; ndims for one past the last, where
  // every element stands alone.
  std::size_t along = 0;
  if (nrhs == 2) {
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

  // Every element is written below: no zero-fill.
  plhs[0] = mxCreateUninitNumericArray(ndims, extents, mxDOUBLE_CLASS, mxREAL);
  double* y = mxGetPr(plhs[0]);
  for (std::size_t o = 0; o < after; ++o) {
    for (std::size_t i = 0; i < before; ++i) {
      // An empty x may have no data at all: no offset from it then.
      const double* run = length == 0 ? values : values + o * before * length + i;
      y[o * before + i] = logsumexp(run, length, before);
    }
  }
}
