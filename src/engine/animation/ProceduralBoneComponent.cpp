#include "engine/animation/ProceduralBoneComponent.h"

#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
ProceduralBone::~ProceduralBone()
{
    if (m_directory != nullptr)
        m_directory->unregisterBone(this);
}

f32 ProceduralBone::getAngle() const
{
    return std::atan2(-m_transform.m_rot.m_yAxis.x, m_transform.m_rot.m_yAxis.y);
}

const ProceduralBone* ProceduralBone::getBone(const Actor* actor, StringID boneId)
{
    if (actor == nullptr)
        return nullptr;
    const ProceduralBoneComponent* component = actor->GetComponent<ProceduralBoneComponent>();
    return component != nullptr ? component->getBone(boneId) : nullptr;
}

ProceduralBoneComponent::~ProceduralBoneComponent()
{
    for (ProceduralBone* bone : m_bones)
        bone->m_directory = nullptr;
    m_bones.clear();
}

void ProceduralBoneComponent::registerBone(ProceduralBone* bone)
{
    if (bone == nullptr || bone->m_directory == this)
        return;
    if (bone->m_directory != nullptr)
        bone->m_directory->unregisterBone(bone);
    m_bones.push_back(bone);
    bone->m_directory = this;
}

void ProceduralBoneComponent::unregisterBone(ProceduralBone* bone)
{
    if (bone == nullptr || bone->m_directory != this)
        return;
    for (u32 i = 0; i < m_bones.size(); ++i)
    {
        if (m_bones[i] == bone)
        {
            m_bones.erase(m_bones.begin() + i);
            break;
        }
    }
    bone->m_directory = nullptr;
}

const ProceduralBone* ProceduralBoneComponent::getBone(const StringID& boneId) const
{
    for (const ProceduralBone* bone : m_bones)
    {
        if (bone->getId() == boneId)
            return bone;
    }
    return nullptr;
}
} // namespace ZOR
