#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the graphic components ask of the gameplay layer: the AI helpers that
// resolve polylines and walk to the edge before or after another (ground
// shadows laid along collision edges), and the game material's no-shadow
// flag. Without them a shadow placed by ray cast finds no edge.

namespace ZOR
{
class GameMaterial_Template;
class ObjectRef;
class PolyLine;

struct GraphicComponentHooks
{
    static constexpr const char* kName = "GraphicComponentHooks";

    // The referenced object when it is a polyline, else null.
    PolyLine* (*getPolyLine)(const ObjectRef& ref) = nullptr;
    // The edge after (forward) or before the given one, on the same polyline,
    // round a looping one or across its connection; null and 0xFFFFFFFF when
    // there is none.
    void (*getAdjacentEdge)(PolyLine* polyline, u32 edgeIndex, bool forward, PolyLine*& adjacent,
                            u32& adjacentIndex) = nullptr;
    // Whether edges of the material receive no shadow (false for null).
    bool (*isNoShadowMaterial)(const GameMaterial_Template* material) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("getPolyLine", getPolyLine != nullptr);
        visit("getAdjacentEdge", getAdjacentEdge != nullptr);
        visit("isNoShadowMaterial", isNoShadowMaterial != nullptr);
    }
};

inline void setGraphicComponentHooks(const GraphicComponentHooks& hooks)
{
    hooks::HookStorage<GraphicComponentHooks>::set(hooks);
}
inline const GraphicComponentHooks& graphicComponentHooks()
{
    return hooks::HookStorage<GraphicComponentHooks>::get();
}
} // namespace ZOR
