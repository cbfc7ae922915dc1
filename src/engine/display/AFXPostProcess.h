#pragma once

#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// Screen post effects as one value type: thirteen parameter blocks, each with
// its own switch and blending weight, and one fade factor for the whole set.
// A post-process component fills one every update and queues it in the
// post-effect list of its views; drawing a view merges every queued one into
// a default value and hands the result to the platform adapter.

namespace ZOR
{
class CSerializerObject;
class Texture;

// Every block starts with its switch and its blending weight (the weight is
// never cooked: the merge sets it). Each block is cooked as its own object
// group: its switch, then its fields in the order of its SerializeImpl.
struct AFX_BlurParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_size = 8.0f;
    u32 m_quality = 1;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_BlurParam)
};

struct AFX_GlowParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_intensity = 1.0f;
    u32 m_size = 8;
    u32 m_quality = 1;
    bool m_useRange = false;
    f32 m_rangeStart = 0.0f;
    f32 m_rangeEnd = 1.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_GlowParam)
};

struct AFX_ColorSettingParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_saturation = 1.0f;
    f32 m_brightness = 0.0f;
    f32 m_contrast = 1.0f;
    f32 m_contrastOffset = 0.0f;
    Color m_tint = Color(1.0f, 1.0f, 1.0f, 1.0f);
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_ColorSettingParam)
};

struct AFX_RefractionParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_RefractionParam)
};

struct AFX_TileParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_count = 2.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_TileParam)
};

struct AFX_MosaicParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_pixelSize = 2.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_MosaicParam)
};

struct AFX_NegatifParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_NegatifParam)
};

struct AFX_KaleiParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_amount = 1.0f;
    Vec2d m_pointA = Vec2d(0.0f, 1.0f);
    Vec2d m_pointB = Vec2d(1.0f, 1.0f);
    Vec2d m_pointC = Vec2d(1.0f, 0.0f);
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_KaleiParam)
};

struct AFX_EyeFishParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_strength = 2.0f;
    f32 m_scale = 1.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_EyeFishParam)
};

struct AFX_MirrorParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_axisX = 0.0f;
    f32 m_axisY = 0.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_MirrorParam)
};

struct AFX_OldTVParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_intensity = 0.5f;
    // Cooked but not read by the renderer.
    bool m_option = false;
    f32 m_scale = 0.5f;
    // Seconds after which the effect's cycle restarts.
    f32 m_period = 2.0f;
    f32 m_grain = 0.2f;
    // Optional texture the renderer binds once loaded; set by the component.
    Texture* m_texture = nullptr;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_OldTVParam)
};

struct AFX_NoiseParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    f32 m_amount = 0.5f;
    f32 m_size = 1.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_NoiseParam)
};

struct AFX_RadialParam
{
    bool m_use = false;
    f32 m_weight = 0.0f;
    Vec2d m_center = Vec2d(0.0f, 0.0f);
    // In memory the radius precedes the strength; the cooked order is
    // centre, strength, radius.
    f32 m_radius = 10.0f;
    f32 m_strength = 1.0f;
    ZOR_DECLARE_SERIALIZE_STRUCT(AFX_RadialParam)
};

class AFXPostProcess
{
public:
    // Default view mask: every ordinary view.
    static constexpr u32 DefaultViewMask = 0xFFFFu;

    void setBlurParam(const AFX_BlurParam& p) { m_blur = p; }
    void setGlowParam(const AFX_GlowParam& p) { m_glow = p; }
    void setColorSettingParam(const AFX_ColorSettingParam& p) { m_colorSetting = p; }
    void setRefraction(const AFX_RefractionParam& p) { m_refraction = p; }
    void setTileParam(const AFX_TileParam& p) { m_tile = p; }
    void setMosaicParam(const AFX_MosaicParam& p) { m_mosaic = p; }
    void setNegatifParam(const AFX_NegatifParam& p) { m_negatif = p; }
    void setKaleiParam(const AFX_KaleiParam& p) { m_kalei = p; }
    void setEyeFishParam(const AFX_EyeFishParam& p) { m_eyeFish = p; }
    void setMirrorParam(const AFX_MirrorParam& p) { m_mirror = p; }
    void setOldTVParam(const AFX_OldTVParam& p) { m_oldTV = p; }
    void setNoiseParam(const AFX_NoiseParam& p) { m_noise = p; }
    void setRadialParam(const AFX_RadialParam& p) { m_radial = p; }
    void setFadeFactor(f32 fade) { m_fadeFactor = fade; }
    f32 getFadeFactor() const { return m_fadeFactor; }

    // False while the fade is exactly 0; otherwise whether any block is on.
    bool isActived() const;

    // Folds 'other' into this one: with f = other's fade (nothing when
    // f <= 0), each block on in 'other' is copied here with weight f when it
    // is off here, or blended by weights when it is on in both (other's block
    // weight becomes f); the fade becomes the average of both fades.
    void mergePostProcess(AFXPostProcess& other);

    // View mask tested by the post-effect z-list (copied from the owning
    // component at every update).
    u32 m_mask = DefaultViewMask;
    void* m_reserved0 = nullptr;
    void* m_reserved1 = nullptr;
    AFX_BlurParam m_blur;
    AFX_GlowParam m_glow;
    AFX_ColorSettingParam m_colorSetting;
    AFX_RefractionParam m_refraction;
    AFX_TileParam m_tile;
    AFX_MosaicParam m_mosaic;
    AFX_NegatifParam m_negatif;
    AFX_KaleiParam m_kalei;
    AFX_EyeFishParam m_eyeFish;
    AFX_MirrorParam m_mirror;
    AFX_OldTVParam m_oldTV;
    AFX_NoiseParam m_noise;
    AFX_RadialParam m_radial;
    f32 m_fadeFactor = 0.0f;
};
} // namespace ZOR
