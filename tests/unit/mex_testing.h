// mex_testing.h -- helpers for tests that call a command through our host:
// load the built plug-in, build arguments, run a call, read the result.
#ifndef TESTS_MEX_TESTING_H
#define TESTS_MEX_TESTING_H

#include <gtest/gtest.h>

#include <cctype>
#include <complex>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host.h"
#include "mex.h"

namespace mex_testing {

// The plug-in NAME from the build's plug-in folder, loaded once per process
// (as a host keeps a plug-in loaded across calls).
inline const mexhost::Plugin& plugin(const std::string& name) {
  static std::map<std::string, mexhost::Plugin> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end())
    it = loaded.emplace(name, mexhost::load_plugin(std::string(MEX_DIR) + "/" + name + MEX_SUFFIX))
             .first;
  return it->second;
}

// Owns the arrays a test builds, and destroys them when it ends.
struct Arrays {
  std::vector<mxArray*> owned;
  ~Arrays() {
    for (mxArray* a : owned)
      mxDestroyArray(a);
  }
  mxArray* keep(mxArray* a) {
    owned.push_back(a);
    return a;
  }

  // A dense double array of the given dimensions, column-major values.
  mxArray* dense(const std::vector<mwSize>& dims, const std::vector<double>& re,
                 const std::vector<double>& im = {}) {
    mxArray* a = keep(mxCreateNumericArray(dims.size(), dims.data(), mxDOUBLE_CLASS,
                                           im.empty() ? mxREAL : mxCOMPLEX));
    mexhost::DoubleParts p = mexhost::double_parts(a);
    for (std::size_t k = 0; k < re.size(); ++k)
      p.re[k * p.stride] = re[k];
    for (std::size_t k = 0; k < im.size(); ++k)
      p.im[k * p.stride] = im[k];
    return a;
  }
  mxArray* row(const std::vector<double>& re) { return dense({1, re.size()}, re); }
  mxArray* scalar(double v) { return dense({1, 1}, {v}); }

  // A sparse double array from its stored entries, given column by column as
  // (row, column, value) with an optional imaginary part.
  struct Entry {
    mwIndex row, column;
    double re, im = 0;
  };
  mxArray* sparse(mwSize m, mwSize n, const std::vector<Entry>& entries, bool complex = false,
                  mwSize room = 0) {
    mwSize nzmax = std::max<mwSize>(room, entries.size());
    mxArray* a = keep(mxCreateSparse(m, n, nzmax, complex ? mxCOMPLEX : mxREAL));
    mwIndex* jc = mxGetJc(a);
    mexhost::DoubleParts p = mexhost::double_parts(a);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      mxGetIr(a)[k] = entries[k].row;
      p.re[k * p.stride] = entries[k].re;
      if (complex) p.im[k * p.stride] = entries[k].im;
      for (mwIndex c = entries[k].column + 1; c <= n; ++c)
        jc[c] = k + 1;
    }
    return a;
  }

  // A dense real single array of the given dimensions, column-major values.
  mxArray* singles(const std::vector<mwSize>& dims, const std::vector<float>& values) {
    mxArray* a = keep(mxCreateNumericArray(dims.size(), dims.data(), mxSINGLE_CLASS, mxREAL));
    float* data = static_cast<float*>(mxGetData(a));
    for (std::size_t k = 0; k < values.size(); ++k)
      data[k] = values[k];
    return a;
  }

  // An array of any numeric class, its elements zero.
  mxArray* numeric(mxClassID cls, const std::vector<mwSize>& dims) {
    return keep(mxCreateNumericArray(dims.size(), dims.data(), cls, mxREAL));
  }
};

// A call that a command must refuse, and the message it must give.
struct Refusal {
  const char* reason;
  int nlhs;
  std::vector<const mxArray*> args;
  const char* message;
};

#ifdef COMMAND_TABLE
// True when `text` is `pattern`, a message of the command table in which a
// * stands for a size such as 2x3 or 0x1x4 (or one cut short, 2x1x1...).
inline bool matches_message(const std::string& text, const std::string& pattern) {
  std::size_t t = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] != '*') {
      if (t >= text.size() || text[t++] != pattern[p]) return false;
      continue;
    }
    std::size_t start = t;
    while (t < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[t])) || (text[t] == 'x' && t > start)))
      ++t;
    if (t == start) return false;
    if (text.compare(t, 3, "...") == 0) t += 3;  // a size too long to quote, cut short
  }
  return t == text.size();
}

// The refusals of the command table (commands/commands.txt), from its lines
// "refusal NAME MNEMONIC TEXT".
struct TableRefusal {
  std::string command, mnemonic, message;
};
inline const std::vector<TableRefusal>& table_refusals() {
  static const std::vector<TableRefusal> rows = [] {
    std::vector<TableRefusal> r;
    std::FILE* f = std::fopen(COMMAND_TABLE, "r");
    if (f == nullptr) return r;
    char line[512];
    while (std::fgets(line, sizeof line, f) != nullptr) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
      if (text.compare(0, 8, "refusal ") != 0) continue;
      std::size_t a = text.find(' ', 8);
      std::size_t b = a == std::string::npos ? a : text.find(' ', a + 1);
      if (b == std::string::npos) continue;
      r.push_back({text.substr(8, a - 8), text.substr(a + 1, b - a - 1), text.substr(b + 1)});
    }
    std::fclose(f);
    return r;
  }();
  return rows;
}

// True when the command table lists refusals of `command`.
inline bool in_table(const std::string& command) {
  for (const TableRefusal& row : table_refusals())
    if (row.command == command) return true;
  return false;
}

// The identifier the command table gives `command`'s refusal with
// `message`, "numtoolbox:NAME:MNEMONIC"; empty when it lists no such refusal.
inline std::string table_identifier(const std::string& command, const std::string& message) {
  for (const TableRefusal& row : table_refusals())
    if (row.command == command && matches_message(message, row.message))
      return "numtoolbox:" + command + ":" + row.mnemonic;
  return "";
}

#endif  // COMMAND_TABLE

// One call of a command; its results are destroyed with it. A refused call
// of a command of the table must carry the identifier that the table gives
// its message: every refusal a test provokes checks it.
struct Call {
  mexhost::Outcome outcome;
  Call(const std::string& command, int nlhs, const std::vector<const mxArray*>& args)
      : outcome(mexhost::call(plugin(command), nlhs, args)) {
#ifdef COMMAND_TABLE  // the tests' builds; the benchmarks' have no table
    if (!outcome.ok && in_table(command)) {
      EXPECT_EQ(outcome.identifier, table_identifier(command, outcome.message))
          << command << " refused with \"" << outcome.message << "\"";
    }
#endif
  }
  ~Call() {
    for (mxArray* a : outcome.results)
      mxDestroyArray(a);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  bool ok() const {
    return outcome.ok;
  }
  const std::string& message() const {
    return outcome.message;
  }
  const std::string& identifier() const {
    return outcome.identifier;
  }
  const mxArray* result() const {
    return outcome.results.at(0);
  }
};

// The real, or the imaginary, parts of the first n elements of a double
// array's data, whichever layout the host keeps; empty for the imaginary
// parts of a real array.
inline std::vector<double> parts_of(const mxArray* a, bool imaginary, std::size_t n) {
  mexhost::DoubleParts p = mexhost::double_parts(a);
  const double* first = imaginary ? p.im : p.re;
  std::vector<double> values;
  if (first != nullptr)
    for (std::size_t k = 0; k < n; ++k)
      values.push_back(first[k * p.stride]);
  return values;
}
// The same of its elements (dense) or its stored entries (sparse), in
// storage order.
inline std::size_t value_count(const mxArray* a) {
  return mxIsSparse(a) ? mxGetJc(a)[mxGetN(a)] : mxGetNumberOfElements(a);
}
inline std::vector<double> real_values(const mxArray* a) {
  return parts_of(a, false, value_count(a));
}
inline std::vector<double> imag_values(const mxArray* a) {
  return parts_of(a, true, value_count(a));
}

// The elements of a dense real single array, in storage order.
inline std::vector<float> single_values(const mxArray* a) {
  const float* data = static_cast<const float*>(mxGetData(a));
  std::size_t n = mxGetNumberOfElements(a);
  return data == nullptr ? std::vector<float>() : std::vector<float>(data, data + n);
}

// Bitwise equality of singles.
inline bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::vector<mwSize> dimensions(const mxArray* a) {
  const mwSize* d = mxGetDimensions(a);
  return std::vector<mwSize>(d, d + mxGetNumberOfDimensions(a));
}

// Bitwise equality, so that NaN equals NaN and -0 differs from +0.
inline bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace mex_testing

#endif  // TESTS_MEX_TESTING_H
