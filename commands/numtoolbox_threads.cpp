// numtoolbox_threads.cpp -- the command count = numtoolbox_threads(n): the
// number of threads the toolbox's element loops use, read or set for the
// session.
//
// The count lives in libnumtoolbox_threads.so, which every plug-in loads, so
// one setting reaches them all.

#include <cmath>

#include "gateway/gateway.h"
#include "mex.h"
#include "parallel/thread_count.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("numtoolbox_threads", nlhs, plhs, nrhs, prhs);
  call.require_counts(0, 1, 1, "Usage: count = numtoolbox_threads or numtoolbox_threads(count)");
  if (nrhs == 1) {
    const mxArray* n = call.argument(1);
    if (!mxIsDouble(n)) call.refuse("notDouble", "Input argument 1 must be of type double.");
    // A whole number in range, compared as a double: no conversion of a
    // value an int cannot hold (NaN and the infinities fail every test).
    double v = mxGetNumberOfElements(n) == 1 && !mxIsSparse(n) && !mxIsComplex(n)
                   ? gateway::real_data(n)[0]
                   : std::nan("");
    if (!(v >= 1 && v <= NUMTOOLBOX_MAX_THREADS && std::floor(v) == v))
      call.refuse("badCount", "The number of threads must be a whole number from 1 to 256.");
    numtoolbox_set_threads(static_cast<int>(v));
  }
  call.set_result(1, mxCreateDoubleScalar(numtoolbox_get_threads()));
}
