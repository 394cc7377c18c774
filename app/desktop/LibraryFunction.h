#pragma once

#include <dlfcn.h>

namespace ayatile::app {

// Looks `name` up in a library opened with dlopen and keeps it in `function`, typed as the caller declares
// it; whether it was found. The desktop's optional libraries (the sound theme's, GIO, the Wayland client)
// are opened only when they are wanted, so their functions are found by name.
template <typename Function>
bool bindFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace ayatile::app
