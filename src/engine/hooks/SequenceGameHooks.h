#pragma once

#include "core/hooks/HookTable.h"

// The game's own answers about a sequence (its save data keeps what was
// seen): whether a sequence may be skipped now, and the notice that one was
// seen. The game installs them; without them every sequence may be skipped
// and nothing is recorded.

namespace ZOR
{
class Actor;

struct SequenceGameHooks
{
    static constexpr const char* kName = "SequenceGameHooks";

    bool (*canInterrupt)(Actor* sequenceActor) = nullptr;
    void (*alreadySeen)(Actor* sequenceActor) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("canInterrupt", canInterrupt != nullptr);
        visit("alreadySeen", alreadySeen != nullptr);
    }
};

inline void setSequenceGameHooks(const SequenceGameHooks& hooks)
{
    hooks::HookStorage<SequenceGameHooks>::set(hooks);
}
inline const SequenceGameHooks& sequenceGameHooks()
{
    return hooks::HookStorage<SequenceGameHooks>::get();
}
} // namespace ZOR
