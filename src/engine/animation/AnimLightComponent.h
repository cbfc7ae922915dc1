#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"

// The light skeletal-animation component: what the rest of the engine reads
// of an animated actor's skeleton. It keeps the pose of the bones (position
// and angle in the actor's frame, alpha), whether its animation resources
// are loaded and whether its skeleton is ready. The animation player writes
// the pose with setBone each time it samples; the bind handler reads it to
// move children bound to a bone.

namespace ZOR
{
class AnimLightComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimLightComponent, GraphicComponent, 0xA6E4EFBAu)

public:
    // Bits of m_animFlags.
    enum AnimFlags : u32
    {
        AnimFlag_BoneFollowed = 0x800, // a bound child follows one of the bones
    };

    // One bone of the current pose, in the actor's frame (before the actor's
    // scale, flip, angle and position).
    struct Bone
    {
        StringID id;
        Vec2d pos;
        f32 angle = 0.0f;
        f32 alpha = 1.0f;
    };

    AnimLightComponent() = default;
    ~AnimLightComponent() override = default;

    // Animation resources loaded.
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    // The skeleton's bones can be read.
    bool isSkeletonReady() const { return m_skeletonReady; }
    void setSkeletonReady(bool ready) { m_skeletonReady = ready; }

    // Adds the bone or replaces its pose; returns its index.
    u32 setBone(const StringID& id, const Vec2d& pos, f32 angle, f32 alpha);
    u32 getBoneCount() const { return m_bones.size(); }
    // Index of the bone, or -1 when the skeleton has no such bone.
    i32 getBoneIndex(const StringID& id) const;
    // Bone position: in the actor's frame with 'local', else in the world
    // (the actor's scale, flip, angle and position applied; the 3D form takes
    // the actor's depth). False for an index out of range.
    bool getBonePos(u32 index, Vec2d& out, bool local) const;
    bool getBonePos(u32 index, Vec3d& out, bool local) const;
    // Bone angle: in the world (mirrored, pi - a, when the actor is flipped,
    // then the actor's angle added) with 'world', else in the actor's frame.
    bool getBoneAngle(u32 index, f32& out, bool world) const;
    bool getBoneAlpha(u32 index, f32& out) const;

    u32 getAnimFlags() const { return m_animFlags; }
    void setAnimFlag(u32 flag, bool on) { m_animFlags = on ? (m_animFlags | flag) : (m_animFlags & ~flag); }

private:
    vector<Bone, MemoryId::mId_Vector> m_bones;
    u32 m_animFlags = 0;
    bool m_loaded = false;
    bool m_skeletonReady = false;
};

class AnimLightComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimLightComponent_Template, GraphicComponent_Template, 0xA3557351u)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimLightComponent)

public:
    AnimLightComponent_Template() = default;
    ~AnimLightComponent_Template() override = default;
};
} // namespace ZOR
