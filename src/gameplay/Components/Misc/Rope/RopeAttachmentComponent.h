#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Marks an actor as something a rope hook can attach to. Its procedural bones
// are the attachment points; the pulls that ropes send to those bones turn
// the actor (a torque around its position, damped every frame) and push its
// movement. Every active attachment is listed once in s_attachments, which
// the hooks search.

namespace ZOR
{
class EventAddForceBone;
class ProceduralBoneComponent;
class StickToPolylinePhysComponent;

class RopeAttachmentComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RopeAttachmentComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // A pull waiting for the next update: who pulled, at which bone, how hard.
    struct PendingForce
    {
        ObjectRef sender;
        StringID bone;
        Vec2d force = Vec2d(0.0f, 0.0f);
    };

    RopeAttachmentComponent() = default;
    ~RopeAttachmentComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;

    // Lowers bestDistanceSquared to the squared distance of every procedural
    // bone nearer to pos, naming the nearest in bone; false without a
    // procedural bone component.
    bool getClosestAttachment(const Vec2d& pos, f32& bestDistanceSquared, StringID& bone) const;
    // The bone's position, or the actor's when the bone or component is missing.
    Vec2d getAttachmentPos(const StringID& bone) const;

    f32 getAngularSpeed() const { return m_angularSpeed; }
    u32 getPendingForceCount() const { return m_pendingForces.size(); }
    bool isHooked() const { return m_hooked; }
    void setHooked(bool hooked) { m_hooked = hooked; }

    // The actors whose attachment component is active, each once.
    static vector<ActorRef, MemoryId::mId_Vector> s_attachments;

    f32 m_angularDamping = 0.97f;
    f32 m_speedMultiplier = 0.97f;

private:
    void removeFromAttachments();

    StickToPolylinePhysComponent* m_movement = nullptr;
    ProceduralBoneComponent* m_bones = nullptr;
    f32 m_angularSpeed = 0.0f;
    f32 m_torque = 0.0f;
    bool m_hooked = false;
    vector<PendingForce, MemoryId::mId_Vector> m_pendingForces;
};

class RopeAttachmentComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RopeAttachmentComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RopeAttachmentComponent)

public:
    RopeAttachmentComponent_Template() = default;
};
} // namespace ZOR
