// The window back end, opened only when the program plays in a window: SDL and everything it
// loads come in with the module quentaribol-window.so, so that a headless run, --help and
// --version load none of them. The module is found beside the program (the build tree) or where
// it was installed, relative to the program's own place.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/window/window_loader.h"

#include "host/window/window_module.h"

namespace host {
namespace {

std::filesystem::path program_directory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(".") : exe.parent_path();
}

}  // namespace

runtime::ProgramEnd PlayInWindowModule(const WindowSettings& settings, vga::Backend& outputs) {
  const std::filesystem::path dir = program_directory();
  std::string errors;
  for (const std::filesystem::path& path :
       {dir / kWindowModuleName, (dir / QB_INSTALLED_MODULE).lexically_normal()}) {
    // Bound at once, so that a module that does not fit this program fails here, not mid-run.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      errors += std::string("\n  ") + dlerror();
      continue;
    }
    auto* run = reinterpret_cast<WindowEntry>(dlsym(module, kWindowEntryName));
    if (run == nullptr) {
      errors += std::string("\n  ") + path.string() + ": no " + kWindowEntryName;
      continue;
    }
    // The module stays loaded: SDL's threads and handlers may outlive the call.
    runtime::ProgramEnd end;
    run(settings, outputs, end);
    return end;
  }
  std::fprintf(stderr, "quentaribol: cannot open a window without the window module:%s\n",
               errors.c_str());
  return {1};
}

}  // namespace host
