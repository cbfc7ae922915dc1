#pragma once

#include "core/container/vector.h"
#include "core/math/Transform3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// Procedural bones: frames that code computes (not sampled from an animation)
// and that binds, ropes and shapes of the actor look up by name. Each bone is
// a world-space frame: its x and y axes, its origin with depth, and its name.
//
// The component is a directory: producers own their ProceduralBone records,
// keep them up to date and register them here; the component keeps only
// pointers. A record unregisters itself when it is destroyed, and the
// component forgets its records when it goes first, so neither side is left
// with a dangling pointer whichever is destroyed first.

namespace ZOR
{
class Actor;
class ProceduralBoneComponent;

class ProceduralBone
{
public:
    ProceduralBone() = default;
    ProceduralBone(const StringID& id, const Transform3d& transform) : m_id(id), m_transform(transform) {}
    // Leaves the directory it is registered in.
    virtual ~ProceduralBone();
    // A copy is a new record: it is registered nowhere.
    ProceduralBone(const ProceduralBone& other) : m_id(other.m_id), m_transform(other.m_transform) {}
    ProceduralBone& operator=(const ProceduralBone& other)
    {
        m_id = other.m_id;
        m_transform = other.m_transform;
        return *this;
    }

    // The first bone of that name registered in the actor's procedural-bone
    // component, or null when the actor has no such component or bone.
    static const ProceduralBone* getBone(const Actor* actor, StringID boneId);

    const StringID& getId() const { return m_id; }
    void setId(const StringID& id) { m_id = id; }
    // The x axis, y axis and origin of the bone in world space.
    const Transform3d& getTransform() const { return m_transform; }
    void setTransform(const Transform3d& transform) { m_transform = transform; }
    const Vec2d& getXAxis() const { return m_transform.m_rot.m_xAxis; }
    const Vec2d& getYAxis() const { return m_transform.m_rot.m_yAxis; }
    const Vec3d& getPos() const { return m_transform.m_pos; }
    // atan2(-y axis x, y axis y): the turn of the world y axis onto the
    // bone's y axis.
    f32 getAngle() const;

    // The directory the record is registered in, or null.
    ProceduralBoneComponent* getDirectory() const { return m_directory; }

private:
    friend class ProceduralBoneComponent;

    StringID m_id;
    Transform3d m_transform;
    ProceduralBoneComponent* m_directory = nullptr;
};

class ProceduralBoneComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ProceduralBoneComponent, ActorComponent, 0x9189C777u)

public:
    ProceduralBoneComponent() = default;
    // Detaches the records still registered (their producers keep them).
    ~ProceduralBoneComponent() override;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    // Appends the producer's record (not owned). A record registered in
    // another directory leaves it first; one already here stays where it
    // is. Null is ignored.
    void registerBone(ProceduralBone* bone);
    // Removes the record; nothing when it is not registered here.
    void unregisterBone(ProceduralBone* bone);

    // The first registered record of that name (linear walk in registration
    // order), or null.
    const ProceduralBone* getBone(const StringID& boneId) const;
    u32 getBoneCount() const { return m_bones.size(); }
    // The i-th registered record, in registration order (i below the count).
    const ProceduralBone* getBoneAt(u32 i) const { return i < m_bones.size() ? m_bones[i] : nullptr; }

private:
    vector<ProceduralBone*, MemoryId::mId_Vector> m_bones;
};

class ProceduralBoneComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ProceduralBoneComponent_Template, ActorComponent_Template, 0x552E067Bu)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ProceduralBoneComponent)

public:
    ProceduralBoneComponent_Template() = default;
    ~ProceduralBoneComponent_Template() override = default;
};
} // namespace ZOR
