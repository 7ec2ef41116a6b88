// host_probe.cpp -- a plug-in for the tests of our host itself: probe(action,
// x) makes the one host call that `action` names, so that a test can see
// what the host does with it inside a call. Never installed.

#include <cstddef>
#include <cstring>
#include <string>

#include "mex.h"
#include "probe_actions.h"

namespace {

// The text of a char array, one byte per character.
std::string text(const mxArray* a) {
  std::string out;
  const mxChar* chars = static_cast<const mxChar*>(mxGetData(a));
  for (std::size_t k = 0; k < mxGetNumberOfElements(a); ++k)
    out += static_cast<char>(chars[k]);
  return out;
}

// A real double row holding the n doubles at p.
mxArray* row_of(const double* p, std::size_t n) {
  mxArray* r = mxCreateDoubleMatrix(1, n, mxREAL);
  if (n > 0) std::memcpy(mxGetPr(r), p, n * sizeof(double));
  return r;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int, mxArray* plhs[], int nrhs,
                                                                   const mxArray* prhs[]) {
  if (nrhs != 2) mexErrMsgTxt("probe(action, x)");
  const mxArray* x = prhs[1];
  std::size_t n = mxGetNumberOfElements(x);
  switch (static_cast<probe::Action>(*mxGetPr(prhs[0]))) {
    case probe::kRaiseWithIdentifier:
      mexErrMsgIdAndTxt(text(x).c_str(), "%s", probe::kVerbatimText);
    case probe::kRaiseFormatted:
      mexErrMsgIdAndTxt("probe:formatted", "sizes %dx%d and %s", 2, 3, "1x4");
    case probe::kRaiseWithoutIdentifier:
      mexErrMsgTxt("no identifier");
    case probe::kRealBlock:
      plhs[0] = row_of(mxGetPr(x), n);
      return;
    case probe::kImaginaryBlock: {
      const double* pi = mxGetPi(x);
      plhs[0] = pi == nullptr ? mxCreateDoubleMatrix(0, 0, mxREAL) : row_of(pi, n);
      return;
    }
    case probe::kImaginaryData:
      plhs[0] = mxCreateDoubleScalar(mxGetImagData(x) == nullptr ? 0 : 1);
      return;
    case probe::kElementSize:
      plhs[0] = mxCreateDoubleScalar(static_cast<double>(mxGetElementSize(x)));
      return;
#if MX_HAS_INTERLEAVED_COMPLEX
    case probe::kTypedDoubles: {
      const mxDouble* d = mxGetDoubles(x);
      plhs[0] = d == nullptr ? mxCreateDoubleMatrix(0, 0, mxREAL) : row_of(d, n);
      return;
    }
    case probe::kTypedComplexDoubles: {
      const mxComplexDouble* c = mxGetComplexDoubles(x);
      plhs[0] = c == nullptr ? mxCreateDoubleMatrix(0, 0, mxREAL) : row_of(&c[0].real, 2 * n);
      return;
    }
#endif
    case probe::kAllocateThenRefuse: {
      static_cast<char*>(mxMalloc(64))[63] = 1;
      mxCalloc(3, sizeof(double));
      mxCreateDoubleMatrix(2, 3, mxCOMPLEX);
      mxArray* cell = mxCreateCellMatrix(1, 1);
      mxSetCell(cell, 0, mxCreateString("held by the cell"));
      plhs[0] = mxCreateDoubleScalar(1);
      mexErrMsgTxt(probe::kRefusedAfterAllocating);
    }
    default:
      mexErrMsgTxt("unknown action");
  }
}
