#include "engine/display/AFXPostProcess.h"

#include <algorithm>

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
namespace
{
// (w·p + f·q)/(w + f): the callers guarantee f > 0 and w >= 0.
f32 blend(f32 p, f32 w, f32 q, f32 f)
{
    return (w * p + f * q) / (w + f);
}

// Unsigned fields blend in float and are truncated back.
u32 blendUnsigned(u32 p, f32 w, u32 q, f32 f)
{
    const f32 v = blend(static_cast<f32>(p), w, static_cast<f32>(q), f);
    return v > 0.0f ? static_cast<u32>(v) : 0u;
}

// Applies the merge rule shared by every block: a block off here is copied
// with weight f; a block on in both has other's weight set to f, its fields
// blended by 'mix' with this block's weight w, then this weight set to
// 'newWeight(w, f)'.
template <typename Block, typename Mix, typename NewWeight>
void mergeBlock(Block& self, Block& other, f32 f, Mix mix, NewWeight newWeight)
{
    if (!other.m_use)
        return;
    if (!self.m_use)
    {
        self = other;
        self.m_weight = f;
        return;
    }
    other.m_weight = f;
    const f32 w = self.m_weight;
    mix(self, other, w, f);
    self.m_weight = newWeight(w, f);
}

f32 weightOne(f32, f32)
{
    return 1.0f;
}
f32 weightAverage(f32 w, f32 f)
{
    return (w + f) * 0.5f;
}
f32 weightMax(f32 w, f32 f)
{
    return std::max(w, f);
}

// The fields of a block inside its object group: the switch first.
template <typename Fields>
void serializeBlock(CSerializerObject* serializer, bool& use, Fields fields)
{
    serializer->Serialize("use", use);
    fields();
}
} // namespace

bool AFXPostProcess::isActived() const
{
    if (m_fadeFactor == 0.0f)
        return false;
    return m_blur.m_use || m_glow.m_use || m_colorSetting.m_use || m_refraction.m_use || m_tile.m_use ||
           m_mosaic.m_use || m_negatif.m_use || m_kalei.m_use || m_eyeFish.m_use || m_mirror.m_use || m_oldTV.m_use ||
           m_noise.m_use || m_radial.m_use;
}

void AFXPostProcess::mergePostProcess(AFXPostProcess& other)
{
    const f32 f = other.m_fadeFactor;
    // Also rejects a NaN fade, which would poison every weight.
    if (!(f > 0.0f))
        return;

    mergeBlock(
        m_blur, other.m_blur, f,
        [](AFX_BlurParam& a, const AFX_BlurParam& b, f32 w, f32 f)
        {
            a.m_size = blend(a.m_size, w, b.m_size, f);
            a.m_quality = blendUnsigned(a.m_quality, w, b.m_quality, f);
        },
        weightOne);
    mergeBlock(
        m_glow, other.m_glow, f,
        [](AFX_GlowParam& a, const AFX_GlowParam& b, f32 w, f32 f)
        {
            a.m_size = blendUnsigned(a.m_size, w, b.m_size, f);
            a.m_quality = blendUnsigned(a.m_quality, w, b.m_quality, f);
            if (a.m_useRange)
            {
                a.m_rangeStart = blend(a.m_rangeStart, w, b.m_rangeStart, f);
                a.m_rangeEnd = blend(a.m_rangeEnd, w, b.m_rangeEnd, f);
            }
        },
        weightOne);
    mergeBlock(
        m_colorSetting, other.m_colorSetting, f,
        [](AFX_ColorSettingParam& a, const AFX_ColorSettingParam& b, f32 w, f32 f)
        {
            a.m_saturation = blend(a.m_saturation, w, b.m_saturation, f);
            a.m_brightness = blend(a.m_brightness, w, b.m_brightness, f);
            a.m_contrast = blend(a.m_contrast, w, b.m_contrast, f);
            a.m_contrastOffset = blend(a.m_contrastOffset, w, b.m_contrastOffset, f);
            a.m_tint = Color(blend(a.m_tint.m_r, w, b.m_tint.m_r, f), blend(a.m_tint.m_g, w, b.m_tint.m_g, f),
                             blend(a.m_tint.m_b, w, b.m_tint.m_b, f), blend(a.m_tint.m_a, w, b.m_tint.m_a, f));
        },
        weightOne);
    mergeBlock(
        m_refraction, other.m_refraction, f, [](AFX_RefractionParam&, const AFX_RefractionParam&, f32, f32) {},
        weightAverage);
    mergeBlock(
        m_tile, other.m_tile, f,
        [](AFX_TileParam& a, const AFX_TileParam& b, f32 w, f32 f) { a.m_count = blend(a.m_count, w, b.m_count, f); },
        weightOne);
    mergeBlock(
        m_mosaic, other.m_mosaic, f,
        [](AFX_MosaicParam& a, const AFX_MosaicParam& b, f32 w, f32 f)
        { a.m_pixelSize = blend(a.m_pixelSize, w, b.m_pixelSize, f); },
        weightOne);
    mergeBlock(
        m_negatif, other.m_negatif, f, [](AFX_NegatifParam&, const AFX_NegatifParam&, f32, f32) {}, weightAverage);
    mergeBlock(
        m_kalei, other.m_kalei, f,
        [](AFX_KaleiParam& a, const AFX_KaleiParam& b, f32 w, f32 f)
        { a.m_amount = blend(a.m_amount, w, b.m_amount, f); },
        weightOne);
    mergeBlock(
        m_eyeFish, other.m_eyeFish, f,
        [](AFX_EyeFishParam& a, const AFX_EyeFishParam& b, f32 w, f32 f)
        {
            a.m_strength = blend(a.m_strength, w, b.m_strength, f);
            a.m_scale = blend(a.m_scale, w, b.m_scale, f);
        },
        weightMax);
    mergeBlock(
        m_mirror, other.m_mirror, f,
        [](AFX_MirrorParam& a, const AFX_MirrorParam& b, f32 w, f32 f)
        {
            a.m_axisX = blend(a.m_axisX, w, b.m_axisX, f);
            a.m_axisY = blend(a.m_axisY, w, b.m_axisY, f);
        },
        weightOne);
    mergeBlock(
        m_oldTV, other.m_oldTV, f,
        [](AFX_OldTVParam& a, const AFX_OldTVParam& b, f32 w, f32 f)
        {
            a.m_intensity = blend(a.m_intensity, w, b.m_intensity, f);
            a.m_scale = blend(a.m_scale, w, b.m_scale, f);
            a.m_period = blend(a.m_period, w, b.m_period, f);
            a.m_grain = blend(a.m_grain, w, b.m_grain, f);
        },
        weightOne);
    mergeBlock(
        m_noise, other.m_noise, f,
        [](AFX_NoiseParam& a, const AFX_NoiseParam& b, f32 w, f32 f)
        {
            a.m_amount = blend(a.m_amount, w, b.m_amount, f);
            a.m_size = blend(a.m_size, w, b.m_size, f);
        },
        weightOne);
    mergeBlock(
        m_radial, other.m_radial, f,
        [](AFX_RadialParam& a, const AFX_RadialParam& b, f32 w, f32 f)
        {
            a.m_center = Vec2d(blend(a.m_center.x, w, b.m_center.x, f), blend(a.m_center.y, w, b.m_center.y, f));
            a.m_strength = blend(a.m_strength, w, b.m_strength, f);
            a.m_radius = blend(a.m_radius, w, b.m_radius, f);
        },
        weightOne);

    m_fadeFactor = (m_fadeFactor + f) * 0.5f;
}

void AFX_BlurParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("size", m_size);
                       s->Serialize("quality", m_quality);
                   });
}

void AFX_GlowParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("intensity", m_intensity);
                       s->Serialize("size", m_size);
                       s->Serialize("quality", m_quality);
                       s->Serialize("useRange", m_useRange);
                       s->Serialize("rangeStart", m_rangeStart);
                       s->Serialize("rangeEnd", m_rangeEnd);
                   });
}

void AFX_ColorSettingParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("saturation", m_saturation);
                       s->Serialize("brightness", m_brightness);
                       s->Serialize("contrast", m_contrast);
                       s->Serialize("contrastOffset", m_contrastOffset);
                       s->Serialize("tint", m_tint);
                   });
}

void AFX_RefractionParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use, [] {});
}

void AFX_TileParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use, [&] { s->Serialize("count", m_count); });
}

void AFX_MosaicParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use, [&] { s->Serialize("pixelSize", m_pixelSize); });
}

void AFX_NegatifParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use, [] {});
}

void AFX_KaleiParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("amount", m_amount);
                       s->Serialize("pointA", m_pointA);
                       s->Serialize("pointB", m_pointB);
                       s->Serialize("pointC", m_pointC);
                   });
}

void AFX_EyeFishParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("strength", m_strength);
                       s->Serialize("scale", m_scale);
                   });
}

void AFX_MirrorParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("axisX", m_axisX);
                       s->Serialize("axisY", m_axisY);
                   });
}

void AFX_OldTVParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("intensity", m_intensity);
                       s->Serialize("option", m_option);
                       s->Serialize("scale", m_scale);
                       s->Serialize("period", m_period);
                       s->Serialize("grain", m_grain);
                   });
}

void AFX_NoiseParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("amount", m_amount);
                       s->Serialize("size", m_size);
                   });
}

void AFX_RadialParam::SerializeImpl(CSerializerObject* s, u32)
{
    // Cooked order: centre, strength, radius.
    serializeBlock(s, m_use,
                   [&]
                   {
                       s->Serialize("center", m_center);
                       s->Serialize("strength", m_strength);
                       s->Serialize("radius", m_radius);
                   });
}
} // namespace ZOR
