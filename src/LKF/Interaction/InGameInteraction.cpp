#include "LKF/Interaction/InGameInteraction.h"

#include "engine/actors/Actor.h"
#include "engine/display/GraphicComponent.h"

namespace ZOR
{
Vec3d InGameInteraction::getPositionAndOffset() const
{
    if (!m_hasPosition)
        return Vec3d(0.0f, 0.0f, 0.0f);
    return Vec3d(m_position.x + m_offsetX, m_position.y + m_offsetY, m_position.z);
}

void InGameInteraction::setValid(bool valid)
{
    if (valid && m_valid)
        return;
    m_valid = valid;
    m_timeValid = 0.0f;
    m_timeInvalid = 0.0f;
}

void InGameInteraction::resetFX()
{
    if (!m_highlightActor)
        return;
    Actor* actor = m_actor.getActor();
    if (actor == nullptr)
        return;
    // The highlight's extra colour and the third shader colour go back to
    // zero.
    if (GraphicComponent* graphic = actor->GetComponent<GraphicComponent>())
    {
        GFXPrimitiveParam param = graphic->getGFXPrimitiveParam();
        param.m_colorFog = Color(0.0f, 0.0f, 0.0f, 0.0f);
        param.m_shaderColors[2] = Color(0.0f, 0.0f, 0.0f, 0.0f);
        graphic->setGFXPrimitiveParam(param);
    }
}
} // namespace ZOR
