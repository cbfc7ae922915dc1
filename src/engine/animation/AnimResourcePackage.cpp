#include "engine/animation/AnimResourcePackage.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/resources/ResourceContainer.h"

#include <cfloat>

namespace ZOR
{
void IdRedirect::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("fromId", m_fromId);
    serializer->Serialize("toId", m_toId);
}

void BankIdChange::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("redirects", m_redirects, flags);
}

void BankIdChange::computeData()
{
    m_map.clear();
    m_map.reserve(m_redirects.size());
    for (u32 i = 0; i < m_redirects.size(); ++i)
        m_map.set(m_redirects[i].m_fromId.getId(), m_redirects[i].m_toId);
}

bool BankIdChange::processId(StringID& id) const
{
    const StringID* to = m_map.get(id.getId());
    if (!to)
        return false;
    id = *to;
    return true;
}

void TextureBankPath::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("bankPath", m_bankPath);
    // Editor descriptions name the bank's first texture on its own.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("texturePath", m_texturePaths.m_paths[0]);
    m_texturePaths.Serialize(serializer, flags);
    serializer->Serialize("shaderPath", m_shaderPath);
}

void AnimPathAABB::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("trackPath", m_trackPath);
    m_bounds.Serialize(serializer, flags);
}

void AnimResourcePackage::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("skeletonPath", m_skeletonPath);
    serializer->Serialize("textureBanks", m_textureBanks, flags);
    serializer->Serialize("tracks", m_tracks, flags);
    serializer->Serialize("packageFlagA", m_packageFlagA);
    serializer->Serialize("packageFlagB", m_packageFlagB);
    serializer->Serialize("packageFlagC", m_packageFlagC);
}

void AnimResourcePackage::fillSkeletonAndAnimResources(ResourceContainer* container)
{
    m_bounds = AABB(Vec2d(FLT_MAX, FLT_MAX), Vec2d(-FLT_MAX, -FLT_MAX));
    if (!m_skeletonPath.isEmpty() && container)
        m_skeletonResource = container->addResourceFromFile(Resource::ResourceType_AnimSkeleton, m_skeletonPath);

    m_trackResources.reserve(m_tracks.size());
    for (u32 i = 0; i < m_tracks.size(); ++i)
    {
        const AnimPathAABB& entry = m_tracks[i];
        const ResourceID id = container
                                  ? container->addResourceFromFile(Resource::ResourceType_AnimTrack, entry.m_trackPath)
                                  : ResourceID::Invalid;
        m_trackResources.set(entry.m_name.getId(), id);
        // Track boxes are cooked with y down.
        m_bounds.grow(AABB(Vec2d(entry.m_bounds.m_min.x, -entry.m_bounds.m_max.y),
                           Vec2d(entry.m_bounds.m_max.x, -entry.m_bounds.m_min.y)));
    }
}

bool AnimResourcePackage::getTrackResource(const StringID& name, ResourceID& out) const
{
    const ResourceID* id = m_trackResources.get(name.getId());
    if (!id || !id->isValid())
        return false;
    out = *id;
    return true;
}

void AnimResourcePackage::addTextureBankPath(const vector<TextureBankPath, MemoryId::mId_Animation>& list)
{
    vector<TextureBankPath, MemoryId::mId_Animation> banks = list;
    for (u32 i = 0; i < m_textureBanks.size(); ++i)
    {
        bool replaced = false;
        for (u32 j = 0; j < list.size() && !replaced; ++j)
            replaced = list[j].m_name == m_textureBanks[i].m_name;
        if (!replaced)
            banks.push_back(m_textureBanks[i]);
    }
    m_textureBanks = banks;
}
} // namespace ZOR
