#include "gameplay/AI/AnimationAtlasPlayer.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void AnimationAtlas::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("keys", m_keys, flags);
}

void AnimationAtlas::Key::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("atlasIndex", m_atlasIndex);
    serializer->Serialize("frameCount", m_frameCount);
}

void AnimationAtlasPlayer::init(const AnimationAtlas* atlas)
{
    m_atlas = atlas;
    m_frame = 0;
    m_totalFrames = 0;
    if (atlas != nullptr)
        for (const AnimationAtlas::Key& key : atlas->m_keys)
            m_totalFrames += key.m_frameCount;
}

void AnimationAtlasPlayer::update()
{
    const u32 next = m_frame + 1;
    m_frame = next >= m_totalFrames ? 0 : next;
}

void AnimationAtlasPlayer::setFrame(u32 n)
{
    m_frame = m_totalFrames != 0 ? n % m_totalFrames : 0;
}

u32 AnimationAtlasPlayer::getCurAtlas() const
{
    if (m_atlas == nullptr)
        return 0;
    u32 end = 0;
    for (const AnimationAtlas::Key& key : m_atlas->m_keys)
    {
        end += key.m_frameCount;
        if (m_frame < end)
            return key.m_atlasIndex;
    }
    return 0;
}
} // namespace ZOR
