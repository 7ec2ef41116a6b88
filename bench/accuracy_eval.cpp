// accuracy_eval -- evaluates one function of the library and the same
// function of the peers (Boost.Math, GSL, the C++ library) at points read
// from standard input, for scripts/maintainer/accuracy.py to compare with high
// precision.
//
//   accuracy_eval FUNCTION < points
//
// Each input line holds the arguments of one point: one number, two for
// the functions of two arguments (gammaln2 x d, logSum a b, the Pochhammer
// family x n with a whole n, polygamma k x with a whole k), or the elements of the vector
// (logsumexp); "polygamma(K,x)" is the accurate polygamma of order K, one number x. Numbers are
// anything strtod reads; hexadecimal floats ("0x1.8p+1") carry a double exactly. The first output
// line names the columns ("# ours boost ..."), then each point gives one line with a value per
// column, as a hexadecimal float (printf's %a), so no digit is lost.
//
// Columns, where the peer is built in:
//   ours          the library's function (psi.h's polygamma for polygamma);
//   accurate      for digamma, trigamma and tetragamma: polygamma(k, x) of
//                 psi.h, the accurate form of the same function;
//   boost         Boost.Math with its default policy (which evaluates a double
//                 argument in long double), errors ignored;
//   boost_double  Boost.Math evaluating in double alone, errors ignored;
//   gsl           GSL's gsl_sf_* function, NaN where it reports a domain error;
//   std           the C library's lgamma_r, as std::lgamma (gammaln, loggamma).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "accurate/loggamma.h"
#include "accurate/psi.h"
#include "fast/util.h"
#include "peers.h"

namespace {

// K of a function name "polygamma(K,x)", or -1 for any other name.
int order_of(const std::string& function) {
  int k = -1;
  int end = 0;
  if (std::sscanf(function.c_str(), "polygamma(%d,x)%n", &k, &end) == 1 && end > 0 &&
      static_cast<std::size_t>(end) == function.size() && k >= 0)
    return k;
  return -1;
}

const double nan_value = std::numeric_limits<double>::quiet_NaN();

#ifdef HAVE_BOOST_MATH
using peers::quiet;
using peers::quiet_double;
#endif

#ifdef HAVE_GSL
// The value of a GSL _e function, NaN when it reports an error.
double gsl_value(int status, const gsl_sf_result& r) {
  return status == GSL_SUCCESS ? r.val : nan_value;
}
#endif

using Evaluator = std::function<double(double, double)>;
using VectorEvaluator = std::function<double(const std::vector<double>&)>;

// A column evaluates either one or two numbers (f) or, for a function of a
// vector (arity 0), all the numbers of the line (fv).
struct Column {
  const char* name;
  Evaluator f;
  VectorEvaluator fv = nullptr;  // empty for the functions of numbers
};

// The peers' log-gamma functions: Boost's in both policies, GSL's and the C
// library's (lgamma_r, which keeps no state).
void add_lgamma_peers(std::vector<Column>& c) {
#ifdef HAVE_BOOST_MATH
  c.push_back({"boost", [](double x, double) { return boost::math::lgamma(x, quiet()); }});
  c.push_back(
      {"boost_double", [](double x, double) { return boost::math::lgamma(x, quiet_double()); }});
#endif
#ifdef HAVE_GSL
  c.push_back({"gsl", [](double x, double) {
                 gsl_sf_result r;
                 return gsl_value(gsl_sf_lngamma_e(x, &r), r);
               }});
#endif
  c.push_back({"std", [](double x, double) {
                 int sign;
                 return lgamma_r(x, &sign);
               }});
}

// The columns of loggamma.h's functions, or none for another name.
std::vector<Column> loggamma_columns(const std::string& function, int& arity) {
  std::vector<Column> c;
  if (function == "loggamma") {
    c.push_back({"ours", [](double x, double) { return loggamma(x); }});
    add_lgamma_peers(c);
  } else if (function == "log_multigamma") {
    arity = 2;
    c.push_back({"ours", [](double x, double d) { return log_multigamma(x, d); }});
  } else if (function == "invdigamma") {
    c.push_back({"ours", [](double y, double) { return invdigamma(y); }});
  } else {
    struct Member {
      const char* name;
      double (*f)(double, int32_t);
    };
    const Member members[] = {{"log_rising", log_rising},
                              {"log_rising_d1", log_rising_d1},
                              {"log_rising_d2", log_rising_d2}};
    for (const Member& m : members) {
      if (function != m.name) continue;
      arity = 2;
      auto f = m.f;
      c.push_back({"ours", [f](double x, double n) { return f(x, static_cast<int32_t>(n)); }});
#ifdef HAVE_GSL
      if (function == "log_rising")
        c.push_back({"gsl", [](double x, double n) {
                       gsl_sf_result r;
                       return gsl_value(gsl_sf_lnpoch_e(x, n, &r), r);
                     }});
#endif
    }
  }
  return c;
}

// The columns of `function`, or none for a name this program does not know.
std::vector<Column> columns_of(const std::string& function, int& arity) {
  arity = 1;
  std::vector<Column> c = loggamma_columns(function, arity);
  if (!c.empty()) return c;
  if (function == "digamma") {
    c.push_back({"ours", [](double x, double) { return digamma(x); }});
    c.push_back({"accurate", [](double x, double) { return polygamma(0, x); }});
#ifdef HAVE_BOOST_MATH
    c.push_back({"boost", [](double x, double) { return boost::math::digamma(x, quiet()); }});
    c.push_back(
        {"boost_double", [](double x, double) { return boost::math::digamma(x, quiet_double()); }});
#endif
#ifdef HAVE_GSL
    c.push_back({"gsl", [](double x, double) {
                   gsl_sf_result r;
                   return gsl_value(gsl_sf_psi_e(x, &r), r);
                 }});
#endif
  } else if (function == "trigamma") {
    c.push_back({"ours", [](double x, double) { return trigamma(x); }});
    c.push_back({"accurate", [](double x, double) { return polygamma(1, x); }});
#ifdef HAVE_BOOST_MATH
    c.push_back({"boost", [](double x, double) { return boost::math::trigamma(x, quiet()); }});
    c.push_back({"boost_double",
                 [](double x, double) { return boost::math::trigamma(x, quiet_double()); }});
#endif
#ifdef HAVE_GSL
    c.push_back({"gsl", [](double x, double) {
                   gsl_sf_result r;
                   return gsl_value(gsl_sf_psi_1_e(x, &r), r);
                 }});
#endif
  } else if (function == "tetragamma") {
    c.push_back({"ours", [](double x, double) { return tetragamma(x); }});
    c.push_back({"accurate", [](double x, double) { return polygamma(2, x); }});
#ifdef HAVE_BOOST_MATH
    c.push_back({"boost", [](double x, double) { return boost::math::polygamma(2, x, quiet()); }});
    c.push_back({"boost_double",
                 [](double x, double) { return boost::math::polygamma(2, x, quiet_double()); }});
#endif
#ifdef HAVE_GSL
    c.push_back({"gsl", [](double x, double) {
                   gsl_sf_result r;
                   return gsl_value(gsl_sf_psi_n_e(2, x, &r), r);
                 }});
#endif
  } else if (function == "polygamma" || order_of(function) >= 0) {
    // The accurate polygamma of any order: "polygamma(K,x)" takes x alone,
    // "polygamma" takes k and x.
    int order = order_of(function);
    arity = order >= 0 ? 1 : 2;
    auto k_of = [order](double a) { return order >= 0 ? order : static_cast<int>(a); };
    auto x_of = [order](double a, double b) { return order >= 0 ? a : b; };
    c.push_back({"ours", [=](double a, double b) { return polygamma(k_of(a), x_of(a, b)); }});
#ifdef HAVE_BOOST_MATH
    c.push_back({"boost", [=](double a, double b) {
                   return boost::math::polygamma(k_of(a), x_of(a, b), quiet());
                 }});
    c.push_back({"boost_double", [=](double a, double b) {
                   return boost::math::polygamma(k_of(a), x_of(a, b), quiet_double());
                 }});
#endif
#ifdef HAVE_GSL
    c.push_back({"gsl", [=](double a, double b) {
                   gsl_sf_result r;
                   return gsl_value(gsl_sf_psi_n_e(k_of(a), x_of(a, b), &r), r);
                 }});
#endif
  } else if (function == "gammaln") {
    c.push_back({"ours", [](double x, double) { return gammaln(x); }});
    add_lgamma_peers(c);
  } else if (function == "gammaln2") {
    arity = 2;
    c.push_back({"ours", [](double x, double d) { return gammaln2(x, d); }});
  } else if (function == "logSum") {
    arity = 2;
    c.push_back({"ours", [](double a, double b) { return logSum(a, b); }});
  } else if (function == "logsumexp") {
    arity = 0;
    c.push_back({"ours", nullptr,
                 [](const std::vector<double>& x) { return logsumexp(x.data(), x.size(), 1); }});
  } else {
    // The Pochhammer family: x and a whole count n.
    struct Member {
      const char* name;
      double (*f)(double, int32_t);
    };
    const Member members[] = {
        {"pochhammer", pochhammer},         {"slow_pochhammer", slow_pochhammer},
        {"di_pochhammer", di_pochhammer},   {"slow_di_pochhammer", slow_di_pochhammer},
        {"tri_pochhammer", tri_pochhammer}, {"slow_tri_pochhammer", slow_tri_pochhammer},
    };
    for (const Member& m : members) {
      if (function != m.name) continue;
      arity = 2;
      auto f = m.f;
      c.push_back({"ours", [f](double x, double n) { return f(x, static_cast<int32_t>(n)); }});
#ifdef HAVE_GSL
      // GSL's log Pochhammer symbol log((x)_n), for x > 0 and x + n > 0.
      if (function == "pochhammer" || function == "slow_pochhammer")
        c.push_back({"gsl", [](double x, double n) {
                       gsl_sf_result r;
                       return gsl_value(gsl_sf_lnpoch_e(x, n, &r), r);
                     }});
#endif
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: accuracy_eval FUNCTION < points\n");
    return 2;
  }
#ifdef HAVE_GSL
  gsl_set_error_handler_off();  // a domain error gives a status, not abort()
#endif
  int arity = 1;
  std::vector<Column> columns = columns_of(argv[1], arity);
  if (columns.empty()) {
    std::fprintf(stderr, "accuracy_eval: unknown function '%s'\n", argv[1]);
    return 2;
  }

  std::printf("#");
  for (const Column& c : columns)
    std::printf(" %s", c.name);
  std::printf("\n");

  std::string line;
  std::vector<double> numbers;
  long number = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    numbers.clear();
    const char* p = line.c_str();
    for (;;) {
      char* end = nullptr;
      double v = std::strtod(p, &end);
      if (end == p) break;
      numbers.push_back(v);
      p = end;
    }
    if (arity == 0 ? numbers.empty() : numbers.size() != static_cast<std::size_t>(arity)) {
      std::fprintf(stderr, "accuracy_eval: line %ld: expected %s number(s)\n", number,
                   arity == 0   ? "one or more"
                   : arity == 1 ? "1"
                                : "2");
      return 1;
    }
    for (std::size_t k = 0; k < columns.size(); ++k) {
      double v = arity == 0 ? columns[k].fv(numbers)
                            : columns[k].f(numbers[0], arity == 2 ? numbers[1] : 0);
      std::printf(k == 0 ? "%a" : " %a", v);
    }
    std::printf("\n");
  }
  return 0;
}
