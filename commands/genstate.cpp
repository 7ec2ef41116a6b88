// genstate.cpp -- the command seed = genstate / genstate(new_seed): reads,
// resets or sets the seed of the generator inside the variate library, and
// returns the seed in force as a 3x1 double column.
//
//   genstate        returns the seed in force and changes nothing;
//   genstate(0)     first restores variate's default seed (-0 counts as 0,
//                   NaN does not);
//   genstate(v)     with v three doubles of any shape, first makes them the
//                   seed, each converted by seed_component.
//
// Only real parts are read. Every refusal comes before variate is called, so
// a refused call leaves the seed, and the generator, as they were.
//
// The generator lives in libvariate.so, which every plug-in drawing from it
// shares and which stays mapped while any of them is loaded. So that
// unloading genstate (`clear genstate`, `clear all`) brings back the default
// seed whoever else keeps the library loaded, each call registers an exit
// handler that resets it when the host unloads this plug-in.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "gateway/gateway.h"
#include "mex.h"
#include "variate/variate.h"

namespace {

// A seed element as a signed 32-bit integer: truncated toward zero (2.9 gives
// 2, -2.9 gives -2). NaN gives 0 and a value beyond the range, infinities
// included, gives the nearest bound: converting those directly is undefined.
int32_t seed_component(double x) {
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t highest = std::numeric_limits<int32_t>::max();
  if (std::isnan(x)) return 0;
  if (x <= static_cast<double>(lowest)) return lowest;
  if (x >= static_cast<double>(highest)) return highest;
  return static_cast<int32_t>(x);
}

// Resets the seed for a scalar zero or sets it from three elements; refuses
// anything else before touching variate.
void apply_new_seed(const gateway::Call& call) {
  const mxArray* arg = call.argument(1);
  if (mxIsSparse(arg)) call.refuse("sparse", "Cannot handle sparse matrices.  Sorry.");
  // The values are read as doubles, so any other class would be read wrongly
  // and, when its elements are smaller, past its end.
  if (!mxIsDouble(arg)) call.refuse("notDouble", "Input argument 1 must be of type double.");
  std::size_t n = mxGetNumberOfElements(arg);
  const double* x = gateway::real_data(arg);
  if (n == 1 && x[0] == 0.0) {
    ResetSeed();
  } else if (n == 3) {
    SetSeed(seed_component(x[0]), seed_component(x[1]), seed_component(x[2]));
  } else {
    call.refuse("badSeed", "seed must be 0 or a vector of 3 numbers.");
  }
}

// A new real double array of three elements from a one-entry dimension list;
// the host pads the list to a 3x1 column. The list is the host's to reclaim.
mxArray* new_seed_array() {
  mwSize* dims = static_cast<mwSize*>(mxMalloc(sizeof(mwSize)));
  dims[0] = 3;
  return mxCreateNumericArray(1, dims, mxDOUBLE_CLASS, mxREAL);
}

// Run by the host when it unloads the plug-in.
void reset_seed_at_unload() {
  ResetSeed();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  gateway::Call call("genstate", nlhs, plhs, nrhs, prhs);
  mexAtExit(reset_seed_at_unload);
  call.require_counts(0, 1, 1, "Usage: seed = genstate; (or) genstate(new_seed);");
  if (nrhs == 1) apply_new_seed(call);

  // The first slot is filled even when no result was requested.
  mxArray* result = new_seed_array();
  call.set_result(1, result);
  int32_t seed[3];
  GetSeed(&seed[0], &seed[1], &seed[2]);
  double* out = gateway::result_data(result);
  for (int i = 0; i < 3; ++i)
    out[i] = static_cast<double>(seed[i]);
}
