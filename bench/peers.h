// peers.h -- the libraries that the benchmarks and the accuracy helper
// compare ours with, where the build found them: Boost.Math
// (HAVE_BOOST_MATH) and GSL (HAVE_GSL).
#ifndef BENCH_PEERS_H
#define BENCH_PEERS_H

#ifdef HAVE_BOOST_MATH
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/polygamma.hpp>
#include <boost/math/special_functions/trigamma.hpp>
#endif
#ifdef HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_psi.h>
#endif

namespace peers {

#ifdef HAVE_BOOST_MATH
namespace bp = boost::math::policies;
// Errors give values (NaN, infinities) instead of exceptions.
using quiet =
    bp::policy<bp::domain_error<bp::ignore_error>, bp::pole_error<bp::ignore_error>,
               bp::overflow_error<bp::ignore_error>, bp::evaluation_error<bp::ignore_error>>;
// The same, and no promotion of double to long double inside.
using quiet_double =
    bp::policy<bp::domain_error<bp::ignore_error>, bp::pole_error<bp::ignore_error>,
               bp::overflow_error<bp::ignore_error>, bp::evaluation_error<bp::ignore_error>,
               bp::promote_double<false>>;
#endif

}  // namespace peers

#endif  // BENCH_PEERS_H
