#include "engine/display/Primitives/RenderInTexture.h"

#include "engine/display/RenderTarget.h"

namespace ZOR
{
RenderInTexture::RenderInTexture(RenderTarget* target) : m_target(target)
{
    if (m_target != nullptr)
        m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_target);
}

RenderInTexture::~RenderInTexture()
{
    m_material.getTextureSet().clean();
    if (m_target != nullptr)
    {
        RenderTarget* target = m_target;
        m_target = nullptr;
        target->release();
    }
}

void RenderInTexture::directDraw(const RenderPassContext&, GFXAdapter*, f32, f32, f32) {}
} // namespace ZOR
