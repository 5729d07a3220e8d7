// Loaded into a program under test with LD_PRELOAD: kills the process (SIGKILL, as kill -9 would) right
// after its Nth successful rename onto a file of a given name, so that a test can stop a run at every
// save write in turn and look at what the crash left. N comes from ORRERY_KILL_AT_RENAME (no kill when
// unset), the file name from ORRERY_KILL_RENAME_TARGET ("saves.txt" when unset).

#include <dlfcn.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

using RenameFunction = int (*)(const char*, const char*);

bool IsTarget(const char* path) {
    const char* target = std::getenv("ORRERY_KILL_RENAME_TARGET");
    if (!target || !*target) target = "saves.txt";
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, target) == 0;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    static const auto next = reinterpret_cast<RenameFunction>(dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    static const long killAt = [] {
        const char* value = std::getenv("ORRERY_KILL_AT_RENAME");
        return value ? std::atol(value) : 0L;
    }();
    static std::atomic<long> renames{0};
    if (result == 0 && killAt > 0 && IsTarget(to) && ++renames == killAt) ::raise(SIGKILL);
    return result;
}
