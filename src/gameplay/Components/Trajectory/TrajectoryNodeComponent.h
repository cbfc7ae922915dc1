#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trajectory/TrajectorySegment.h"

namespace ZOR
{
class TrajectoryNodeComponent;

// How to travel the link between two nodes (tags of the link entry).
struct TrajectoryLinkInfo
{
    // Reads the link from a to b (or, without one, from b to a); invalid
    // with defaults when either is null or neither links the other.
    void init(const TrajectoryNodeComponent* a, const TrajectoryNodeComponent* b);
    void reset() { *this = TrajectoryLinkInfo(); }
    bool useCurvedEnd() const { return m_valid && TrajectoryType::allowsCurvedEnds(m_type); }

    bool m_valid = false;
    bool m_toLeft = false;
    LinkComponent::ChildEntry m_entry;
    u32 m_type = TrajectoryType::Walk;
    f32 m_speed = -1.f;
    u32 m_anim = StringID::InvalidId;
    bool m_flip = false;
    f32 m_curve = 0.5f;
};

// A follower's place in a node network.
struct TrajectoryData
{
    void init(TrajectoryNodeComponent* previous, TrajectoryNodeComponent* current, TrajectoryNodeComponent* next,
              TrajectoryNodeComponent* nextNext);
    void reset() { *this = TrajectoryData(); }
    // The same place travelled the other way.
    void reverse();
    void buildSegment(TrajectorySegment& segment) const;

    TrajectoryNodeComponent* getPreviousNode() const { return nodeOf(m_previous); }
    TrajectoryNodeComponent* getCurrentNode() const { return nodeOf(m_current); }
    TrajectoryNodeComponent* getNextNode() const { return nodeOf(m_next); }
    TrajectoryNodeComponent* getNextNextNode() const { return nodeOf(m_nextNext); }

    ActorRef m_previous;
    ActorRef m_current;
    ActorRef m_next;
    ActorRef m_nextNext;
    TrajectoryLinkInfo m_previousLink;
    TrajectoryLinkInfo m_currentLink;
    TrajectoryLinkInfo m_nextLink;
    TrajectoryProgress m_progress;
    Vec3d m_startPos;
    Vec3d m_pos;
    f32 m_angle = 0.f;
    bool m_flipResult = false;

    // The node component of a referenced actor, or null.
    static TrajectoryNodeComponent* nodeOf(const ActorRef& ref);
};

class TrajectoryNodeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TrajectoryNodeComponent, ActorComponent)

public:
    // Nodes kept by one query.
    static constexpr u32 k_maxNodes = 64;
    using NodeList = vector<TrajectoryNodeComponent*>;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;

    // The nodes this one links to, in link order, skipping disabled links.
    void getChildNodes(NodeList& nodes, bool firstOnly) const;
    // The nodes that link to this one (link manager), skipping disabled and
    // one-way links.
    void getParentNodes(NodeList& nodes, bool firstOnly) const;
    // Sends an activated trigger from this node to its linked actors.
    void triggerChildren();
    // Advances data on the segment from this node; true when it was passed.
    bool move(TrajectoryData& data, bool clampToEnd, Vec3d& outPos, Vec3d& outDir, bool& flip) const;
    // The entry of this node's links that leads to other's actor, or null.
    const LinkComponent::ChildEntry* findLinkTo(const TrajectoryNodeComponent* other) const;

    bool hasCurvedEnds() const;
    StringID getName() const;

    LinkComponent* m_linkComponent = nullptr;
};

class TrajectoryNodeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TrajectoryNodeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TrajectoryNodeComponent)

public:
    bool m_curvedEnds = true;
    bool m_nodeFlag2 = true;
    StringID m_name;
};
} // namespace ZOR
