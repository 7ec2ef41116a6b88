// dup_sparse.cpp -- t = dup_sparse(s): a deep copy of s and nothing else.
//
// The floor that bench/fillsparse_bench.m measures fillsparse against under
// Octave, which copies a plug-in's arguments and results on the way in and
// out: no plug-in that returns a new sparse matrix of s's size can be faster
// than one that only duplicates s. The script builds it into a temporary
// folder; it is not part of the toolbox.

#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  (void)nlhs;
  if (nrhs != 1) mexErrMsgTxt("Usage: t = dup_sparse(s)");
  plhs[0] = mxDuplicateArray(prhs[0]);
}
