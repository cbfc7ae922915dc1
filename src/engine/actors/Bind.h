#pragma once

#include "core/math/Vec3d.h"
#include "core/object/ObjectPath.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// A child actor's link to a parent actor: the parent (by path and, while
// attached, by object reference), what the child follows (the parent's root,
// a bone of its skeletal animation or one of its procedural bones), the
// offset and angle in the parent's frame, and which of the parent's flip,
// scale and alpha the child takes over. The child owns its Bind; the parent
// lists the child in its BindHandler.

namespace ZOR
{
class Pickable;

class Bind
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Bind)

public:
    enum Type : u32
    {
        Type_Root = 0,
        Type_AnimBone = 1,
        Type_ProceduralBone = 2,
    };

    static constexpr u32 InvalidBoneId = 0xFFFFFFFFu;

    Bind() = default;

    // Binds the child's update entry under the parent's entry, unless already so.
    void onSceneActive(Pickable* child);
    // Unbinds the child's update entry from the parent's entry.
    void onSceneInactive(Pickable* child);

    bool isRuntime() const { return m_runtime; }
    Type getType() const { return m_type; }

    // Stored fields (cooked data and runtime archives).
    ObjectPath m_parentPath;
    bool m_inheritScale = false;
    bool m_inheritFlip = false;
    bool m_inheritAlpha = false;
    bool m_destroyWithParent = false;
    Type m_type = Type_Root;
    u32 m_boneId = 0;
    // Run-time state, never stored.
    bool m_runtime = false;
    ObjectRef m_parent;
    Vec3d m_initialLocalPos;
    Vec3d m_localPos;
    f32 m_initialLocalAngle = 0.0f;
    f32 m_localAngle = 0.0f;
};
} // namespace ZOR
