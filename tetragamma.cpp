// tetragamma.cpp -- the command x = tetragamma(n): psi''(n), element by
// element.
//
// A dense n of any shape gives a real double array of its shape. A sparse n
// is accepted only when every element is stored, and gives a sparse result
// with n's pattern. Only real parts are used: a complex n gives a real result.

#include <cstddef>
#include <cstring>

#include "kernels.h"
#include "loop.h"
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

// The number of entries stored in the sparse array `n`: the last column
// start. The column count is the element count over the row count, which
// asks n for no dimension list (see mexFunction); an array without rows has
// no entry whatever its column count.
std::size_t stored_count(const mxArray* n) {
  std::size_t rows = mxGetM(n);
  if (rows == 0) return 0;
  std::size_t columns = mxGetNumberOfElements(n) / rows;
  return static_cast<std::size_t>(mxGetJc(n)[columns]);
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

  // Octave 7.3 caches an argument's dimension list when it is asked for one
  // (mxGetN and mxGetNumberOfDimensions ask) and loses the list, never freed,
  // when the argument is then duplicated or converted (mxGetPr of a complex
  // array). So n is asked for no dimension before its values are read (the
  // conversion) and, when real and sparse, duplicated; the dense path asks
  // only after reading them.
  bool sparse = mxIsSparse(n);
  if (sparse) {
    // Refused on the stored count before anything is read or copied, so that
    // a huge sparse n holding few entries is refused at once.
    if (mxGetNumberOfElements(n) != stored_count(n)) mexErrMsgTxt("Cannot handle sparse n.");
  }

  const double* values = mxGetPr(n);
  std::size_t count = mxGetNumberOfElements(n);
  if (sparse) {
    // The result keeps n's pattern but never its imaginary part: the new
    // values are the tetragamma of the real parts alone.
    plhs[0] = mxIsComplex(n) ? real_sparse_like(n) : mxDuplicateArray(n);
  } else {
    plhs[0] = mxCreateUninitNumericArray(mxGetNumberOfDimensions(n), mxGetDimensions(n),
                                         mxDOUBLE_CLASS, mxREAL);
  }

  double* result = mxGetPr(plhs[0]);
  parallel::for_elements(count, [&](std::size_t begin, std::size_t end) {
    kernels::tetragamma(values + begin, result + begin, end - begin);
  });
}
