#pragma once

#include "core/math/Color.h"
#include "core/types.h"

namespace ZOR
{
// Drawing parameters a graphic component copies into every primitive it
// queues. The colour factor comes first: it tints (and through its alpha
// fades) everything the component draws.
class GFXPrimitiveParam
{
public:
    // Default view mask: visible in every ordinary view.
    static constexpr u32 DefaultViewMask = 0xFFFFu;

    // Whether the primitive draws into the view's mask: it decides which
    // z-lists a main-list addition goes to.
    enum MaskUsage : u32
    {
        MaskUsage_None = 0,
        MaskUsage_MaskOnly = 1,
        MaskUsage_MaskAndScene = 2,
    };

    Color m_colorFactor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Second colour of the parameters (fog / additive tint), black by default.
    Color m_colorFog = Color(0.0f, 0.0f, 0.0f, 0.0f);
    bool m_useStaticFog = false;
    bool m_renderInReflection = true;
    // The primitive also draws the component's ground shadow.
    bool m_useShadow = false;
    // Views this primitive shows in (see the z-list manager's view masks).
    u32 m_viewMask = DefaultViewMask;
    MaskUsage m_maskUsage = MaskUsage_None;

    bool operator==(const GFXPrimitiveParam& o) const
    {
        return m_colorFactor == o.m_colorFactor && m_colorFog == o.m_colorFog && m_useStaticFog == o.m_useStaticFog &&
               m_renderInReflection == o.m_renderInReflection && m_useShadow == o.m_useShadow &&
               m_viewMask == o.m_viewMask && m_maskUsage == o.m_maskUsage;
    }
    bool operator!=(const GFXPrimitiveParam& o) const { return !(*this == o); }
};
} // namespace ZOR
