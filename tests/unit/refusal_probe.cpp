// refusal_probe.cpp -- a plug-in for the host's own tests: each call obtains
// what a command may obtain before it refuses (mxMalloc and mxCalloc
// blocks, a numeric array, a cell holding an array, an array left
// in a result slot), then ends in mexErrMsgTxt. The host must reclaim all of
// it: a refused call leaves nothing behind.

#include "mex.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int, mxArray* plhs[], int,
                                                                   const mxArray*[]) {
  static_cast<char*>(mxMalloc(64))[63] = 1;
  mxCalloc(3, sizeof(double));
  mxCreateDoubleMatrix(2, 3, mxCOMPLEX);
  mxArray* cell = mxCreateCellMatrix(1, 1);
  mxSetCell(cell, 0, mxCreateString("held by the cell"));
  plhs[0] = mxCreateDoubleScalar(1);
  mexErrMsgTxt("refused after allocating");
}
