// exit_probe.cpp -- a plug-in for the host's own tests: each call registers
// an exit handler with mexAtExit; the handler counts its runs in the
// environment variable MEXHOST_EXIT_RUNS, which outlives the plug-in.

#include <cstdio>
#include <cstdlib>

#include "mex.h"

namespace {

void count_exit() {
  const char* runs = std::getenv("MEXHOST_EXIT_RUNS");
  char text[32];
  std::snprintf(text, sizeof text, "%d", (runs != nullptr ? std::atoi(runs) : 0) + 1);
  setenv("MEXHOST_EXIT_RUNS", text, 1);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int, mxArray* plhs[], int,
                                                                   const mxArray*[]) {
  plhs[0] = mxCreateDoubleScalar(mexAtExit(count_exit));
}
