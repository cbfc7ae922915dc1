#pragma once

#include "core/container/vector.h"
#include "core/math/Transform3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// Procedural bones: frames that gameplay code computes (not sampled from an
// animation) and other actors can be bound to. Each bone is a Transform3d in
// world space (scaled axes, translation, depth) with its id.

namespace ZOR
{
class Actor;

class ProceduralBone
{
public:
    ProceduralBone() = default;
    ProceduralBone(const StringID& id, const Transform3d& transform) : m_id(id), m_transform(transform) {}

    // The bone of the actor's first procedural-bone component with that id,
    // or null when the actor has no such component or bone.
    static const ProceduralBone* getBone(const Actor* actor, StringID boneId);

    const StringID& getId() const { return m_id; }
    const Transform3d& getTransform() const { return m_transform; }
    void setTransform(const Transform3d& transform) { m_transform = transform; }

private:
    StringID m_id;
    Transform3d m_transform;
};

class ProceduralBoneComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ProceduralBoneComponent, ActorComponent, 0x9189C777u)

public:
    ProceduralBoneComponent() = default;
    ~ProceduralBoneComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // The bone with that id (linear search), or null.
    const ProceduralBone* getBone(const StringID& boneId) const;
    // Adds the bone or replaces its transform.
    void setBone(const StringID& boneId, const Transform3d& transform);
    u32 getBoneCount() const { return m_bones.size(); }

private:
    vector<ProceduralBone, MemoryId::mId_Vector> m_bones;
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
