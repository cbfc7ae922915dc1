#pragma once

#include "core/hooks/HookTable.h"

// The shell's call into the program that runs it, made by iOSMain
// (appFramework/iOS/shell/ShellMain.h).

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
} // namespace ZOR
