// interface_marker.cpp -- linked into every plug-in. Built against the
// interleaved-complex interface, it defines the symbol by which a host's
// loader tells such a plug-in from one built against the separate interface:
// Octave looks for it (mkoctfile --mex -R2018a adds the same definition to
// the plug-ins it builds) and so does our host, which refuses a plug-in
// built for the other interface. Built against the separate interface, it
// defines nothing.

#include "mex.h"

#if MX_HAS_INTERLEAVED_COMPLEX
extern "C" __attribute__((visibility("default"))) const int __mx_has_interleaved_complex__ = 1;
#endif
