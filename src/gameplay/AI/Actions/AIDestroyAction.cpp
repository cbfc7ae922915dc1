#include "gameplay/AI/Actions/AIDestroyAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

#include <algorithm>

namespace ZOR
{
void AIDestroyAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("waitForFx", m_waitForFx);
}

void AIDestroyAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIDestroyAction::onActivate()
{
    // No animation: the base activation does not run.
    const auto* t = getTemplateAs<AIDestroyAction_Template>();
    if (t != nullptr && t->m_waitForFx && m_fxController != nullptr && m_actor != nullptr)
    {
        if (m_animLightComponent != nullptr)
            m_animLightComponent->setFlag(AnimLightComponent::Flag_Drawable, false);
        m_actor->unbindFromParent();
        m_actor->clearChildBinds(false);
        m_ready = false;
    }
    else
    {
        m_ready = true;
    }
    m_timeOut = EffectsTimeOut;
}

void AIDestroyAction::update(f32 dt)
{
    if (m_ready)
    {
        destroyActor();
        return;
    }
    m_timeOut = std::max(m_timeOut - dt, 0.0f);
    const auto* t = getTemplateAs<AIDestroyAction_Template>();
    if (t != nullptr && t->m_waitForFx && m_fxController != nullptr && m_fxController->keepAlive())
    {
        m_ready = m_timeOut == 0.0f;
        if (m_ready)
            destroyActor();
        return;
    }
    m_ready = true;
    destroyActor();
}

void AIDestroyAction::destroyActor()
{
    if (m_actor == nullptr)
        return;
    if (WorldUpdateElement* element = m_actor->getWorldUpdateElement())
    {
        if (Singletons::m_this != nullptr && Singletons::m_this->m_worldManager != nullptr)
        {
            const WorldUpdate& update = Singletons::m_this->m_worldManager->getWorldUpdate();
            update.unbindElementFromParent(element);
            update.unbindElementFromChildren(element);
        }
    }
    Actor* actor = m_actor;
    finishAction();
    // A level actor stays in its scene, paused; a spawned one goes.
    if (actor->hasStatus(Pickable::Status_LevelData))
        actor->setIsRunning(false);
    else
        actor->requestDestruction();
}
} // namespace ZOR
