#include "engine/display/FontEffect.h"

#include "core/math/DataBounds.h"
#include "engine/UI/FontEffect_Template.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 TwoPi = 6.28318530718f;

void scaleAbout(Vec3d* corners, f32 factor)
{
    Vec3d centre(0.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < 4; ++i)
        centre = centre + corners[i];
    centre = centre * 0.25f;
    for (u32 i = 0; i < 4; ++i)
        corners[i] = centre + (corners[i] - centre) * factor;
}
} // namespace

bool FontEffect::isStatic() const
{
    return m_template != nullptr && m_template->isStatic;
}

void FontEffect::update(f32 dt)
{
    if (!m_isActive || m_template == nullptr)
        return;
    const FontEffect_Template& t = *m_template;
    if (m_isFinishing)
    {
        m_time -= dt;
        if (m_time < 0.0f)
        {
            m_weight = 0.0f;
            m_isActive = false;
            m_isFinished = true;
        }
        else if (m_time < FinishTime)
            m_weight = m_time / FinishTime;
        else
            m_weight = 1.0f;
        return;
    }
    if (t.isStatic)
    {
        m_weight = 1.0f;
        return;
    }
    m_time += dt;
    if (t.effectType == FontEffect_Template::ZoomFadeAppearance)
    {
        if (m_time > t.frequencyMax + t.fadeInStart)
        {
            m_weight = 0.0f;
            m_isActive = false;
            m_isFinished = true;
        }
        return;
    }
    if (m_time < t.fadeInStart)
        m_weight = 0.0f;
    else if (m_time < t.fadeInEnd)
        m_weight = (m_time - t.fadeInStart) / (t.fadeInEnd - t.fadeInStart);
    else if (t.fadeOutStart == -1.0f || m_time < t.fadeOutStart)
        m_weight = 1.0f;
    else if (m_time < t.fadeOutEnd)
        m_weight = (m_time - t.fadeOutEnd) / (t.fadeOutStart - t.fadeOutEnd);
    else
    {
        m_weight = 0.0f;
        m_isActive = false;
        m_isFinished = true;
    }
}

void FontEffect::forceFinish()
{
    if (m_isFinishing)
        return;
    m_isFinishing = true;
    m_time = m_weight * FinishTime;
}

f32 FontEffect::amplitude(f32 r) const
{
    const FontEffect_Template& t = *m_template;
    const f32 frequency = t.frequencyMin + (t.frequencyMax - t.frequencyMin) * r;
    const f32 wave = (std::sin(TwoPi * (m_time * frequency + r)) + 1.0f) * 0.5f;
    return m_weight * (t.amplitudeMin + wave * (t.amplitudeMax - t.amplitudeMin));
}

void FontEffect::shiftYApply(Vec3d* corners, f32 r) const
{
    const f32 a = amplitude(r);
    for (u32 i = 0; i < 4; ++i)
        corners[i].y += a;
}

void FontEffect::scaleApply(Vec3d* corners, f32 r) const
{
    scaleAbout(corners, 1.0f + amplitude(r));
}

void FontEffect::rotateApply(Vec3d* corners, f32 r, const Vec2d& areaSize) const
{
    const FontEffect_Template& t = *m_template;
    const f32 spread = areaSize.x == 0.0f ? 0.0f : 1.0f / (2.0f * areaSize.x);
    const f32 frequency = t.frequencyMin + (t.frequencyMax - t.frequencyMin) * r;
    const f32 angle = m_weight * t.rotationAmplitude *
                      std::sin(TwoPi * (spread * t.rotationSpread * (corners[0].x + corners[1].x) +
                                        t.rotationSpeed * r + m_time * frequency));
    Vec3d centre(0.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < 4; ++i)
        centre = centre + corners[i];
    centre = centre * 0.25f;
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    for (u32 i = 0; i < 4; ++i)
    {
        const f32 x = corners[i].x - centre.x;
        const f32 y = corners[i].y - centre.y;
        corners[i].x = centre.x + x * c - y * s;
        corners[i].y = centre.y + x * s + y * c;
    }
}

void FontEffect::zoomAlphaApply(Vec3d* corners, u32& color, f32 r) const
{
    const FontEffect_Template& t = *m_template;
    const f32 duration = t.frequencyMin + (t.frequencyMax - t.frequencyMin) * r;
    f32 time = m_time - t.fadeInStart;
    if (time < 0.0f)
        return;
    time = std::min(time, duration);
    if (t.rotationAmplitude == 1.0f)
        time = duration - time;
    const f32 threshold = (0.9f + 0.05f * r) * duration;
    f32 alpha = 255.0f;
    f32 zoom = 0.0f;
    if (time < threshold)
    {
        const f32 q = ((threshold - time) / threshold) * ((threshold - time) / threshold);
        alpha = (1.0f - q) * 255.0f;
        zoom = t.amplitudeMin + q * (t.amplitudeMax - t.amplitudeMin);
    }
    else
    {
        const f32 q = duration > threshold ? (time - threshold) / (duration - threshold) : 1.0f;
        zoom = t.amplitudeMin * (1.0f - q * q);
    }
    scaleAbout(corners, 1.0f + zoom);
    const u32 a = Math::checkedFloatToInt<u8>(alpha);
    color = (color & 0x00FFFFFFu) | (a << 24);
}

void FontEffect::apply(Vec3d& topLeft, Vec3d& topRight, Vec3d& bottomRight, Vec3d& bottomLeft, u32& color, f32 r,
                       const Vec2d& areaSize) const
{
    if (m_template == nullptr)
        return;
    if (m_template->isStatic)
        r = (m_template->phase + r) - std::floor(m_template->phase + r);
    Vec3d corners[4] = {topLeft, topRight, bottomRight, bottomLeft};
    switch (m_template->effectType)
    {
    case FontEffect_Template::VerticalWave:
        shiftYApply(corners, r);
        break;
    case FontEffect_Template::PulseScale:
        scaleApply(corners, r);
        break;
    case FontEffect_Template::RotationWobble:
        rotateApply(corners, r, areaSize);
        break;
    case FontEffect_Template::ZoomFadeAppearance:
        zoomAlphaApply(corners, color, r);
        break;
    case FontEffect_Template::WaveThenWobble:
        shiftYApply(corners, r);
        rotateApply(corners, r, areaSize);
        break;
    default:
        break;
    }
    topLeft = corners[0];
    topRight = corners[1];
    bottomRight = corners[2];
    bottomLeft = corners[3];
}
} // namespace ZOR
