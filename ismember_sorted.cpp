// ismember_sorted.cpp -- the command tf = ismember_sorted(a, s): for each
// element of a, whether it occurs in s, by the library's one merging pass.
//
// a and s are real dense double arrays of any shape, each non-decreasing in
// storage order with any NaNs last, as sort places them; tf is a logical
// array of a's shape. The command tests the order itself, in one pass over
// each argument, since the library would answer wrongly for unsorted input
// without a sign. As with ismember, NaN is a member of nothing: the library
// never flags a NaN of a, and a NaN of s, which comes after every number of
// s, matches nothing. -0 and +0 are equal.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "mex.h"
#include "util.h"

namespace {

const char* const usage = "Usage: tf = ismember_sorted(a, s)";

// The library counts elements in 32 bits; it is given at most this many.
const std::size_t max_elements = 2147483647;  // 2^31 - 1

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

// True when x[0..n) is non-decreasing with any NaNs last: each number is at
// least the one before it, and nothing but NaN follows a NaN.
bool sorted_nan_last(const double* x, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    if (std::isnan(x[i])) continue;
    if (!(x[i - 1] <= x[i])) return false;  // also false after a NaN
  }
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  if (nrhs != 2 || nlhs > 1) mexErrMsgTxt(usage);
  const mxArray* a = prhs[0];
  const mxArray* s = prhs[1];
  require_real_dense_double(a, 1);
  require_real_dense_double(s, 2);
  std::size_t na = mxGetNumberOfElements(a);
  std::size_t ns = mxGetNumberOfElements(s);
  if (na > max_elements) mexErrMsgTxt("Input argument 1 must have at most 2^31 - 1 elements.");
  if (ns > max_elements) mexErrMsgTxt("Input argument 2 must have at most 2^31 - 1 elements.");
  const double* av = mxGetPr(a);
  const double* sv = mxGetPr(s);
  if (!sorted_nan_last(av, na))
    mexErrMsgTxt("Input argument 1 must be sorted in non-decreasing order, NaNs last.");
  if (!sorted_nan_last(sv, ns))
    mexErrMsgTxt("Input argument 2 must be sorted in non-decreasing order, NaNs last.");

  int32_t* flags = ismember_sorted(av, static_cast<uint32_t>(na), sv, static_cast<uint32_t>(ns));
  plhs[0] = mxCreateLogicalArray(mxGetNumberOfDimensions(a), mxGetDimensions(a));
  mxLogical* tf = static_cast<mxLogical*>(mxGetData(plhs[0]));
  for (std::size_t i = 0; i < na; ++i)
    tf[i] = flags[i] != 0;
}
