#pragma once

#include "core/container/vector.h"
#include "engine/actors/ActorComponent.h"

// An actor component that owns collision polylines (platforms). Other
// components ask it whether a polyline is one of its own.

namespace ZOR
{
class ObjectRef;
class PolyLine;

class PolylineComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PolylineComponent, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // True when one of the component's polylines has that object id.
    bool containsPolyline(const ObjectRef& ref) const;

    void addPolyline(PolyLine* polyline) { m_polylines.push_back(polyline); }
    const vector<PolyLine*, MemoryId::mId_Physics>& getPolylines() const { return m_polylines; }

private:
    vector<PolyLine*, MemoryId::mId_Physics> m_polylines;
};
} // namespace ZOR
