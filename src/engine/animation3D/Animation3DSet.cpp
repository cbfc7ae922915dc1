#include "engine/animation3D/Animation3DSet.h"

#include "engine/animation3D/Animation3D.h"

namespace ZOR
{
void Animation3DInfo_Template::resolve(Animation3D* animation)
{
    m_animation = animation;
    m_startTime = 0.0f;
    m_endTime = 0.0f;
    if (animation && animation->m_frequency != 0)
        m_endTime = static_cast<f32>(animation->m_endFrame) / static_cast<f32>(animation->m_frequency);
}
} // namespace ZOR
