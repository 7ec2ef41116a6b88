// avx2_end.h -- closes the region avx2_begin.h opened: what follows is
// compiled for the build's own target again. No include guard.

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
