// tetragamma.cpp -- the command x = tetragamma(n): psi''(n), element by
// element.
//
// A dense n of any shape gives a real double array of its shape. A sparse n
// is accepted only when every element is stored, and gives a sparse result
// with n's pattern. Only real parts are used: a complex n gives a real result.

#include <cstddef>
#include <cstring>

#include "mex.h"
#include "util.h"

namespace {

// A real sparse array with the pattern of the sparse array `n`; its values
// are left for the caller to fill.
mxArray* real_sparse_like(const mxArray* n) {
  std::size_t columns = mxGetN(n);
  mwIndex* jc = mxGetJc(n);
  std::size_t stored = static_cast<std::size_t>(jc[columns]);
  mxArray* x = mxCreateSparse(mxGetM(n), columns, stored, mxREAL);
  if (stored > 0) std::memcpy(mxGetIr(x), mxGetIr(n), stored * sizeof(mwIndex));
  std::memcpy(mxGetJc(x), jc, (columns + 1) * sizeof(mwIndex));
  return x;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  if (nrhs != 1 || nlhs > 1) mexErrMsgTxt("Usage: x = tetragamma(n)");
  const mxArray* n = prhs[0];
  // The values are read as doubles and a sparse copy is written as doubles,
  // so any other class would be read or written past its end.
  if (!mxIsDouble(n)) mexErrMsgTxt("Input argument 1 must be of type double.");

  mwSize ndims = mxGetNumberOfDimensions(n);
  const mwSize* dims = mxGetDimensions(n);
  const double* values = mxGetPr(n);
  std::size_t count = mxGetNumberOfElements(n);

  if (mxIsSparse(n)) {
    // The result keeps n's pattern but never its imaginary part: the new
    // values are the tetragamma of the real parts alone.
    plhs[0] = mxIsComplex(n) ? real_sparse_like(n) : mxDuplicateArray(n);
    std::size_t stored = static_cast<std::size_t>(mxGetJc(n)[mxGetN(n)]);
    if (mxGetNumberOfElements(n) != stored) mexErrMsgTxt("Cannot handle sparse n.");
  } else {
    plhs[0] = mxCreateNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
  }

  double* result = mxGetPr(plhs[0]);
  for (std::size_t i = 0; i < count; ++i)
    result[i] = tetragamma(values[i]);
}
