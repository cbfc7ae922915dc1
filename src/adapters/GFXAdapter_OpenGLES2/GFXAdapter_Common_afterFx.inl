// Member definitions of GFXAdapter_Common: the post-effect passes.
// Included by GFXAdapter_Common.cpp after GFXAdapter_Common.inl.

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common.h"

#include "engine/display/AFXPostProcess.h"

namespace ZOR
{
template <class Platform>
void GFXAdapter_Common<Platform>::BeginAFXPostProcess(bool flag)
{
    (void)flag;
    m_worldViewProj.push();
    setOrthoView(0.0f, static_cast<f32>(m_screenWidth), 0.0f, static_cast<f32>(m_screenHeight));
    resetShaderSelection();
}

template <class Platform>
void GFXAdapter_Common<Platform>::EndAFXPostProcess(bool flag, GFX_BLENDMODE blend)
{
    (void)flag;
    (void)blend;
    m_worldViewProj.pop();
}

namespace GFXAdapterCommonDetail
{
// Switching an effect off: enabled false and every other field back to a new
// record's value.
template <class Param>
inline void switchOff(Param& param)
{
    param = Param();
}

template <class Param>
inline bool isPartialFade(const Param& param)
{
    return param.m_use && param.m_weight != 0.0f && param.m_weight != 1.0f;
}
} // namespace GFXAdapterCommonDetail

template <class Platform>
void GFXAdapter_Common<Platform>::AFXPostProcessProcessAllowCombinatory(AFXPostProcess& p)
{
    using GFXAdapterCommonDetail::switchOff;
    // The first rule that applies decides; blur, glow, colour setting and
    // kaleidoscope combine with everything.
    if (p.m_tile.m_use)
    {
        switchOff(p.m_mirror);
        switchOff(p.m_mosaic);
        switchOff(p.m_negatif);
        switchOff(p.m_eyeFish);
        switchOff(p.m_noise);
        switchOff(p.m_oldTV);
        switchOff(p.m_refraction);
        switchOff(p.m_radial);
    }
    else if (p.m_mirror.m_use)
    {
        switchOff(p.m_mosaic);
        switchOff(p.m_negatif);
        switchOff(p.m_eyeFish);
        switchOff(p.m_noise);
        switchOff(p.m_oldTV);
        switchOff(p.m_refraction);
        switchOff(p.m_radial);
    }
    else if (p.m_mosaic.m_use)
    {
        switchOff(p.m_negatif);
        switchOff(p.m_eyeFish);
        switchOff(p.m_noise);
        switchOff(p.m_oldTV);
        switchOff(p.m_refraction);
        switchOff(p.m_radial);
    }
    else if (p.m_negatif.m_use)
    {
        switchOff(p.m_eyeFish);
        switchOff(p.m_noise);
        switchOff(p.m_oldTV);
        switchOff(p.m_refraction);
        switchOff(p.m_radial);
    }
    else if (p.m_eyeFish.m_use)
    {
        switchOff(p.m_oldTV);
        switchOff(p.m_refraction);
        switchOff(p.m_radial);
    }
    else if (p.m_oldTV.m_use || p.m_noise.m_use)
    {
        switchOff(p.m_refraction);
        switchOff(p.m_radial);
    }
    else if (p.m_radial.m_use)
    {
        switchOff(p.m_refraction);
    }
}

template <class Platform>
bool GFXAdapter_Common<Platform>::isBlendingValue(AFXPostProcess& p)
{
    using GFXAdapterCommonDetail::isPartialFade;
    return isPartialFade(p.m_blur) || isPartialFade(p.m_glow) || isPartialFade(p.m_colorSetting) ||
           isPartialFade(p.m_negatif) || isPartialFade(p.m_eyeFish) || isPartialFade(p.m_noise) ||
           isPartialFade(p.m_radial);
}
} // namespace ZOR
