#include "engine/animation/ProceduralBoneComponent.h"

#include "engine/actors/Actor.h"

namespace ZOR
{
const ProceduralBone* ProceduralBone::getBone(const Actor* actor, StringID boneId)
{
    if (actor == nullptr)
        return nullptr;
    const ProceduralBoneComponent* component = actor->GetComponent<ProceduralBoneComponent>();
    return component != nullptr ? component->getBone(boneId) : nullptr;
}

const ProceduralBone* ProceduralBoneComponent::getBone(const StringID& boneId) const
{
    for (u32 i = 0; i < m_bones.size(); ++i)
    {
        if (m_bones[i].getId() == boneId)
            return &m_bones[i];
    }
    return nullptr;
}

void ProceduralBoneComponent::setBone(const StringID& boneId, const Transform3d& transform)
{
    for (u32 i = 0; i < m_bones.size(); ++i)
    {
        if (m_bones[i].getId() == boneId)
        {
            m_bones[i].setTransform(transform);
            return;
        }
    }
    m_bones.push_back(ProceduralBone(boneId, transform));
}
} // namespace ZOR
