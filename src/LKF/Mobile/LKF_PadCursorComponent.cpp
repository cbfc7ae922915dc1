#include "LKF/Mobile/LKF_PadCursorComponent.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIComponent.h"

namespace ZOR
{
namespace
{
bool padCursorPadConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}

void padCursorSendShow(Actor* actor, f32 alpha)
{
    if (actor == nullptr)
        return;
    EventShow show;
    show.setAlpha(alpha);
    show.setFadeDuration(0.0f);
    actor->onEvent(&show);
}
} // namespace

void LKF_PadCursorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("cursorOffset", m_cursorOffset);
}

void LKF_PadCursorComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        events->registerEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
    if (m_actor != nullptr)
        if (UIComponent* ui = m_actor->GetComponent<UIComponent>())
            ui->setIsDisplay(true);
}

void LKF_PadCursorComponent::onStartDestroy(bool hotReload)
{
    if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        events->unregisterEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
    hide();
    ActorComponent::onStartDestroy(hotReload);
}

void LKF_PadCursorComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_actor != nullptr)
        if (UIComponent* ui = m_actor->GetComponent<UIComponent>())
            ui->setIsDisplay(true);
    hide();
    m_isPadConnected = padCursorPadConnected();
}

void LKF_PadCursorComponent::show()
{
    if (m_actor == nullptr)
        return;
    padCursorSendShow(m_actor, 1.0f);
    m_isShown = true;
}

void LKF_PadCursorComponent::hide()
{
    padCursorSendShow(m_actor, 0.0f);
    m_isShown = false;
}

bool LKF_PadCursorComponent::cursorAllowed()
{
    const UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
    if (menus == nullptr || menus->isCursorDisabled() || menus->m_padCursorHidden || menus->m_padCursorItem == nullptr)
        return false;
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager == nullptr)
        return false;
    return dynamic_cast<const LKF_GS_MainMenu_Mobile*>(manager->currentGameScreen()) != nullptr || manager->isPaused();
}

void LKF_PadCursorComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (!m_isPadConnected || m_actor == nullptr)
        return;
    const bool allowed = cursorAllowed();
    if (!m_isShown)
    {
        if (!allowed)
            return;
        show();
    }
    else if (!allowed)
    {
        hide();
        return;
    }

    const UIMenuManager* menus = Singletons::m_this->m_menuManager;
    m_target = dynamic_cast<UIComponent*>(menus->m_padCursorItem);
    m_actor->setScale(m_actor->getWorldInitialScale());
    m_actor->setAngle(m_actor->getWorldInitialRot());
    m_actor->set2DPos(m_actor->getWorldInitialPos().truncateTo2D());
    if (m_target == nullptr)
        return;
    if (const Actor* item = m_target->GetActor())
        m_actor->set2DPos(item->getAABB().getCenter());
    if (AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>())
    {
        const LKF_GameManager* manager = LKF_GameManager::getInstance();
        const Vec2d offset = manager != nullptr && manager->is_16_9_Version() ? m_target->getPadCursorOffset16_9()
                                                                              : m_target->getPadCursorOffset();
        anim->setOffset(offset);
        if (offset.x == 0.0f && offset.y == 0.0f)
            m_actor->setAngle(m_target->getPadCursorAngle());
    }
}

void LKF_PadCursorComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()))
        return;
    if (!padCursorPadConnected())
    {
        m_isPadConnected = false;
        hide();
        return;
    }
    m_isPadConnected = true;
}
} // namespace ZOR
