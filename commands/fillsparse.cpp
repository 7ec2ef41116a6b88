// fillsparse.cpp -- the command s = fillsparse(s, v): a new sparse matrix with
// the size and pattern of the sparse double matrix s and, as its stored
// values, the elements of the dense double array v in storage order.
//
// Only s's size, column starts and row indices are used; its values are never
// read, so a complex s gives a real result unless v is complex. Each of the
// four parts of the result (values, imaginary parts, row indices, column
// starts) is one block copy (with the interleaved-complex interface, values
// and imaginary parts are one block of pairs), so the result holds exactly
// the bits of its sources: stored zeros stay stored and nothing is
// reordered.

#include <cstddef>
#include <cstring>

#include "gateway/gateway.h"
#include "mex.h"

namespace {

const char* const usage = "Usage: s = fillsparse(s,v) where numel(v) == nnz(s)";

// Tests 3 to 6: the kinds of the two arguments, s before v and, for each,
// sparseness before class.
void check_kinds(const gateway::Call& call, const mxArray* s, const mxArray* v) {
  if (!mxIsSparse(s)) call.refuse("notSparse", "Input argument 1 must be sparse.");
  if (!mxIsDouble(s)) call.refuse("notDouble", "Input argument 1 must be of type double.");
  if (mxIsSparse(v)) call.refuse("sparse", "Input argument 2 must not be sparse.");
  if (!mxIsDouble(v)) call.refuse("notDouble", "Input argument 2 must be of type double.");
}

// `count` elements of `size` bytes from `from` to `to`. An empty copy is
// skipped: the buffers of an array without elements may be null.
void copy_block(void* to, const void* from, std::size_t count, std::size_t size) {
  if (count > 0) std::memcpy(to, from, count * size);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("fillsparse", nlhs, plhs, nrhs, prhs);
  if (nrhs != 2) call.refuse("usage", usage);
  if (nlhs > 1) call.refuse("tooManyOutputs", "Too many output arguments.");
  const mxArray* s = call.argument(1);
  const mxArray* v = call.argument(2);
  check_kinds(call, s, v);

  // The stored count is the last column start; room s has beyond it is
  // ignored, and so is numel(s), the product of its dimensions.
  mwSize rows = mxGetM(s);
  std::size_t columns = mxGetN(s);
  std::size_t stored = static_cast<std::size_t>(mxGetJc(s)[columns]);
  if (mxGetNumberOfElements(v) != stored) call.refuse("countMismatch", "numel(v) != nnz(s)");

  mxArray* result = gateway::create_sparse(rows, columns, stored, mxIsComplex(v));
  call.set_result(1, result);

  // The sources are asked after the destinations, one part at a time.
  gateway::copy_values(result, v, stored);
  mwIndex* row_indices = mxGetIr(result);
  copy_block(row_indices, mxGetIr(s), stored, sizeof(mwIndex));
  mwIndex* column_starts = mxGetJc(result);
  copy_block(column_starts, mxGetJc(s), columns + 1, sizeof(mwIndex));
}
