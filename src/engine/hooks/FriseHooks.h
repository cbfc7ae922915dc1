#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the friezes ask of the game flow: the region manager, the game
// materials' collision filter and resources, and the water's game events and
// effects. Without them no region is registered, game materials give no
// collision filter and the water answers none of the game's events.

namespace ZOR
{
class DataFluid;
class DepthRange;
class Event;
class GameMaterial_Template;
class ObjectRef;
class ResourceContainer;
class StringID;
class Vec2d;
class Vec3d;

struct FriseHooks
{
    static constexpr const char* kName = "FriseHooks";

    void (*addRegion)(const ObjectRef& polyline, const StringID& regionId, const DepthRange& depth) = nullptr;
    void (*removeRegion)(const ObjectRef& polyline) = nullptr;
    u32 (*gameMaterialCollisionFilter)(const GameMaterial_Template* material) = nullptr;
    // The resources a game material brings (its feedback effects'), null
    // when it has none.
    ResourceContainer* (*gameMaterialResources)(const GameMaterial_Template* material) = nullptr;
    // Hands a water event of the game's (an actor sticking to or leaving the
    // water's collision, swimming in or out, a splash) to the water data;
    // false when the event is none of those.
    bool (*fluidEvent)(Event* event, DataFluid& fluid) = nullptr;
    // The water's position query to an actor of queryPosition (false,
    // position untouched, when the game has no answer) and a named effect
    // played by the water's effect actor at a position; the frieze is the
    // sender of both.
    bool (*queryWaterPosition)(const ObjectRef& actor, const ObjectRef& sender, Vec2d& position) = nullptr;
    void (*playFluidFx)(const ObjectRef& fxActor, const ObjectRef& sender, const StringID& name,
                        const Vec3d& position) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("addRegion", addRegion != nullptr);
        visit("removeRegion", removeRegion != nullptr);
        visit("gameMaterialCollisionFilter", gameMaterialCollisionFilter != nullptr);
        visit("gameMaterialResources", gameMaterialResources != nullptr);
        visit("fluidEvent", fluidEvent != nullptr);
        visit("queryWaterPosition", queryWaterPosition != nullptr);
        visit("playFluidFx", playFluidFx != nullptr);
    }
};

inline void setFriseHooks(const FriseHooks& hooks)
{
    hooks::HookStorage<FriseHooks>::set(hooks);
}
inline const FriseHooks& friseHooks()
{
    return hooks::HookStorage<FriseHooks>::get();
}
} // namespace ZOR
