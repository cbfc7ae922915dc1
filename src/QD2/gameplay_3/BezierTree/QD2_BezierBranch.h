#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Transform3d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/math/matrix2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/BezierTree/BezierBranch.h"
#include "engine/events/IEventListener.h"
#include "engine/scheduler/Scheduler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Tweening/TweenInterpreter.h"

// One branch of a bezier tree: a chain of nodes through which it lays its
// current curve of cubic edges, a length cursor saying how much of it has
// grown, the sub-branches sprouting from it (placed along it) and the
// sub-components made from the tree's component templates. The owner (the
// tree component for the root, the parent for a sub-branch) feeds it a
// transform and a time step; the curve is rebuilt only when something moved.
//
// Change flags (m_flags):
//   bit 0  sub-components may run in the job (always set)
//   bit 1  the job was pushed and not yet synchronized
//   bit 2  nodes animate: placed again every update
//   bit 3  transform or nodes changed in this update: rebuild the curve
//   bit 4  the length cursor changed in this update
//   bit 5  the curve changed since the last resetDirtyFlags (bit 3 at the end
//          of an update)
//   bit 6  the cursor changed since the last resetDirtyFlags (bit 4 at the end
//          of an update)
//   bit 7  some node has a tween
//   bit 8  node tweens are running
// A branch has at least two nodes; cooked data with fewer is refused at load
// (logged) and the branch stays empty: no curve, no sub-branch, no
// component, and every query answers from an empty curve.

namespace ZOR
{
// Lengths below this count as none along bezier branches.
namespace QD2BezierLengths
{
inline constexpr f32 SmallLength = 0.00001f;
}

class Actor;
class CSerializerObject;
class Event;
class ObjectFactory;
class Pickable;
class QD2_BezierBranch;
class QD2_BezierBranchComponent;
class QD2_BezierBranchComponent_Template;

// The tween a node may play: an instruction set of the tree's tween
// interpreter template, moving the node in the frame of its own handle.
struct QD2_BezierTween
{
    ZOR_DECLARE_SERIALIZE_STRUCT(QD2_BezierTween)

    StringID m_setName;
    f32 m_syncOffset = 0.0f;
    // Runtime.
    matrix2d m_frame;
    Vec2d m_basePos = Vec2d::Zero();
    f32 m_baseDepth = 0.0f;
    TweenInterpreter m_interpreter;
};

// A node of a branch, placed relative to the node before it.
struct QD2_BezierNode
{
    ZOR_DECLARE_SERIALIZE_STRUCT(QD2_BezierNode)

    enum Mode : u32
    {
        Mode_Static = 0,
        Mode_Tween = 1,
        Mode_Target = 2,
    };

    // Places the node from the running chain transform and advances it (rest
    // pose, no bend).
    void initTransform(Transform3d& chain);
    // Switches to the tween mode when the tween names a set of the template.
    bool initTween(const TweenInterpreter_Template& tweens);
    // Places the node for this frame by its mode and advances the chain.
    void update(Transform3d& chain, f32 dt, bool tweensRunning);
    void updatePosFromTween(const Transform3d& chain);
    // The pose of a node whose tween waits for its trigger: a tween node
    // synchronises with the metronome and is placed from its tween; every
    // node advances the chain as in update.
    void initTweenSync(Transform3d& chain);
    // The chain after this node: T x (rotation by angle, pos, depth).
    void advance(Transform3d& chain, bool withBend) const;
    // Follows the object from now on (its position, and its facing turned by
    // angleOffset, with the handle's length).
    void setTarget(Pickable* target, f32 angleOffset);
    void placeOnTarget(const Pickable& target);

    Vec3d m_pos = Vec3d::Zero();
    Vec2d m_tangent = Vec2d(1.0f, 0.0f);
    f32 m_scale = 1.0f;
    // Owned; deleted by the branch.
    QD2_BezierTween* m_tween = nullptr;
    f32 m_spare = 1.0f;
    // Runtime.
    Vec3d m_worldPos = Vec3d::Zero();
    Vec3d m_worldTangent = Vec3d(1.0f, 0.0f, 0.0f);
    f32 m_worldScale = 1.0f;
    f32 m_angle = 0.0f;
    QD2_BezierBranch* m_branch = nullptr;
    u32 m_mode = Mode_Static;
    ObjectRef m_target;
    f32 m_targetAngleOffset = 0.0f;
    f32 m_handleLength = 0.0f;
};

// The settings every branch of a tree shares.
class QD2_BezierTree_Template
{
public:
    enum LinkMode : u32
    {
        LinkMode_None = 0,
        LinkMode_Auto = 1,
        LinkMode_TaggedOnly = 2,
    };

    // Upper bound of the length samples of one curve edge.
    static constexpr u32 MaxSampleCount = 1024;

    QD2_BezierTree_Template() = default;
    QD2_BezierTree_Template(const QD2_BezierTree_Template&) = delete;
    QD2_BezierTree_Template& operator=(const QD2_BezierTree_Template&) = delete;
    virtual ~QD2_BezierTree_Template();

    // The fields in cooked order (the component template's group holds them
    // after its base). A sample count of 0 is read as 1, one above
    // MaxSampleCount as MaxSampleCount.
    void serializeFields(CSerializerObject* serializer, u32 flags);
    // Every component template's loading, combined with a logical and, then
    // the tween sets'.
    bool onTemplateLoaded(bool keep);
    void onTemplateDelete(bool keep);
    void clearComponentTemplates();

    u32 m_sampleCount = 10;
    f32 m_width = 1.0f;
    u32 m_linkMode = LinkMode_Auto;
    vector<QD2_BezierBranchComponent_Template*> m_componentTemplates;
    TweenInterpreter_Template m_tweenTemplate;
    StringID m_inputName;
};

// Where a sub-branch sprouts from its parent, and the sub-branch itself.
class QD2_BezierSubBranch
{
public:
    QD2_BezierSubBranch();
    ~QD2_BezierSubBranch();
    QD2_BezierSubBranch(const QD2_BezierSubBranch&) = delete;
    QD2_BezierSubBranch& operator=(const QD2_BezierSubBranch&) = delete;

    f32 m_distance = 0.0f;
    f32 m_offset = 0.0f;
    bool m_enabled = true;
    QD2_BezierBranch* m_branch = nullptr;
};

class QD2_BezierBranch : public BezierBranch, public IEventListener
{
public:
    enum Flag : u16
    {
        Flag_JobAllowed = 0x001,
        Flag_JobPending = 0x002,
        Flag_NodesAnimate = 0x004,
        Flag_CurveChanged = 0x008,
        Flag_CursorChanged = 0x010,
        Flag_CurveDirty = 0x020,
        Flag_CursorDirty = 0x040,
        Flag_HasTween = 0x080,
        Flag_TweensRunning = 0x100,
    };

    // The branch's update job: updates the job components with the stored
    // step, then (synchronize) the branch's post-update. Owned by the branch.
    class JobUpdateBranch : public Job
    {
    public:
        JobUpdateBranch() : Job(true) {}
        void execute(bool immediate) override;
        void synchronize();

        QD2_BezierBranch* m_owner = nullptr;
        f32 m_dt = 1.0f / 60.0f;
    };

    QD2_BezierBranch();
    ~QD2_BezierBranch() override;

    // The cooked layout: nodes, sub-branches (distance, offset, branch),
    // per-branch component data, autoStartTween.
    void Serialize(CSerializerObject* serializer, u32 flags);
    void SerializeImpl(CSerializerObject* serializer, u32 flags);

    // Owner's calls.
    void setTransform(const Transform3d& transform);
    // Builds the branch, its sub-branches and its components. False (logged)
    // for a branch of fewer than two nodes or without template.
    bool onLoaded();
    void update(f32 dt);
    void postJobUpdate(f32 dt);
    void onFinalizeLoad();
    void onStartDestroy();
    void onDestroy();
    void onResourceLoaded();
    void onResourceReady();
    void onBecomeActive();
    void onBecomeInactive();
    void onSceneActive();
    void onSceneInactive();

    // Queries and calls of the sub-components.
    void setLengthCursor(f32 value);
    bool getPosDirExtruded(f32 distance, f32 extrusion, Vec3d& outPos, Vec2d& outDir) const;
    Vec3d getPosExtruded(f32 distance, f32 extrusion) const;
    Vec2d getPosExtrapolated(u32& edgeIndex, u32& sampleIndex, f32 distance) const;
    f32 getScale(f32 distance) const;
    AABB getInitialAABB() const;
    AABB getAABB() const;
    void resetDirtyFlags();
    void onHeadLoaded(Actor* head);
    void lockHeadForInteraction(const StringID& interaction);
    void onEvent(Event* event) override;
    // Starts the node tweens (once).
    void startTween();
    // Waiting tweens take their synchronised start pose (nothing once the
    // tweens run); the curve is not rebuilt here.
    void initTweenSync();
    // Places every node again along the chain from the branch's transform.
    void updateNodes(f32 dt);
    // The root's nodes follow the actor's linked children (by the node tag,
    // or the last node the first child in the automatic link mode).
    void initLinkedTargets();
    // The node follows the entry's object when it is found.
    void setNodeTarget(u32 nodeIndex, const LinkComponent::ChildEntry& entry);

    // Link tags: the index of the node a linked child drives (unsigned) and
    // the angle offset in degrees (float).
    static constexpr u32 NodeTagId = 0x296FCF95u;
    static constexpr u32 AngleOffsetTagId = 0x40A73E64u;

    // The first component of class T (or derived), null when none.
    template <typename T>
    T* getComponent() const
    {
        for (QD2_BezierBranchComponent* component : m_components)
        {
            if (component != nullptr && component->IsClassCRC(T::GetClassCRCStatic()))
                return static_cast<T*>(component);
        }
        return nullptr;
    }
    // Entry i: the first component of class T of sub-branch i (or null).
    template <typename T, typename V>
    void getSubComponents(V& out) const
    {
        out.resize(m_subBranches.size());
        for (u32 i = 0; i < m_subBranches.size(); ++i)
        {
            const QD2_BezierSubBranch* sub = m_subBranches[i];
            out[i] = sub != nullptr && sub->m_branch != nullptr ? sub->m_branch->getComponent<T>() : nullptr;
        }
    }

    void setTemplate(const QD2_BezierTree_Template* tpl) { m_template = tpl; }
    const QD2_BezierTree_Template* getTemplate() const { return m_template; }
    void setActor(Actor* actor) { m_actor = actor; }
    Actor* getActor() const { return m_actor; }
    void setIsRoot(bool root) { m_isRoot = root; }
    bool isRoot() const { return m_isRoot; }
    const Transform3d& getTransform() const { return m_transform; }
    u16 getFlags() const { return m_flags; }
    bool hasFlag(u16 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u16 flag) { m_flags = static_cast<u16>(m_flags | flag); }
    bool isLoaded() const { return m_loaded; }
    f32 getLengthCursor() const { return m_lengthCursor; }
    f32 getPreviousLengthCursor() const { return m_previousLengthCursor; }
    // A cursor jump that is not a change for the input (forced growth).
    void setPreviousLengthCursor(f32 value) { m_previousLengthCursor = value; }
    f32 getInvRestLength() const { return m_invRestLength; }
    f32 getInvLength() const { return m_invLength; }
    const BezierCurve4<Vec3d>& getRestCurve() const { return m_restCurve; }
    vector<QD2_BezierNode>& getNodes() { return m_nodes; }
    const vector<QD2_BezierNode>& getNodes() const { return m_nodes; }
    vector<QD2_BezierSubBranch*>& getSubBranches() { return m_subBranches; }
    const vector<QD2_BezierSubBranch*>& getSubBranches() const { return m_subBranches; }
    vector<QD2_BezierBranchComponent*>& getComponents() { return m_components; }
    const vector<QD2_BezierBranchComponent*>& getComponents() const { return m_components; }
    const vector<QD2_BezierBranchComponent*>& getJobComponents() const { return m_jobComponents; }
    bool getAutoStartTween() const { return m_autoStartTween; }
    void setAutoStartTween(bool value) { m_autoStartTween = value; }
    const StringID& getInputId() const { return m_inputId; }
    const ActorRef& getHead() const { return m_head; }
    bool isHeadLocked() const { return m_headLocked; }
    // The head is gone (destroyed with its spawner); the lock is released.
    void clearHead() { m_head = ActorRef(); }
    void unlockHead() { m_headLocked = false; }

    // The factories the cooked component data and templates are made from
    // (the game's "bezierBranchFactory" and "bezierBranchTemplateFactory").
    static ObjectFactory* getComponentFactory();
    static ObjectFactory* getComponentTemplateFactory();

private:
    void buildCurve(BezierCurve4<Vec3d>& curve) const;
    void updateCurve();
    void synchronizeComponents();
    void updateSubBranchTransform(QD2_BezierSubBranch& sub, bool flipped);
    void updateInput();
    void finishUpdate();
    void growAABB(AABB& box, f32& maxScale) const;
    void growInitialAABB(AABB& box, f32& maxScale) const;
    static bool posDirOn(const BezierCurve4<Vec3d>& curve, f32 distance, f32 extrusion, f32 scale, Vec3d& outPos,
                         Vec2d& outDir);
    void deleteContents();

    JobUpdateBranch m_job;
    const QD2_BezierTree_Template* m_template = nullptr;
    Actor* m_actor = nullptr;
    Transform3d m_transform;
    bool m_isRoot = false;
    vector<QD2_BezierNode> m_nodes;
    vector<QD2_BezierBranchComponent*> m_components;
    vector<QD2_BezierBranchComponent*> m_jobComponents;
    vector<QD2_BezierSubBranch*> m_subBranches;
    bool m_autoStartTween = true;
    LinkComponent* m_linkComponent = nullptr;
    u16 m_flags = Flag_JobAllowed | Flag_TweensRunning;
    BezierCurve4<Vec3d> m_restCurve;
    f32 m_invRestLength = 0.0f;
    f32 m_invLength = 0.0f;
    f32 m_lengthCursor = 1.0f;
    f32 m_previousLengthCursor = 1.0f;
    StringID m_inputId;
    ActorRef m_head;
    bool m_headLocked = false;
    bool m_loaded = false;
    bool m_listening = false;
};
} // namespace ZOR
