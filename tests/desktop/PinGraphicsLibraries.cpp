// The offscreen video driver loads the system's EGL and Mesa libraries and unloads them again
// when video shuts down; allocations they keep for the process then show up in the sanitizer
// builds as leaks from an unknown module that no suppression can name. Loading them once more
// here, never to be unloaded, keeps their names on those stacks, so tests/lsan.supp can say what
// is theirs and everything else is still checked.
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kPinned = [] {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace
