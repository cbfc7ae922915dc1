#include "LKF/Mobile/LKF_GamePadSwitcher.h"

#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
void LKF_GamePadSwitcher_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("showWithoutPad", m_showWithoutPad);
}

bool LKF_GamePadSwitcher::shownFor(bool padConnected) const
{
    const auto* tpl = getTemplateAs<LKF_GamePadSwitcher_Template>();
    const bool inverted = tpl != nullptr && tpl->m_showWithoutPad;
    return inverted ? !padConnected : padConnected;
}

void LKF_GamePadSwitcher::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        events->registerEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
}

void LKF_GamePadSwitcher::onStartDestroy(bool hotReload)
{
    if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        events->unregisterEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
    ActorComponent::onStartDestroy(hotReload);
}

void LKF_GamePadSwitcher::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    InputAdapter* input = InputAdapter::getptr();
    apply(shownFor(input != nullptr && input->isGamePadConnected()), true);
}

void LKF_GamePadSwitcher::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()))
        return;
    // The alpha is left to the fades the actor's other components run.
    apply(shownFor(static_cast<const LKF_EventActivateGamePad*>(event)->getConnected()), false);
}

void LKF_GamePadSwitcher::apply(bool shown, bool setUpdates)
{
    if (m_actor == nullptr)
        return;
    if (TextureGraphicComponent* texture = m_actor->GetComponent<TextureGraphicComponent>())
    {
        texture->setVisible(shown);
        if (setUpdates)
            texture->setUpdateDisabled(!shown);
    }
    if (AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>())
    {
        anim->setDrawEnabled(shown);
        if (setUpdates)
            anim->setUpdateDisabled(!shown);
    }
    if (TextBoxComponent* text = m_actor->GetComponent<TextBoxComponent>())
        text->setIsVisible(shown);
}
} // namespace ZOR
