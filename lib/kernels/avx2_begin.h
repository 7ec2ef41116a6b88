// avx2_begin.h -- opens a region compiled for AVX2 (which does not include
// FMA): every function defined between this include and avx2_end.h's may
// use AVX2 instructions, so it must run only where the processor has them
// (kernels::avx2_supported). Included once per region, so no include guard.
//
// The 256-bit values never cross into code built without AVX (the region's
// helpers are inline and internal), so GCC's note on their calling
// convention (-Wpsabi) does not apply and is silenced inside the region.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
