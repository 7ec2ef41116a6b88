// fillsparse.cpp -- the command s = fillsparse(s, v): a new sparse matrix with
// the size and pattern of the sparse double matrix s and, as its stored
// values, the elements of the dense double array v in storage order.
//
// Only s's size, column starts and row indices are used; its values are never
// read, so a complex s gives a real result unless v is complex. Each of the
// four parts of the result (values, imaginary parts, row indices, column
// starts) is one block copy, so the result holds exactly the bits of its
// sources: stored zeros stay stored and nothing is reordered.

#include <cstddef>
#include <cstring>

#include "mex.h"

namespace {

const char* const usage = "Usage: s = fillsparse(s,v) where numel(v) == nnz(s)";

// Tests 3 to 6: the kinds of the two arguments, s before v and, for each,
// sparseness before class.
void check_kinds(const mxArray* s, const mxArray* v) {
  if (!mxIsSparse(s)) mexErrMsgTxt("Input argument 1 must be sparse.");
  if (!mxIsDouble(s)) mexErrMsgTxt("Input argument 1 must be of type double.");
  if (mxIsSparse(v)) mexErrMsgTxt("Input argument 2 must not be sparse.");
  if (!mxIsDouble(v)) mexErrMsgTxt("Input argument 2 must be of type double.");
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
  if (nrhs != 2) mexErrMsgTxt(usage);
  if (nlhs > 1) mexErrMsgTxt("Too many output arguments.");
  const mxArray* s = prhs[0];
  const mxArray* v = prhs[1];
  check_kinds(s, v);

  // The stored count is the last column start; room s has beyond it is
  // ignored, and so is numel(s), the product of its dimensions.
  mwSize rows = mxGetM(s);
  std::size_t columns = mxGetN(s);
  std::size_t stored = static_cast<std::size_t>(mxGetJc(s)[columns]);
  if (mxGetNumberOfElements(v) != stored) mexErrMsgTxt("numel(v) != nnz(s)");

  mxComplexity complexity = mxIsComplex(v) ? mxCOMPLEX : mxREAL;
  plhs[0] = mxCreateSparse(rows, columns, stored, complexity);
  mxArray* result = plhs[0];

  // The sources are asked after the destinations, one part at a time.
  double* values = mxGetPr(result);
  copy_block(values, mxGetPr(v), stored, sizeof(double));
  if (mxIsComplex(v)) {
    double* imaginary = mxGetPi(result);
    copy_block(imaginary, mxGetPi(v), stored, sizeof(double));
  }
  mwIndex* row_indices = mxGetIr(result);
  copy_block(row_indices, mxGetIr(s), stored, sizeof(mwIndex));
  mwIndex* column_starts = mxGetJc(result);
  copy_block(column_starts, mxGetJc(s), columns + 1, sizeof(mwIndex));
}
