#include "engine/display/AFXPostProcess.h"

#include <algorithm>
#include <tuple>

#include "core/math/DataBounds.h"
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

// Unsigned fields blend in float and are truncated back; a blend of cooked
// values near the top of the range can round past it and keeps the largest
// value.
u32 blend(u32 p, f32 w, u32 q, f32 f)
{
    return Math::checkedFloatToInt<u32>(blend(static_cast<f32>(p), w, static_cast<f32>(q), f));
}

Vec2d blend(const Vec2d& p, f32 w, const Vec2d& q, f32 f)
{
    return Vec2d(blend(p.x, w, q.x, f), blend(p.y, w, q.y, f));
}

Color blend(const Color& p, f32 w, const Color& q, f32 f)
{
    return Color(blend(p.m_r, w, q.m_r, f), blend(p.m_g, w, q.m_g, f), blend(p.m_b, w, q.m_b, f),
                 blend(p.m_a, w, q.m_a, f));
}

// A block's table lists its cooked fields in cooked order, each with the
// part it takes in the merge: kept as it is, blended, or blended only when
// this block's flag `condition` is set; and the block's weight rule.
template <typename Block, typename T>
struct Kept
{
    const char* m_name;
    T Block::*m_member;
};

template <typename Block, typename T>
struct Blended
{
    const char* m_name;
    T Block::*m_member;
    bool Block::*m_condition;
};

template <typename Block, typename T>
constexpr Kept<Block, T> kept(const char* name, T Block::*member)
{
    return {name, member};
}

template <typename Block, typename T>
constexpr Blended<Block, T> blended(const char* name, T Block::*member, bool Block::*condition = nullptr)
{
    return {name, member, condition};
}

template <typename... Fields>
struct BlockTable
{
    // The block's weight after a blend, from its weight w and the fade f.
    f32 (*m_newWeight)(f32 w, f32 f);
    std::tuple<Fields...> m_fields;
};

template <typename... Fields>
constexpr BlockTable<Fields...> table(f32 (*newWeight)(f32, f32), Fields... fields)
{
    return {newWeight, std::tuple<Fields...>(fields...)};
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

// ---- the thirteen blocks

constexpr auto tableOf(const AFX_BlurParam*)
{
    using B = AFX_BlurParam;
    return table(weightOne, blended("size", &B::m_size), blended("quality", &B::m_quality));
}

constexpr auto tableOf(const AFX_GlowParam*)
{
    using B = AFX_GlowParam;
    return table(weightOne, kept("intensity", &B::m_intensity), blended("size", &B::m_size),
                 blended("quality", &B::m_quality), kept("useRange", &B::m_useRange),
                 blended("rangeStart", &B::m_rangeStart, &B::m_useRange),
                 blended("rangeEnd", &B::m_rangeEnd, &B::m_useRange));
}

constexpr auto tableOf(const AFX_ColorSettingParam*)
{
    using B = AFX_ColorSettingParam;
    return table(weightOne, blended("saturation", &B::m_saturation), blended("brightness", &B::m_brightness),
                 blended("contrast", &B::m_contrast), blended("contrastOffset", &B::m_contrastOffset),
                 blended("tint", &B::m_tint));
}

constexpr auto tableOf(const AFX_RefractionParam*)
{
    return table(weightAverage);
}

constexpr auto tableOf(const AFX_TileParam*)
{
    return table(weightOne, blended("count", &AFX_TileParam::m_count));
}

constexpr auto tableOf(const AFX_MosaicParam*)
{
    return table(weightOne, blended("pixelSize", &AFX_MosaicParam::m_pixelSize));
}

constexpr auto tableOf(const AFX_NegatifParam*)
{
    return table(weightAverage);
}

constexpr auto tableOf(const AFX_KaleiParam*)
{
    using B = AFX_KaleiParam;
    return table(weightOne, blended("amount", &B::m_amount), kept("pointA", &B::m_pointA), kept("pointB", &B::m_pointB),
                 kept("pointC", &B::m_pointC));
}

constexpr auto tableOf(const AFX_EyeFishParam*)
{
    using B = AFX_EyeFishParam;
    return table(weightMax, blended("strength", &B::m_strength), blended("scale", &B::m_scale));
}

constexpr auto tableOf(const AFX_MirrorParam*)
{
    using B = AFX_MirrorParam;
    return table(weightOne, blended("axisX", &B::m_axisX), blended("axisY", &B::m_axisY));
}

constexpr auto tableOf(const AFX_OldTVParam*)
{
    using B = AFX_OldTVParam;
    return table(weightOne, blended("intensity", &B::m_intensity), kept("option", &B::m_option),
                 blended("scale", &B::m_scale), blended("period", &B::m_period), blended("grain", &B::m_grain));
}

constexpr auto tableOf(const AFX_NoiseParam*)
{
    using B = AFX_NoiseParam;
    return table(weightOne, blended("amount", &B::m_amount), blended("size", &B::m_size));
}

// Cooked order: centre, strength, radius (in memory the radius comes first).
constexpr auto tableOf(const AFX_RadialParam*)
{
    using B = AFX_RadialParam;
    return table(weightOne, blended("center", &B::m_center), blended("strength", &B::m_strength),
                 blended("radius", &B::m_radius));
}

template <typename Block>
constexpr auto tableOf()
{
    return tableOf(static_cast<const Block*>(nullptr));
}

// ---- merge and cooking, driven by the tables

template <typename Block, typename T>
void blendField(Block&, const Block&, const Kept<Block, T>&, f32, f32)
{
}

template <typename Block, typename T>
void blendField(Block& self, const Block& other, const Blended<Block, T>& field, f32 w, f32 f)
{
    if (field.m_condition != nullptr && !(self.*field.m_condition))
        return;
    self.*field.m_member = blend(self.*field.m_member, w, other.*field.m_member, f);
}

// Applies the merge rule shared by every block: a block off here is copied
// with weight f; a block on in both has other's weight set to f, its
// blended fields mixed with this block's weight w, then this weight set by
// the block's rule.
template <typename Block>
void mergeBlock(Block& self, Block& other, f32 f)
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
    constexpr auto blockTable = tableOf<Block>();
    std::apply([&](const auto&... field) { (blendField(self, other, field, w, f), ...); }, blockTable.m_fields);
    self.m_weight = blockTable.m_newWeight(w, f);
}

// The fields of a block inside its object group: the switch first, then the
// table's fields in order.
template <typename Block>
void serializeBlock(CSerializerObject* serializer, Block& block)
{
    serializer->Serialize("use", block.m_use);
    constexpr auto blockTable = tableOf<Block>();
    std::apply([&](const auto&... field) { (serializer->Serialize(field.m_name, block.*field.m_member), ...); },
               blockTable.m_fields);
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
    mergeBlock(m_blur, other.m_blur, f);
    mergeBlock(m_glow, other.m_glow, f);
    mergeBlock(m_colorSetting, other.m_colorSetting, f);
    mergeBlock(m_refraction, other.m_refraction, f);
    mergeBlock(m_tile, other.m_tile, f);
    mergeBlock(m_mosaic, other.m_mosaic, f);
    mergeBlock(m_negatif, other.m_negatif, f);
    mergeBlock(m_kalei, other.m_kalei, f);
    mergeBlock(m_eyeFish, other.m_eyeFish, f);
    mergeBlock(m_mirror, other.m_mirror, f);
    mergeBlock(m_oldTV, other.m_oldTV, f);
    mergeBlock(m_noise, other.m_noise, f);
    mergeBlock(m_radial, other.m_radial, f);
    m_fadeFactor = (m_fadeFactor + f) * 0.5f;
}

void AFX_BlurParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_GlowParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_ColorSettingParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_RefractionParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_TileParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_MosaicParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_NegatifParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_KaleiParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_EyeFishParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_MirrorParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_OldTVParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_NoiseParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}

void AFX_RadialParam::SerializeImpl(CSerializerObject* s, u32)
{
    serializeBlock(s, *this);
}
} // namespace ZOR
