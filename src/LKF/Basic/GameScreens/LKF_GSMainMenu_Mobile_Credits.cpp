#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile_Services.h"
#include "LKF/Mobile/UI/LKF_CreditsMenu.h"
#include "core/math/Color.h"
#include "core/string/LocalisationId.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorColorAndAlpha.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/CreditsComponent.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"

// The credits of the options page (state Credits) and the final credits
// after the end of the game (states FinalCreditsStart to FinalCreditsEnd):
// rolls drawn by the credits components of the credits menu's actors, a
// cinematic sequence between the first and the last roll of the final
// credits, and a skip tip shown on demand.

namespace ZOR
{
using namespace MainMenuServices;

namespace
{
Pickable* findInWorld(const World* world, const char* name)
{
    return world != nullptr ? AIUtils::recursiveGetPickableFromUserFriendly(world->getRootScene(), String8(name))
                            : nullptr;
}

Actor* asActor(Pickable* pickable)
{
    return pickable != nullptr && pickable->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(pickable)
                                                                                   : nullptr;
}

void sendSequenceCommand(Actor* actor, EventSequenceControl::Command command)
{
    EventSequenceControl control;
    control.setCommand(command);
    actor->onEvent(&control);
}
} // namespace

Pickable* LKF_GS_MainMenu_Mobile::findInMenuWorld(const char* name) const
{
    return findInWorld(m_world, name);
}

Pickable* LKF_GS_MainMenu_Mobile::findInCreditsWorld(const char* name) const
{
    if (m_currentMenu == nullptr)
    {
        const UIMenuManager* manager = menus();
        const UIMenuInterface* credits = manager != nullptr ? manager->getUIMenu(StringID(CreditsMenuId)) : nullptr;
        return findInWorld(credits != nullptr ? credits->getWorld() : nullptr, name);
    }
    return findInWorld(m_currentMenu->getWorld(), name);
}

void LKF_GS_MainMenu_Mobile::resetRoll(const char* name, bool run)
{
    Actor* actor = asActor(findInCreditsWorld(name));
    if (actor == nullptr)
        return;
    actor->setIsRunning(run);
    if (CreditsComponent* credits = actor->GetComponent<CreditsComponent>())
        credits->reset();
}

void LKF_GS_MainMenu_Mobile::showCreditsMenu()
{
    if (m_currentMenu == nullptr || m_currentMenu->getFriendlyID() != StringID(CreditsMenuId))
        setCurrentMenu(StringID(CreditsMenuId));
}

void LKF_GS_MainMenu_Mobile::setSkipTipText()
{
    Actor* tip = asActor(findInCreditsWorld(SkipTipActorName));
    auto* text = tip != nullptr ? dynamic_cast<UIComponent*>(UIItemInterface::findOnActor(tip)) : nullptr;
    if (text == nullptr)
        return;
    text->setLoc(LocalisationId(padConnected() ? SkipTipTextPad : SkipTipTextTouch));
}

void LKF_GS_MainMenu_Mobile::startCredits()
{
    m_state = State_Credits;
    setPadCursorLock(true);
    setCurrentMenu(StringID(CreditsMenuId));
    resetRoll(CreditsActorName, true);
    resetRoll(FirstRollActorName, false);
    resetRoll(LastRollActorName, false);
    displaySkipCredits(false);
    m_timer = 0.0f;
    m_skipCreditsShown = false;
    setSkipTipText();
}

void LKF_GS_MainMenu_Mobile::startFinalCredits()
{
    m_state = State_FinalCreditsStart;
    setCurrentMenu(StringID(CreditsMenuId));
    m_timer = 0.0f;
    m_skipCreditsShown = false;
    resetRoll(CreditsActorName, false);
    resetRoll(FirstRollActorName, true);
    resetRoll(LastRollActorName, false);
    setSkipTipText();
    displaySkipCredits(false);
}

void LKF_GS_MainMenu_Mobile::stopFinalCredits()
{
    displaySkipCredits(false);
    GRP_Pause(findInMenuWorld(CreditsExitGroupName), false);
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->GlobalEvent(StringID(FinalCreditsStatEvent), 0.0f);
    startMainPage(false);
}

void LKF_GS_MainMenu_Mobile::displaySkipCredits(bool show)
{
    Actor* tip = asActor(findInCreditsWorld(SkipTipActorName));
    if (tip == nullptr)
        return;
    tip->setIsRunning(show);
    if (show)
    {
        if (UIItemInterface* item = UIItemInterface::findOnActor(tip))
            item->setIsDisplay(true);
        // The pad cursor sits on the tip, so a validation skips.
        UIMenuManager* manager = menus();
        if (UIItemBasic* item = tip->GetComponent<UIItemBasic>(); item != nullptr && manager != nullptr)
            manager->m_padCursorItem = item;
        setPadCursorLock(false);
    }
    else
    {
        setPadCursorLock(true);
    }
}

void LKF_GS_MainMenu_Mobile::resetSkipCineCredits()
{
    if (!m_skipCreditsShown || m_timer <= SkipTipShownTime)
        return;
    m_timer = SkipTipDelay;
    m_skipCreditsShown = false;
    displaySkipCredits(false);
}

void LKF_GS_MainMenu_Mobile::showSkipTip()
{
    m_skipCreditsShown = true;
    m_timer = 0.0f;
    displaySkipCredits(true);
}

void LKF_GS_MainMenu_Mobile::leaveCredits()
{
    displaySkipCredits(false);
    m_skipCreditsShown = false;
    startChoseOption();
}

void LKF_GS_MainMenu_Mobile::GRP_Pause(Pickable* group, bool pause)
{
    Actor* actor = asActor(group);
    if (actor == nullptr)
        return;
    setColorAndAlpha(actor, false, Color::white(), !pause, 1.0f);
    EventPause paused;
    paused.setPause(pause);
    actor->onEvent(&paused);
    sendSequenceCommand(actor, pause ? EventSequenceControl::Command_Stop : EventSequenceControl::Command_Play);
}

void LKF_GS_MainMenu_Mobile::updateFinalCredits(f32 dt)
{
    m_timer += dt;
    resetSkipCineCredits();
    switch (m_state)
    {
    case State_FinalCreditsStart:
        m_state = State_FinalCreditsRoll;
        GRP_Pause(findInMenuWorld(CreditsGroupName), false);
        GRP_Pause(findInMenuWorld(PressStartGroupName), false);
        break;
    case State_FinalCreditsPlaySequence:
        m_state = State_FinalCreditsLastRollStart;
        showCreditsMenu();
        if (Actor* sequence = asActor(findInCreditsWorld(FinalSequenceActorName)))
        {
            sendSequenceCommand(sequence, EventSequenceControl::Command_Play);
            m_state = State_FinalCreditsSequence;
        }
        break;
    case State_FinalCreditsSequence:
        m_state = State_FinalCreditsLastRollStart;
        if (const Actor* sequence = asActor(findInCreditsWorld(FinalSequenceActorName)))
        {
            const auto* player = sequence->GetComponent<SequencePlayerComponent>();
            // A start the player has not run yet counts as playing: the play
            // command sent on the frame before is run by the player's own
            // update, and its state still reads stopped when this screen
            // updates first, which would skip the cinematic.
            if (player != nullptr &&
                (player->getState() != SequencePlayerComponent::State_Stopped || player->isStartRequested()))
                m_state = State_FinalCreditsSequence;
        }
        break;
    case State_FinalCreditsLastRollStart:
        m_state = State_FinalCreditsLastRoll;
        showCreditsMenu();
        resetRoll(CreditsActorName, false);
        resetRoll(FirstRollActorName, false);
        resetRoll(LastRollActorName, true);
        break;
    case State_FinalCreditsEnd:
        stopFinalCredits();
        break;
    default:
        break;
    }
}

void LKF_GS_MainMenu_Mobile::onCreditsDone()
{
    if (m_state == State_Credits)
        leaveCredits();
    else if (m_state == State_FinalCreditsRoll)
        m_state = State_FinalCreditsPlaySequence;
    else if (m_state == State_FinalCreditsLastRoll)
        m_state = State_FinalCreditsEnd;
}

void LKF_GS_MainMenu_Mobile::onCreditsInput(const StringID& action)
{
    if (m_state == State_FinalCreditsStart)
        return;
    const bool valid = action == StringID(MenuValidAction);
    if (m_state == State_Credits && (valid || action == StringID(MenuBackAction)))
    {
        if (m_skipCreditsShown)
            leaveCredits();
        return;
    }
    if (valid)
    {
        if (m_skipCreditsShown)
            stopFinalCredits();
        return;
    }
    if (action == StringID(SkipRequestAction) && m_timer > SkipTipDelay)
        showSkipTip();
}

void LKF_GS_MainMenu_Mobile::onCreditsTouch(const Vec2d& position)
{
    // A tap on the credits page's close button is that button's skip request
    // (see update): taken here too, one tap would show the tip and then
    // leave through the button at once.
    if (const auto* page = dynamic_cast<const LKF_CreditsMenu*>(m_currentMenu);
        page != nullptr && m_state == State_Credits)
    {
        const UIComponent* close = page->getChildComponent(StringID(LKF_CreditsMenu::CloseButtonId), true);
        if (close != nullptr && close->contains(position))
            return;
    }
    if (!m_skipCreditsShown)
    {
        if (m_timer > SkipTipDelay)
            showSkipTip();
        return;
    }
    Actor* tip = asActor(findInCreditsWorld(SkipTipActorName));
    const auto* item = tip != nullptr ? dynamic_cast<const UIComponent*>(UIItemInterface::findOnActor(tip)) : nullptr;
    if (item == nullptr || !item->contains(position))
        return;
    if (m_state == State_Credits)
        leaveCredits();
    else
        stopFinalCredits();
}
} // namespace ZOR
