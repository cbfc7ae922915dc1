#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/Environment/PolylineComponent.h"

// Animated collision polylines whose bones also push: for each watched bone
// the component remembers where the bone was at the previous animation
// update and, when the bone's start has moved far enough towards the bone's
// left side, sends a solid-contact stim shaped like the quadrilateral the
// bone swept. A swinging beam or a closing door thereby shoves what it meets.

namespace ZOR
{
class SolidPolylineComponent_Template;

class SolidPolylineComponent : public PolylineComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SolidPolylineComponent, PolylineComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Where a watched bone was at the previous animation update.
    struct SolidEdgeData
    {
        u32 m_boneIndex = InvalidIndex;
        Vec2d m_previousStart = Vec2d(0.0f, 0.0f);
        Vec2d m_previousEnd = Vec2d(0.0f, 0.0f);
    };

    SolidPolylineComponent() = default;
    ~SolidPolylineComponent() override = default;

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void readModel() override;
    void processAnimUpdated(EventAnimUpdated* event) override;

    const vector<SolidEdgeData>& getEdgeStates() const { return m_edgeStates; }

private:
    const SolidPolylineComponent_Template* getSolidTemplate() const;

    vector<SolidEdgeData> m_edgeStates;
    PhysShapePolygon m_sweepShape;
    Vec2d m_sweepPoints[4] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
};

class SolidPolylineComponent_Template : public PolylineComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SolidPolylineComponent_Template, PolylineComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SolidPolylineComponent)

public:
    // One watched bone.
    struct SolidEdgeData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(SolidEdgeData)

        StringID m_boneId;
        // The bone's start must move more than this, towards the bone's
        // left side, in one animation update to push.
        f32 m_minDistance = 0.0f;
    };

    vector<SolidEdgeData> m_solidEdges;
};
} // namespace ZOR
