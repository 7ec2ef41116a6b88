// blank_result.cpp -- y = blank_result(x): a new real double array of x's
// size, created uninitialised and returned unwritten; y = blank_result(x,
// 'logical'): the same as a logical array (created false); [tf, loc] =
// blank_result(x, 'tf,loc'): a logical array (false) and a double array of
// x's size, every element of the double one written (0), as
// ismember_sorted's [tf, loc] are.
//
// The floor under Octave of any plug-in that returns a new array:
// bench/parallel_octave_bench.m times it beside the tetragamma command, so
// that what remains of the command's time over it is the command's own work,
// and bench/ismember_octave_bench.m times the logical form against what
// ismember_sorted's tf costs and the 'tf,loc' form against its [tf, loc].
// Octave fills and copies a plug-in's result once more on return, which this
// plug-in pays as every other. An unwritten double result is read back from
// pages the kernel never had to make (they all read as the one zero page), so
// the 'tf,loc' form writes its double result, first asking for huge pages as
// the toolbox's results do (lib/gateway/gateway.cpp): it pays the first touch
// of fresh memory that a command pays, with none of the command's work. The
// scripts build it into a temporary folder; it is not part of the toolbox.

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "mex.h"

namespace {

// As the toolbox's results ask (lib/gateway/gateway.cpp): huge pages for the
// 2 MiB-aligned part of a block of at least 8 MiB.
void ask_for_huge_pages(void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const std::uintptr_t huge = std::uintptr_t{1} << 21;
  if (bytes < 4 * huge) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + huge - 1) & ~(huge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(huge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[],
                                                                   int nrhs,
                                                                   const mxArray* prhs[]) {
  const char* usage =
      "Usage: y = blank_result(x), blank_result(x, 'logical') or [tf, loc] = blank_result(x, "
      "'tf,loc')";
  if (nrhs != 1 && !(nrhs == 2 && mxIsChar(prhs[1]))) mexErrMsgTxt(usage);
  const mwSize ndims = mxGetNumberOfDimensions(prhs[0]);
  const mwSize* dims = mxGetDimensions(prhs[0]);
  if (nrhs == 1) {
    plhs[0] = mxCreateUninitNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
    return;
  }
  char form[8] = {0};
  mxGetString(prhs[1], form, sizeof form);
  if (std::strcmp(form, "logical") == 0) {
    plhs[0] = mxCreateLogicalArray(ndims, dims);
  } else if (std::strcmp(form, "tf,loc") == 0 && nlhs <= 2) {
    plhs[0] = mxCreateLogicalArray(ndims, dims);
    if (nlhs < 2) return;
    plhs[1] = mxCreateUninitNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
    const std::size_t n = mxGetNumberOfElements(prhs[0]);
    double* loc = static_cast<double*>(mxGetData(plhs[1]));
    ask_for_huge_pages(loc, n * sizeof(double));
    for (std::size_t i = 0; i < n; ++i)
      loc[i] = 0;
  } else {
    mexErrMsgTxt(usage);
  }
}
