#pragma once

#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "gameplay/Components/Misc/PatchCurveComponent.h"

#include <map>

// LinkCurveComponent: a textured, optionally scrolling bezier band from its
// actor to every actor it is linked to. A band starts at the parent's bone
// (or position), ends at the child's, leaves the parent along its up
// direction and reaches the child along a blend of the child's up direction
// and the direction towards the parent.

namespace ZOR
{
class LinkComponent;

class LinkCurveComponent : public PatchCurveComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LinkCurveComponent, PatchCurveComponent)

public:
    // Link tag that keeps a linked actor out of the bands.
    static constexpr u32 NoCurveTagId = 0xE9A02DA4u;
    // Linked actors drawn in one frame at most.
    static constexpr u32 MaxDrawnChildren = 32;
    // Bands shorter than this are not drawn.
    static constexpr f32 MinBandLength = 1e-5f;
    // Subdivisions along a band are kept in 1..128.
    static constexpr u32 MaxSegmentCount = 128;
    // Straight steps measuring a band's length.
    static constexpr u32 LengthSteps = 10;

    struct ChildData
    {
        f32 m_alphaFactor = 1.0f;
    };

    LinkCurveComponent();
    ~LinkCurveComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onResourceLoaded() override;
    void onUnloadResources() override;
    // The base update, then the actor's box grows over its linked actors.
    void Update(f32 dt) override;
    // Builds this frame's bands and queues them.
    void batchPrimitives(const vector<View*>& views) override;

    // The bands of the last frame.
    BezierPatchContainer& getPatches() { return m_patches; }
    const std::map<ActorRef, ChildData>& getChildren() const { return m_children; }
    std::map<ActorRef, ChildData>& getChildren() { return m_children; }
    LinkComponent* getLinkComponent() const { return m_linkComponent; }

private:
    void buildPatches();

    LinkComponent* m_linkComponent = nullptr;
    std::map<ActorRef, ChildData> m_children;
    BezierPatchContainer m_patches;
};

class LinkCurveComponent_Template : public PatchCurveComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LinkCurveComponent_Template, PatchCurveComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LinkCurveComponent)

public:
    LinkCurveComponent_Template() = default;
    ~LinkCurveComponent_Template() override = default;
};
} // namespace ZOR
