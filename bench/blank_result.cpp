// blank_result.cpp -- y = blank_result(x): a new real double array of x's
// size, created uninitialised and returned unwritten; y = blank_result(x,
// 'logical'): the same as a logical array (created false).
//
// The floor under Octave of any plug-in that returns a new array:
// bench/parallel_octave_bench.m times it beside the tetragamma command, so
// that what remains of the command's time over it is the command's own work,
// and bench/ismember_octave_bench.m times the logical form against what
// ismember_sorted's result costs. Octave fills and copies a plug-in's result
// once more on return, which this plug-in pays as every other. The scripts
// build it into a temporary folder; it is not part of the toolbox.

#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  (void)nlhs;
  if (nrhs != 1 && !(nrhs == 2 && mxIsChar(prhs[1])))
    mexErrMsgTxt("Usage: y = blank_result(x) or blank_result(x, 'logical')");
  if (nrhs == 2)
    plhs[0] = mxCreateLogicalArray(mxGetNumberOfDimensions(prhs[0]), mxGetDimensions(prhs[0]));
  else
    plhs[0] = mxCreateUninitNumericArray(mxGetNumberOfDimensions(prhs[0]), mxGetDimensions(prhs[0]),
                                         mxDOUBLE_CLASS, mxREAL);
}
