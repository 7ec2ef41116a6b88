// lane_operations.h -- the operations that the series templates of
// psi_series.h and loggamma_series.h ask of their number type beyond the
// arithmetic, written once for double (the scalar functions' number type);
// kernels/lanes.h defines the same names for four lanes of an AVX2 register.
//
//   truncated(v)        toward zero, as a conversion to int and back
//                       (magnitudes below 2^31);
//   smaller(a, b)       the lesser of two numbers (neither NaN), b on a tie;
//   below(a, b)         whether a < b (a mask of lanes for lanes);
//   any_lane(mask)      whether the mask holds (any of its lanes);
//   chosen(mask, a, b)  b where the mask holds, a elsewhere.
//
// Internal linkage, as the series headers that include it (psi_series.h
// says why). Internal to the library: not installed.
#ifndef LANE_OPERATIONS_H
#define LANE_OPERATIONS_H

namespace lane_operations {
namespace {

inline double truncated(double v) {
  return static_cast<double>(static_cast<int>(v));
}
inline double smaller(double a, double b) {
  return (b < a) ? b : a;
}
inline bool below(double a, double b) {
  return a < b;
}
inline bool any_lane(bool m) {
  return m;
}
inline double chosen(bool m, double a, double b) {
  return m ? b : a;
}

}  // namespace
}  // namespace lane_operations

#endif
