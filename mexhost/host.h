// host.h -- the host side of our MEX layer: load a plug-in, run one call.
//
// A call runs the way the toolbox's real host runs it. Every array and block
// that the plug-in obtains during the call belongs to the call: when it ends,
// all of them are reclaimed except the arrays left in result slots, which pass
// to the caller. When the plug-in calls mexErrMsgTxt or mexErrMsgIdAndTxt the
// call ends at once, everything it obtained is discarded (result slots
// included) and the caller gets the message and the identifier. Arrays made outside a call (a
// test's arguments) live until mxDestroyArray.
#ifndef MEXHOST_HOST_H
#define MEXHOST_HOST_H

#include <cstddef>
#include <string>
#include <vector>

#include "mex.h"

namespace mexhost {

using MexFunction = void (*)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

struct Plugin {
  void* handle = nullptr;
  MexFunction entry = nullptr;
};

// Loads the plug-in file at `path` and finds its mexFunction; throws
// std::runtime_error with the loader's message when either fails, and when
// the plug-in was built against the other complex interface than this host
// keeps (a plug-in built against the interleaved one defines
// __mx_has_interleaved_complex__).
Plugin load_plugin(const std::string& path);
// Runs the handler the plug-in registered with mexAtExit, if any, then
// unloads it.
void unload_plugin(Plugin& plugin);

struct Outcome {
  bool ok = false;         // false when the call ended in a host error
  std::string message;     // the error's message, as given (formatted by
                           // mexErrMsgIdAndTxt)
  std::string identifier;  // the error's identifier; empty from mexErrMsgTxt
  // One entry per result slot (at least one, as the first slot may be filled
  // when no result was requested). Non-null entries belong to the caller.
  std::vector<mxArray*> results;
};

// Runs one call of the plug-in's mexFunction with `nlhs` results requested.
Outcome call(const Plugin& plugin, int nlhs, const std::vector<const mxArray*>& args);

// Arrays and mxMalloc/mxCalloc blocks alive right now, nested arrays included.
std::size_t live_blocks();

// Whether the memory a plug-in receives unwritten -- the data of
// mxCreateUninitNumericArray and mxMalloc blocks -- is filled with 0xFF
// bytes first (NaN in every float, -1 in every signed integer, 255 in a
// logical): on by default, so that an element a command forgets to write
// shows in a test instead of reading as the zero a fresh page holds. The
// benchmarks turn it off to time what a real host does.
void fill_unwritten(bool on);

// The double data of a double array (dense: every element; sparse: its room
// for entries) in whichever layout this host keeps complex data: the real
// part of element k is re[k * stride] and, for a complex array, its
// imaginary part im[k * stride]. im is null for a real array, both are null
// for an array without data. For tests and fuzzers that build arguments and
// read results alike in both layouts; a plug-in uses mex.h alone.
struct DoubleParts {
  double* re = nullptr;
  double* im = nullptr;
  std::size_t stride = 1;
};
DoubleParts double_parts(const mxArray* a);

// A function handle, for tests that pass one as an argument.
mxArray* create_function_handle();

// A sparse single array with room for `nzmax` entries, none stored: MATLAB
// hosts have them, but no call of mex.h makes one.
mxArray* create_sparse_single(mwSize m, mwSize n, mwSize nzmax);

}  // namespace mexhost

#endif  // MEXHOST_HOST_H
