// The leak checker's side of the program, in a build with AddressSanitizer: the outside libraries'
// own leaks that are known and not the program's, and a check made while those libraries are still
// loaded. Without the sanitizer both are empty.

#include "platform/debug.h"

#ifdef TALMIRE_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>

// Read by the leak checker at start-up, beside any file named in LSAN_OPTIONS. Each line names a
// library by its file name: a leak whose allocation passes through it is that library's. The
// session bus library (loaded by SDL's X11 driver) and Mesa's drivers keep blocks of their own to
// the end; a block the program loses is still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:_dri.so\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n";
}
#endif

namespace Platform {

void CheckLeaksWhileLibrariesAreLoaded()
{
#ifdef TALMIRE_ADDRESS_SANITIZER
    __lsan_do_leak_check();
#endif
}

} // namespace Platform
