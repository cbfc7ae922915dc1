#pragma once

#include "core/hooks/HookTable.h"

// How the basic IK component reaches the actor's animation renderer, whose
// class lives in the gameplay layer: find returns it (null when the actor
// has none), setRecomputeBones sets its recompute-bones flag.

namespace ZOR
{
class Actor;
class ActorComponent;

struct BasicIKRendererHooks
{
    static constexpr const char* kName = "BasicIKRendererHooks";

    ActorComponent* (*find)(const Actor* actor) = nullptr;
    void (*setRecomputeBones)(ActorComponent* renderer, bool recompute) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("find", find != nullptr);
        visit("setRecomputeBones", setRecomputeBones != nullptr);
    }
};

inline void setBasicIKRendererHooks(const BasicIKRendererHooks& hooks)
{
    hooks::HookStorage<BasicIKRendererHooks>::set(hooks);
}
inline const BasicIKRendererHooks& basicIKRendererHooks()
{
    return hooks::HookStorage<BasicIKRendererHooks>::get();
}
} // namespace ZOR
