// probe_actions.h -- what the host probe plug-in (host_probe.cpp) does for
// each action number; shared with the tests that call it.
#ifndef TESTS_PROBE_ACTIONS_H
#define TESTS_PROBE_ACTIONS_H

namespace probe {

enum Action {
  kRaiseWithIdentifier = 1,  // mexErrMsgIdAndTxt(x's text, "%s", kVerbatimText)
  kRaiseFormatted,           // mexErrMsgIdAndTxt with printf conversions
  kRaiseWithoutIdentifier,   // mexErrMsgTxt
  kRealBlock,                // a row of the numel(x) doubles at mxGetPr(x)
  kImaginaryBlock,           // the same at mxGetPi(x), 0x0 when it is null
  kImaginaryData,            // 1 when mxGetImagData(x) is not null, else 0
  kElementSize,              // mxGetElementSize(x)
  kTypedDoubles,             // interleaved only: mxGetDoubles(x), 0x0 when null
  kTypedComplexDoubles,      // interleaved only: mxGetComplexDoubles(x) as
                             // 2 * numel(x) doubles, 0x0 when null
  kAllocateThenRefuse,       // mxMalloc and mxCalloc blocks, arrays (one in a
                             // cell, one in the result slot), then
                             // mexErrMsgTxt(kRefusedAfterAllocating)
};

constexpr const char* kRefusedAfterAllocating = "refused after allocating";

// A text with a printf conversion in it, which "%s" passes on unchanged.
constexpr const char* kVerbatimText = "100% as given, %d and all";

}  // namespace probe

#endif  // TESTS_PROBE_ACTIONS_H
