// mex.cpp -- libmex of our MEX host: the calls a plug-in makes of its host.

#include "mex.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "detail.h"

namespace {

void* calling_plugin = nullptr;

// The handler each loaded plug-in registered with mexAtExit, by loader handle.
std::map<void*, void (*)(void)>& exit_handlers() {
  static auto* handlers = new std::map<void*, void (*)(void)>;  // never destroyed
  return *handlers;
}

// "component:mnemonic", or more parts: each a letter followed by letters,
// digits and underscores.
bool well_formed_identifier(const char* id) {
  if (id == nullptr) return false;
  int parts = 0;
  const char* p = id;
  for (;;) {
    if (!std::isalpha(static_cast<unsigned char>(*p))) return false;
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')
      ++p;
    ++parts;
    if (*p == '\0') return parts >= 2;
    if (*p != ':') return false;
    ++p;
  }
}

// printf's conversions of `format` applied to `args`.
std::string format_message(const char* format, va_list args) {
  if (format == nullptr) return "";
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return "";
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

namespace mexhost::detail {

void set_calling_plugin(void* handle) {
  calling_plugin = handle;
}

void run_exit_handler(void* handle) {
  auto it = exit_handlers().find(handle);
  if (it == exit_handlers().end()) return;
  void (*handler)(void) = it->second;
  exit_handlers().erase(it);
  if (handler != nullptr) handler();
}

}  // namespace mexhost::detail

extern "C" void mexErrMsgTxt(const char* message) {
  mexhost::detail::raise(message);
}

extern "C" void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
  if (!well_formed_identifier(identifier))
    mexhost::detail::raise("mexhost:badIdentifier",
                           std::string("mexErrMsgIdAndTxt: malformed identifier '") +
                               (identifier != nullptr ? identifier : "(null)") + "'");
  va_list args;
  va_start(args, format);
  std::string message = format_message(format, args);
  va_end(args);
  mexhost::detail::raise(identifier, message);
}

extern "C" int mexAtExit(void (*handler)(void)) {
  if (calling_plugin == nullptr) return 1;
  exit_handlers()[calling_plugin] = handler;
  return 0;
}
