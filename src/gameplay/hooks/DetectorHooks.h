#pragma once

#include "core/hooks/HookTable.h"

// What the AI utilities ask of the game about its detectors. The detector
// component lives in the game, which installs this at start-up.

namespace ZOR
{
class ActorComponent;

struct DetectorHooks
{
    static constexpr const char* kName = "DetectorHooks";

    // Rebuilds a detector's list of children to detect (after a handed-over
    // detection added a child to it).
    void (*refreshDetector)(ActorComponent* detector) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("refreshDetector", refreshDetector != nullptr);
    }
};

inline void setDetectorHooks(const DetectorHooks& hooks)
{
    hooks::HookStorage<DetectorHooks>::set(hooks);
}
inline const DetectorHooks& detectorHooks()
{
    return hooks::HookStorage<DetectorHooks>::get();
}
} // namespace ZOR
