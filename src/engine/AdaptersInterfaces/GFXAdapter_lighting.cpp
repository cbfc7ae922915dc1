#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFX_LightManager.h"

namespace ZOR
{
void GFXAdapter::setLightColors(const Color& ambient, const Color& second)
{
    if (m_lightManager == nullptr)
        return;
    m_lightManager->setAmbientColor(ambient);
    m_lightManager->setSecondLightColor(second);
}

const Color& GFXAdapter::getLightAmbientColor() const
{
    return m_lightManager ? m_lightManager->getAmbientColor() : GFX_LightManager::DefaultAmbientColor;
}

const Color& GFXAdapter::getLightSecondColor() const
{
    return m_lightManager ? m_lightManager->getSecondLightColor() : GFX_LightManager::DefaultSecondLightColor;
}
} // namespace ZOR
