#include "LKF/Mobile/LKF_ScaleAnimationComponent.h"

#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"

namespace ZOR
{
void LKF_ScaleAnimationComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("minScale", m_minScale);
    serializer->Serialize("halfPeriod", m_halfPeriod);
    serializer->Serialize("maxScale", m_maxScale);
}

void LKF_ScaleAnimationComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_time = 0.0f;
    m_isGrowing = true;
    const GFXAdapter* gfx = GFXAdapter::getptr();
    const f32 w = gfx != nullptr ? static_cast<f32>(gfx->getScreenWidth()) : 0.0f;
    const f32 h = gfx != nullptr ? static_cast<f32>(gfx->getScreenHeight()) : 0.0f;
    // A screen without a size yet keeps the wide scales unfitted.
    const bool sized = w > 0.0f && h > 0.0f;
    if (!sized || w / h > 1.4f)
    {
        m_minScale = Vec2d(0.15f, 0.15f);
        m_maxScale = Vec2d(0.25f, 0.25f);
    }
    else
    {
        m_minScale = Vec2d(0.25f, 0.25f);
        m_maxScale = Vec2d(0.35f, 0.35f);
    }
    if (sized)
    {
        const f32 fit = h / (w * 9.0f * 0.0625f);
        m_minScale = m_minScale * fit;
        m_maxScale = m_maxScale * fit;
    }
    m_isDisabled = SystemAdapter_iOS::getSaveForGameBdWasSeen();
    if (m_isDisabled && m_actor != nullptr)
        if (TextureGraphicComponent* texture = m_actor->GetComponent<TextureGraphicComponent>())
            texture->setAlpha(0.0f);
}

void LKF_ScaleAnimationComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_isDisabled)
        return;
    // A cooked half period of 0 holds the small scale.
    const f32 ratio = m_halfPeriod > 0.0f ? m_time / m_halfPeriod : 0.0f;
    if (m_actor != nullptr)
        m_actor->setScale(m_minScale + (m_maxScale - m_minScale) * ratio);
    if (m_isGrowing)
    {
        if (m_time > m_halfPeriod)
        {
            m_time = m_halfPeriod;
            m_isGrowing = false;
        }
        else
            m_time += dt;
    }
    else
    {
        if (m_time < 0.0f)
        {
            m_time = 0.0f;
            m_isGrowing = true;
        }
        else
            m_time -= dt;
    }
}
} // namespace ZOR
