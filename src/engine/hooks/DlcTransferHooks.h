#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the episode download manager asks of the platform download manager,
// which lives in the adapters: the mobile file manager's adapter installs
// this when it is made.

namespace ZOR
{
struct DlcTransferHooks
{
    static constexpr const char* kName = "DlcTransferHooks";

    // Marks a file's download as failed in the transfer layer, so that
    // issuing it again fetches it anew.
    void (*recordTransferError)(i32 downloadIndex, const char* fileName) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("recordTransferError", recordTransferError != nullptr);
    }
};

inline void setDlcTransferHooks(const DlcTransferHooks& hooks)
{
    hooks::HookStorage<DlcTransferHooks>::set(hooks);
}
inline const DlcTransferHooks& dlcTransferHooks()
{
    return hooks::HookStorage<DlcTransferHooks>::get();
}
} // namespace ZOR
