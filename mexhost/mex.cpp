// mex.cpp -- libmex of our MEX host: the calls a plug-in makes of its host.

#include "mex.h"

#include "detail.h"

extern "C" void mexErrMsgTxt(const char* message) {
  mexhost::detail::raise(message);
}
