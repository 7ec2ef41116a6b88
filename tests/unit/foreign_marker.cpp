// foreign_marker.cpp -- the marker of gateway/interface_marker.cpp, defined
// exactly when this tree does not define it: linked into a probe that our
// host must refuse to load, as a plug-in built for the other complex
// interface.

#include "mex.h"

#if !MX_HAS_INTERLEAVED_COMPLEX
extern "C" __attribute__((visibility("default"))) const int __mx_has_interleaved_complex__ = 1;
#endif
