// host.cpp -- the host entry: load a plug-in by file name and run one call.

#include "host.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

#include "detail.h"

namespace mexhost {

Plugin load_plugin(const std::string& path) {
  Plugin plugin;
  plugin.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (plugin.handle == nullptr) throw std::runtime_error(dlerror());
  void* entry = dlsym(plugin.handle, "mexFunction");
  if (entry == nullptr) {
    std::string message = dlerror();
    dlclose(plugin.handle);
    throw std::runtime_error(message);
  }
  // A plug-in built against the interleaved-complex interface says so by
  // defining this symbol (as Octave's loader expects); one built for the
  // other layout than this host keeps would read and write complex data
  // wrongly, so it is not loaded.
  bool interleaved_plugin = dlsym(plugin.handle, "__mx_has_interleaved_complex__") != nullptr;
  if (interleaved_plugin != (MX_HAS_INTERLEAVED_COMPLEX != 0)) {
    dlclose(plugin.handle);
    throw std::runtime_error(path + ": built against the " +
                             (interleaved_plugin ? "interleaved" : "separate") +
                             "-complex interface, which this host does not keep");
  }
  plugin.entry = reinterpret_cast<MexFunction>(entry);
  return plugin;
}

void unload_plugin(Plugin& plugin) {
  if (plugin.handle != nullptr) {
    detail::run_exit_handler(plugin.handle);
    dlclose(plugin.handle);
  }
  plugin = Plugin{};
}

Outcome call(const Plugin& plugin, int nlhs, const std::vector<const mxArray*>& args) {
  Outcome outcome;
  // The first slot exists even when no result is requested.
  std::vector<mxArray*> slots(static_cast<std::size_t>(std::max(nlhs, 1)), nullptr);
  // mexAtExit during the call attaches its handler to this plug-in.
  struct CallingPlugin {
    explicit CallingPlugin(void* handle) { detail::set_calling_plugin(handle); }
    ~CallingPlugin() { detail::set_calling_plugin(nullptr); }
  } calling(plugin.handle);
  detail::begin_call();
  try {
    plugin.entry(nlhs, slots.data(), static_cast<int>(args.size()),
                 const_cast<const mxArray**>(args.data()));
  } catch (const detail::HostError& error) {
    detail::end_call(slots.data(), static_cast<int>(slots.size()), false);
    outcome.message = error.message;
    outcome.identifier = error.identifier;
    outcome.results.assign(slots.size(), nullptr);
    return outcome;
  } catch (...) {
    detail::end_call(slots.data(), static_cast<int>(slots.size()), false);
    throw;
  }
  detail::end_call(slots.data(), static_cast<int>(slots.size()), true);
  outcome.ok = true;
  outcome.results = slots;
  return outcome;
}

std::size_t live_blocks() {
  return detail::live_count();
}

DoubleParts double_parts(const mxArray* a) {
  DoubleParts parts;
  double* data = static_cast<double*>(mxGetData(a));
  if (data == nullptr || !mxIsComplex(a)) {
    parts.re = data;
  } else if (MX_HAS_INTERLEAVED_COMPLEX) {
    parts.re = data;
    parts.im = data + 1;
    parts.stride = 2;
  } else {
    parts.re = data;
    parts.im = static_cast<double*>(mxGetImagData(a));
  }
  return parts;
}

mxArray* create_function_handle() {
  return detail::create_function_handle();
}

mxArray* create_sparse_single(mwSize m, mwSize n, mwSize nzmax) {
  return detail::create_sparse_single(m, n, nzmax);
}

}  // namespace mexhost
