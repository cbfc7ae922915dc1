#pragma once

#include "core/math/Spline.h"
#include "core/object/ObjectPath.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/components/Camera/CameraData.h"
#include "engine/animation/Trajectory.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/seq_utilities/BoolEventList.h"

// The sequence event that moves its bound actor along keyed curves of
// position, rotation and scale (local frames of the event), relative to a
// parent frame placed every frame: a parent actor (or one of its bones), the
// actor the bound actor is attached to, the sequence's own actor, or the
// camera of another trajectory event. It can also flip the actor by keys
// and tint and fade it by curves. A trajectory whose actor path names
// "camera" drives the camera instead: it is then the main controller of the
// camera managers its mask selects while it is active.

namespace ZOR
{
class Actor;
class ActorComponent;
class Transform3d;
class View;

class PlayTrajectory_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayTrajectory_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayTrajectory; }
    bool insertTimeAtPos(int pos, int length) override;
    bool removeTimeAtPos(int pos, int length) override;
    bool concat(SequenceEvent_Template* next) override;
    // Cuts the event at a sequence frame strictly inside its active window:
    // this one keeps the part before (curve keys up to the cut, flip keys
    // before it), the returned copy (owned by the caller) starts at the cut
    // with its keys shifted, its flips starting in the state this part ends
    // in. Null when the frame is outside or nothing has keys to cut.
    SequenceEvent_Template* split(int frame, bool& flag) override;

    // After reading: the camera role, and a zero blend-out takes the
    // blend-in.
    void postLoad();

    ObjectPath m_parentPath;
    StringID m_parentId;
    String8 m_parentBone;
    bool m_spareFlag = true;
    Trajectory_Template m_trajectory;
    i32 m_spareInt = 0;
    f32 m_blendIn = 1.0f;
    f32 m_blendOut = 0.0f;
    u32 m_cameraMask = 0xFFFFFFFFu;
    BoolEventList m_flipKeys;
    Spline m_colorCurve;
    Spline m_alphaCurve;
    bool m_useInitialPlacement = false;
    bool m_isCamera = false;
};

class PlayTrajectory_evt : public SequenceEventWithActor, public ICameraController
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayTrajectory_evt, SequenceEventWithActor)

public:
    PlayTrajectory_evt(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);
    ~PlayTrajectory_evt() override;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    // The moving-children and viewport components it reaches are the
    // gameplay layer's (SequenceEventHooks).

    void init(const Pickable* owner) override;
    void forceCurrentFrame(int frame) override;
    void onStopSequence() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    bool isEventAlwaysActive() override;
    // -1 deactivates the prefetch view. Otherwise the world around the place
    // the trajectory reaches at that frame is asked to load, seen through a
    // hidden view built like the actor's viewport view (the main view for the
    // camera); true when that part of the world is ready or there is nothing
    // to look through.
    bool prefetchResources(int frame) override;

    // The camera role.
    void getCameraData(CameraData& data) const override;
    Pickable* getControllerActor() const override { return nullptr; }
    bool isAlwaysActive() const override { return true; }
    const Vec3d& getCameraPos() const { return m_cameraPos; }
    const Vec3d& getCameraUp() const { return m_cameraUp; }

    // Places the parent frame from the parent actor (or the bound actor's
    // attachment parent, or the hint); false when there is none. With
    // useMoveChildren, a parent with an active moving-children component
    // takes the bound actor as its child and the frame is the identity.
    bool setParentTraj(const Pickable* hint, bool useMoveChildren = false);
    // -1 when no flip key applies at the local frame, else the key's value.
    i32 getFlip(i32 localFrame) const;

    const Trajectory& getParentFrame() const { return m_parentFrame; }
    bool isChildAdded() const { return m_childAdded; }
    View* getPrefetchView() const { return m_prefetchView; }

private:
    // Whether the parent's moving-children component is found and moves its
    // children.
    bool parentMoveChildrenActive() const;
    const PlayTrajectory_evtTemplate* trajectoryTemplate() const
    {
        return static_cast<const PlayTrajectory_evtTemplate*>(m_template);
    }
    // The channel's value at t through the parent frame: false before the
    // first key (out then holds the first key's raw value) and without keys;
    // after the last key the last key's value holds.
    bool channelAt(TrajectoryDataType type, f32 t, Vec3d& out) const;

    // Calls visit with each camera manager the mask selects and its id.
    template <typename Visit>
    void forEachCameraManager(Visit visit) const;

    Trajectory m_parentFrame;
    ActorRef m_parent;
    bool m_parentIsCamera = false;
    Vec3d m_cameraPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_cameraUp = Vec3d(0.0f, 1.0f, 0.0f);
    StringID m_parentBoneId;
    View* m_prefetchView = nullptr;
    bool m_childAdded = false;
    ActorComponent* m_parentMoveChildren = nullptr;
};

// Tints and fades the actor by the template's curves at local time t (a
// curve without keys leaves its part alone).
void setColorAndAlpha(Actor* actor, const PlayTrajectory_evtTemplate* eventTemplate, f32 t);
} // namespace ZOR
