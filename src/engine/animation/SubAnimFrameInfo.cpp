#include "engine/animation/SubAnimFrameInfo.h"

#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The bar position of the metronome that drives a synchronised
// sub-animation. A type past the manager's metronomes uses metronome 0.
f32 metronomeCursor(const SubAnim& subAnim)
{
    const SubAnim_Template& t = *subAnim.getTemplate();
    const MetronomeManager* metronomes = Singletons::m_this ? Singletons::m_this->m_metronomeManager : nullptr;
    if (!metronomes)
        return 0.0f;
    const MetronomeType type =
        t.m_metronomeType < MetronomeType_Count ? static_cast<MetronomeType>(t.m_metronomeType) : MetronomeType_Default;
    const f32 beatFraction = metronomes->getMetronome(type).m_beatFraction;
    const f32 offset = static_cast<f32>(t.m_beatOffset) * 0.5f * beatFraction + subAnim.m_syncOffset;
    return metronomes->getBarPercentage(offset, t.m_barRate, false, type);
}
} // namespace

void SubAnimFrameInfo::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("subAnimIndex", m_subAnimIndex);
    serializer->Serialize("cursor", m_cursor);
    serializer->Serialize("playRate", m_playRate);
    serializer->Serialize("curTime", m_curTime);
    serializer->Serialize("procedural", m_procedural);
    serializer->Serialize("loop", m_loop);
}

i32 SubAnimFrameInfo::timeToFrame(f32 t)
{
    return Math::checkedFloatToInt<i32>(std::floor(t / FrameDuration + 0.5f));
}

SubAnim* SubAnimFrameInfo::getSubAnim() const
{
    if (!m_set)
        return nullptr;
    SubAnim* subAnim = m_set->getSubAnimAt(m_subAnimIndex);
    return subAnim && subAnim->getTemplate() ? subAnim : nullptr;
}

void SubAnimFrameInfo::setSubAnimIndex(i32 index, f32 startOffset)
{
    m_subAnimIndex = index;
    const SubAnim* subAnim = getSubAnim();
    if (!subAnim)
        return;
    const SubAnim_Template& t = *subAnim->getTemplate();
    m_procedural = t.m_procedural || t.m_metronomeSync;
    m_loop = t.m_loop;
    m_playRate = t.m_playRate;
    m_reverse = t.m_reverse;
    resetCurTime(startOffset);
}

void SubAnimFrameInfo::resetCurTime(f32 startOffset)
{
    const SubAnim* subAnim = getSubAnim();
    if (!subAnim)
        return;
    const SubAnim_Template& t = *subAnim->getTemplate();
    m_curTime = m_reverse ? t.m_stopTime : t.m_startTime;
    if (startOffset == 0.0f)
        return;
    if (startOffset < 0.0f)
        startOffset = Seeder::getSharedSeeder().getFloat();
    m_curTime += startOffset * (t.m_stopTime - t.m_startTime);
}

void SubAnimFrameInfo::updateAnimTime(f32 dt, MarkerList* markers)
{
    const SubAnim* subAnim = getSubAnim();
    if (!subAnim)
        return;
    const SubAnim_Template& t = *subAnim->getTemplate();
    f32 newTime;
    if (m_procedural)
    {
        const f32 c = t.m_metronomeSync ? metronomeCursor(*subAnim) : m_cursor;
        newTime = t.m_startTime + c * (t.m_stopTime - t.m_startTime);
    }
    else
    {
        // The cursor's rate and the template's both apply.
        const f32 step = dt * m_playRate * t.m_playRate;
        newTime = m_reverse ? m_curTime - step : m_curTime + step;
    }
    setCurTime(newTime, markers);
}

void SubAnimFrameInfo::setCurTime(f32 t, MarkerList* markers)
{
    const SubAnimFrameRanges ranges = moveCurTime(t);
    const SubAnim* subAnim = getSubAnim();
    if (markers && subAnim)
        collectEvents(*subAnim, ranges, *markers);
}

SubAnimFrameRanges SubAnimFrameInfo::moveCurTime(f32 x)
{
    SubAnimFrameRanges ranges;
    const SubAnim* subAnim = getSubAnim();
    if (!subAnim)
        return ranges;
    const SubAnim_Template& t = *subAnim->getTemplate();
    const f32 start = t.m_startTime;
    const f32 stop = t.m_stopTime;
    const i32 oldF = timeToFrame(m_curTime);
    const i32 newF = timeToFrame(x);
    m_curTime = x;
    const i32 startF = timeToFrame(start);
    const i32 stopF = timeToFrame(stop);
    const f32 len = stop - start;

    if (!m_reverse && newF >= stopF)
    {
        if (m_loop)
        {
            // Reaching the stop frame without passing the stop restarts
            // without a fractional carry.
            m_curTime = x > stop && len != 0.0f ? start + std::fmod(x - start, len) : start;
            ranges.add(oldF, stopF);
            ranges.add(startF, timeToFrame(m_curTime));
        }
        else
        {
            m_curTime = stop;
            ranges.add(oldF, stopF);
        }
    }
    else if (m_reverse && newF <= startF)
    {
        if (m_loop && x < start)
        {
            // 1024 windows keep the dividend positive.
            m_curTime = len == 0.0f ? start : start + std::fmod(len * 1024.0f + x - start, len);
            ranges.add(startF, oldF);
            ranges.add(timeToFrame(m_curTime), stopF);
        }
        else if (m_loop)
        {
            // Within half a frame above the start.
            m_curTime = stop;
            ranges.add(startF, oldF);
            ranges.add(stopF, stopF);
        }
        else
        {
            m_curTime = start;
            ranges.add(startF, oldF);
        }
    }
    else if (!m_reverse)
    {
        if (newF > oldF)
            ranges.add(oldF, newF);
        else if (newF < oldF)
        {
            // Moved back by the owner: through the stop and round.
            ranges.add(oldF, stopF);
            ranges.add(startF, newF);
        }
    }
    else
    {
        if (newF < oldF)
            ranges.add(newF, oldF);
        else if (newF > oldF)
        {
            ranges.add(startF, oldF);
            ranges.add(newF, stopF);
        }
    }
    return ranges;
}

f32 SubAnimFrameInfo::getStart() const
{
    const SubAnim* subAnim = getSubAnim();
    if (!subAnim)
        return 0.0f;
    return m_reverse ? subAnim->getTemplate()->m_stopTime : subAnim->getTemplate()->m_startTime;
}

bool SubAnimFrameInfo::isSubAnimFinished() const
{
    const SubAnim* subAnim = getSubAnim();
    if (!subAnim)
        return true;
    const SubAnim_Template& t = *subAnim->getTemplate();
    const i32 frame = timeToFrame(m_curTime);
    return m_reverse ? frame <= timeToFrame(t.m_startTime) : frame >= timeToFrame(t.m_stopTime);
}

f32 SubAnimFrameInfo::calculateT() const
{
    const SubAnim* subAnim = getSubAnim();
    if (!subAnim)
        return 0.0f;
    const SubAnim_Template& t = *subAnim->getTemplate();
    const f32 len = t.m_stopTime - t.m_startTime;
    // A window of no length has nowhere to be but its start.
    if (len == 0.0f)
        return 0.0f;
    return std::fabs(m_curTime - getStart()) / len;
}
} // namespace ZOR
