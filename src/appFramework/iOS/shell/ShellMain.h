#pragma once

#include "core/types.h"
#include "engine/hooks/HookTable.h"

// The process entry of the shell: prepares the folders the sound engine and
// the engine need, then hands the process to the application loop with the
// application delegate. The host's options (ShellPlatform::options()) say
// where the package and the home are, which device to be and how to run.

namespace ZOR
{
class AppDelegate;

// What the shell asks of the program that runs it (the host), installed
// before iOSMain; a program without them runs the shell as it is.
struct ShellMainHooks
{
    static constexpr const char* kName = "ShellMainHooks";

    // Called once the application terminated (the engine is stopped), while
    // the GL view and its context still exist: the last frame is still in
    // the frame buffer. 'user' is the table's user.
    void (*afterRun)(AppDelegate& delegate, void* user) = nullptr;
    void* user = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("afterRun", afterRun != nullptr);
    }
};

inline void setShellMainHooks(const ShellMainHooks& hooks)
{
    hooks::HookStorage<ShellMainHooks>::set(hooks);
}
inline const ShellMainHooks& shellMainHooks()
{
    return hooks::HookStorage<ShellMainHooks>::get();
}

// Runs the application; returns the application loop's result (0 when the
// run ended as asked), or 1 when the script cannot be loaded.
int iOSMain(int argc, char** argv);
} // namespace ZOR
