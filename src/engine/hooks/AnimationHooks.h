#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// The game manager's speed factor as the animation code reads it (root
// motion is sped up with the game) and the sequence players follow it.

namespace ZOR
{
struct AnimationHooks
{
    static constexpr const char* kName = "AnimationHooks";

    f32 (*speedFactor)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("speedFactor", speedFactor != nullptr);
    }
};

inline void setAnimationHooks(const AnimationHooks& hooks)
{
    hooks::HookStorage<AnimationHooks>::set(hooks);
}
inline const AnimationHooks& animationHooks()
{
    return hooks::HookStorage<AnimationHooks>::get();
}
} // namespace ZOR
