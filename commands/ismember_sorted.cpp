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

#include "fast/util.h"
#include "gateway/gateway.h"
#include "mex.h"

namespace {

// The library counts elements in 32 bits; it is given at most this many.
const std::size_t max_elements = 2147483647;  // 2^31 - 1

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
  gateway::Call call("ismember_sorted", nlhs, plhs, nrhs, prhs);
  call.require_counts(2, 2, 1, "Usage: tf = ismember_sorted(a, s)");
  gateway::Operand a = gateway::dense_argument(call, 1);
  gateway::Operand s = gateway::dense_argument(call, 2);
  if (a.shape.count > max_elements)
    call.refuse("tooMany", "Input argument 1 must have at most 2^31 - 1 elements.");
  if (s.shape.count > max_elements)
    call.refuse("tooMany", "Input argument 2 must have at most 2^31 - 1 elements.");
  if (!sorted_nan_last(a.values, a.shape.count))
    call.refuse("notSorted", "Input argument 1 must be sorted in non-decreasing order, NaNs last.");
  if (!sorted_nan_last(s.values, s.shape.count))
    call.refuse("notSorted", "Input argument 2 must be sorted in non-decreasing order, NaNs last.");

  int32_t* flags = ismember_sorted(a.values, static_cast<uint32_t>(a.shape.count), s.values,
                                   static_cast<uint32_t>(s.shape.count));
  mxLogical* tf = gateway::create_logical_result(call, a.shape);
  for (std::size_t i = 0; i < a.shape.count; ++i)
    tf[i] = flags[i] != 0;
}
