#include "engine/animation/AnimLightComponent.h"

#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
u32 AnimLightComponent::setBone(const StringID& id, const Vec2d& pos, f32 angle, f32 alpha)
{
    const i32 found = getBoneIndex(id);
    u32 index = 0;
    if (found >= 0)
    {
        index = static_cast<u32>(found);
    }
    else
    {
        Bone* bone = m_bones.emplace_back();
        if (bone == nullptr)
            return 0xFFFFFFFFu;
        index = m_bones.size() - 1;
    }
    Bone& bone = m_bones[index];
    bone.id = id;
    bone.pos = pos;
    bone.angle = angle;
    bone.alpha = alpha;
    return index;
}

i32 AnimLightComponent::getBoneIndex(const StringID& id) const
{
    for (u32 i = 0; i < m_bones.size(); ++i)
    {
        if (m_bones[i].id == id)
            return static_cast<i32>(i);
    }
    return -1;
}

bool AnimLightComponent::getBonePos(u32 index, Vec2d& out, bool local) const
{
    if (index >= m_bones.size())
        return false;
    Vec2d p = m_bones[index].pos;
    if (!local && m_actor != nullptr)
    {
        if (m_actor->isFlipped())
            p.x = -p.x;
        p = p * m_actor->getScale();
        const f32 a = m_actor->getAngle();
        const f32 c = std::cos(a);
        const f32 s = std::sin(a);
        p = Vec2d(p.x * c - p.y * s, p.x * s + p.y * c) + m_actor->get2DPos();
    }
    out = p;
    return true;
}

bool AnimLightComponent::getBonePos(u32 index, Vec3d& out, bool local) const
{
    Vec2d p;
    if (!getBonePos(index, p, local))
        return false;
    out = Vec3d(p, (local || m_actor == nullptr) ? 0.0f : m_actor->getDepth());
    return true;
}

bool AnimLightComponent::getBoneAngle(u32 index, f32& out, bool world) const
{
    if (index >= m_bones.size())
        return false;
    f32 a = m_bones[index].angle;
    if (world && m_actor != nullptr)
        a = (m_actor->isFlipped() ? 3.1415927f - a : a) + m_actor->getAngle();
    out = a;
    return true;
}

bool AnimLightComponent::getBoneAlpha(u32 index, f32& out) const
{
    if (index >= m_bones.size())
        return false;
    out = m_bones[index].alpha;
    return true;
}
} // namespace ZOR
