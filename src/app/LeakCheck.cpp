#include "app/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

#if defined(__SANITIZE_ADDRESS__)
// The leak check's built-in suppressions, so that the debug build played by hand exits as clean
// as under the tests (tests/lsan.supp holds the same): leaks the system libraries make of their
// own, named by library, never by the game's code. libdbus keeps a buffer of its session lookup
// that it never frees.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace app {

void KeepLoadedLibrariesForLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD opens nothing new: it takes another reference to a library already there,
    // and RTLD_NODELETE makes that library stay when its last dlclose comes.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace app
