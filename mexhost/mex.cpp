// mex.cpp -- libmex of our MEX host: the calls a plug-in makes of its host.

#include "mex.h"

#include <map>

#include "detail.h"

namespace {

void* calling_plugin = nullptr;

// The handler each loaded plug-in registered with mexAtExit, by loader handle.
std::map<void*, void (*)(void)>& exit_handlers() {
  static auto* handlers = new std::map<void*, void (*)(void)>;  // never destroyed
  return *handlers;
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

extern "C" int mexAtExit(void (*handler)(void)) {
  if (calling_plugin == nullptr) return 1;
  exit_handlers()[calling_plugin] = handler;
  return 0;
}
