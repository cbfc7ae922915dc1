#include "engine/actors/ActorColorAndAlpha.h"

#include "core/math/Color.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/scene/Scene.h"

namespace ZOR
{
namespace
{
// Deepest sub-scene nesting followed; deeper content (only a scene that holds
// itself through its own actors could get there) is left alone.
constexpr u32 MaxSubSceneDepth = 64;

void applyToActor(const Actor* actor, bool setColor, const Color& color, bool setAlpha, f32 alpha, u32 depth)
{
    if (actor == nullptr)
        return;

    if (GraphicComponent* graphic = actor->GetComponent<GraphicComponent>())
    {
        if (setAlpha)
            graphic->setAlpha(alpha);
        if (setColor)
        {
            GFXPrimitiveParam param = graphic->getGFXPrimitiveParam();
            param.m_colorFactor = color;
            graphic->setGFXPrimitiveParam(param);
        }
    }

    // Text boxes live above the engine: their layers installed receivers.
    const u32 receiverCount = getColorAlphaReceiverCount();
    for (u32 i = 0; i < receiverCount; ++i)
    {
        const ColorAlphaReceiver& receiver = getColorAlphaReceiver(i);
        ActorComponent* component = actor->getComponentFromStaticClassCRC(receiver.classId);
        if (component == nullptr)
            continue;
        if (setAlpha && receiver.setAlpha != nullptr)
            receiver.setAlpha(component, alpha);
        if (setColor && receiver.setColor != nullptr)
            receiver.setColor(component, color);
    }

    if (!actor->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        return;
    const Scene* subScene = static_cast<const SubSceneActor*>(actor)->getSubScene();
    if (subScene == nullptr || depth >= MaxSubSceneDepth)
        return;
    // Indices, re-checked against the current sizes: the lists are not
    // changed here, but nothing keeps a reference into them across a call.
    for (u32 i = 0; i < subScene->getActors().size(); ++i)
        applyToActor(subScene->getActors()[i], setColor, color, setAlpha, alpha, depth + 1);
    for (u32 i = 0; i < subScene->getFrises().size(); ++i)
    {
        Frise* frieze = subScene->getFrises()[i];
        if (frieze == nullptr)
            continue;
        if (setAlpha)
            frieze->setAlpha(alpha);
        if (setColor)
            frieze->setColorFactorRunTime(color);
    }
}
} // namespace

void setColorAndAlpha(const Actor* actor, bool setColor, const Color& color, bool setAlpha, f32 alpha)
{
    applyToActor(actor, setColor, color, setAlpha, alpha, 0);
}
} // namespace ZOR
