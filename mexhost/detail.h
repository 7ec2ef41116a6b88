// detail.h -- what libmx and libmex share with the host entry, and nothing
// else sees: the bookkeeping of one call, the error that ends it, and the
// plug-ins' exit handlers.
#ifndef MEXHOST_DETAIL_H
#define MEXHOST_DETAIL_H

#include <cstddef>
#include <string>

#include "mex.h"

namespace mexhost::detail {

#define MEXHOST_API __attribute__((visibility("default")))

// Thrown by mexErrMsgTxt and mexErrMsgIdAndTxt (and by a failed allocation
// or a refused access inside a call) and caught by the host entry, which ends
// the call with it. The identifier is empty when none was given.
struct MEXHOST_API HostError {
  std::string message;
  std::string identifier;
};

[[noreturn]] MEXHOST_API void raise(const char* message);
[[noreturn]] MEXHOST_API void raise(const char* identifier, const std::string& message);

// Starts a call: from now on arrays and blocks belong to the call.
MEXHOST_API void begin_call();
// Ends the call. With `keep`, the `nslots` arrays in `slots` pass to the
// caller (each must have been made during the call); everything else the
// call obtained is reclaimed. Without `keep`, everything is.
MEXHOST_API void end_call(mxArray** slots, int nslots, bool keep);

// libmex: the loader handle of the plug-in whose call is in progress (null
// between calls), which mexAtExit attaches its handler to.
MEXHOST_API void set_calling_plugin(void* handle);
// libmex: runs and forgets the handler the plug-in `handle` registered with
// mexAtExit, if any.
MEXHOST_API void run_exit_handler(void* handle);

MEXHOST_API std::size_t live_count();
MEXHOST_API mxArray* create_function_handle();
MEXHOST_API mxArray* create_sparse_single(mwSize m, mwSize n, mwSize nzmax);

}  // namespace mexhost::detail

#endif  // MEXHOST_DETAIL_H
