#pragma once

#include "core/types.h"
#include "engine/hooks/HookTable.h"

// What the episode download manager asks of the platform download manager
// (adapters layer): a file's download is marked as failed in the transfer
// layer, so that issuing it again fetches it anew. The mobile file manager's
// adapter installs the table.

namespace ZOR
{
struct DlcTransferHooks
{
    static constexpr const char* kName = "DlcTransferHooks";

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
