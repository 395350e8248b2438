#include "client/sanitizer_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

// The leak check at exit walks the thread-local blocks it saw handed out, and a block
// Mesa's libraries get that way is sometimes recorded at a bogus address: the check then
// crashes reading it ("Tracer caught signal 11") after every test had passed, mostly on a
// loaded machine. Without that bookkeeping those blocks are plain heap memory to it, and
// what they point at is found as before.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// Allocations the drivers never free: Mesa's GL and its LLVM back end, X11, SDL's own
// driver tables. Ours still count.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libGLdispatch\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libpulse\n"
           "leak:libasound\n";
}
#endif

namespace bv::client {

void PinDriverLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace bv::client
