#include "engine/animation3D/Animation3DPlayerNode.h"

#include "core/math/DataBounds.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DSet.h"

#include <cmath>

namespace ZOR
{
namespace
{
// floor(t x frequency + 0.5): the frame a time shows.
f32 frameOf(f32 time, f32 frequency)
{
    return std::floor(time * frequency + 0.5f);
}
} // namespace

const Animation3DInfo_Template* Animation3DPlayerNode::getEntry() const
{
    const Animation3DInfo* info = getAnimation3DInfo();
    return info != nullptr ? info->getTemplate() : nullptr;
}

Animation3DInfo* Animation3DPlayerNode::getAnimation3DInfo() const
{
    return m_set != nullptr ? m_set->getAnimation3DInfo(m_infoIndex) : nullptr;
}

void Animation3DPlayerNode::setAnimation3DIndex(i32 index)
{
    m_infoIndex = index;
    const Animation3DInfo_Template* entry = getEntry();
    if (entry == nullptr)
        return;
    m_procedural = entry->m_procedural || entry->m_proceduralAlt;
    m_loop = entry->m_loop;
    m_playRate = entry->m_playRate;
    m_reverse = entry->m_reverse;
    m_time = getStartTime();
    m_currentKeys.clear();
}

f32 Animation3DPlayerNode::getStartTime() const
{
    const Animation3DInfo_Template* entry = getEntry();
    if (entry == nullptr)
        return 0.0f;
    return m_reverse ? entry->m_endTime : entry->m_startTime;
}

void Animation3DPlayerNode::resetTime()
{
    m_time = getStartTime();
    m_currentKeys.clear();
}

void Animation3DPlayerNode::updateTime(f32 dt)
{
    const Animation3DInfo_Template* entry = getEntry();
    if (entry == nullptr)
        return;
    m_wrapped = false;
    f32 t;
    if (m_procedural)
    {
        t = m_cursor * (entry->m_endTime - entry->m_startTime);
    }
    else
    {
        // The entry's own rate makes the step; m_playRate is not applied.
        const f32 step = entry->m_playRate * dt;
        t = entry->m_reverse ? m_time - step : m_time + step;
    }
    setTime(t);
}

void Animation3DPlayerNode::setTime(f32 t)
{
    const Animation3DInfo_Template* entry = getEntry();
    if (entry == nullptr)
        return;
    const f32 start = entry->m_startTime;
    const f32 end = entry->m_endTime;
    const f32 length = end - start;
    m_time = t;
    if (!(length > 0.0f))
    {
        // Nothing to play through: the time rests at the start (a wrap would
        // divide by the zero length).
        if (entry->m_reverse ? t <= start : t >= end)
            m_time = start;
        return;
    }
    if (entry->m_reverse)
    {
        if (t <= start)
        {
            if (m_loop)
            {
                m_time = start + std::fmod(length + t - start, length);
                m_wrapped = true;
            }
            else
            {
                m_time = start;
            }
        }
    }
    else if (t >= end)
    {
        if (m_loop)
        {
            m_time = start + std::fmod(t - start, length);
            m_wrapped = true;
        }
        else
        {
            m_time = end;
        }
    }
}

bool Animation3DPlayerNode::isAnimation3DFinished() const
{
    const Animation3DInfo_Template* entry = getEntry();
    if (entry == nullptr)
        return true;
    const f32 frequency = entry->getFrequency();
    if (entry->m_reverse)
        return frameOf(m_time, frequency) <= frameOf(entry->m_startTime, frequency);
    return frameOf(m_time, frequency) >= frameOf(entry->m_endTime, frequency);
}

f32 Animation3DPlayerNode::calculateT() const
{
    const Animation3DInfo_Template* entry = getEntry();
    if (entry == nullptr)
        return 0.0f;
    const f32 length = entry->m_endTime - entry->m_startTime;
    if (!(length > 0.0f))
        return 0.0f;
    return std::fabs(m_time - getStartTime()) / length;
}

void Animation3DPlayerNode::updateProperties(UserPropertyList& out)
{
    const Animation3DInfo_Template* entry = getEntry();
    if (entry == nullptr)
        return;
    m_previousKeys = m_currentKeys;
    const Animation3D* animation = entry->getAnimation3D();
    if (animation != nullptr)
    {
        // Times are never negative here; a negative frame samples frame 0.
        const f32 frame = frameOf(m_time, static_cast<f32>(animation->m_frequency));
        animation->computeUserProperties(out, Math::checkedFloatToInt<u32>(frame));
    }
    m_currentKeys = out;
}

void Animation3DPlayerNode::free()
{
    // Moving empty lists in releases the storage.
    m_currentKeys = UserPropertyList();
    m_previousKeys = UserPropertyList();
}
} // namespace ZOR
