#pragma once

#include "core/hooks/HookTable.h"

// Keeps a body's box in step with its polyline: the physics' own table (in
// the shape of engine/hooks, but not a call upward), which the physics world
// installs while it exists; a polyline without a world (or without a body)
// leaves its body alone, so the polyline reads the entries directly.

namespace ZOR
{
class PhysCollidable;
class PolyLine;

struct PolyLineBodyHooks
{
    static constexpr const char* kName = "PolyLineBodyHooks";

    // The box of the body is out of date; recompute it now when asked.
    void (*aabbChanged)(PhysCollidable* body, bool recomputeNow) = nullptr;
    // Whether the body is inserted in the world.
    bool (*isInWorld)(const PhysCollidable* body) = nullptr;
    // The polyline is being destroyed while it still has a body: the world
    // lets go of both.
    void (*destroyed)(PolyLine* polyline) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("aabbChanged", aabbChanged != nullptr);
        visit("isInWorld", isInWorld != nullptr);
        visit("destroyed", destroyed != nullptr);
    }
};

inline void setPolyLineBodyHooks(const PolyLineBodyHooks& hooks)
{
    hooks::HookStorage<PolyLineBodyHooks>::set(hooks);
}
inline const PolyLineBodyHooks& polyLineBodyHooks()
{
    return hooks::HookStorage<PolyLineBodyHooks>::get();
}
} // namespace ZOR
