#include "LKF/Mobile/LKF_iRate_Manager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"

#include <cstdio>

namespace ZOR
{
LKF_iRate_Manager* LKF_iRate_Manager::s_instance = nullptr;

void LKF_iRate_Manager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_iRate_Manager();
}

LKF_iRate_Manager::~LKF_iRate_Manager()
{
    if (m_listening)
    {
        if (EventManager* events = GameManagerServices::eventManager())
        {
            events->unregisterEvent(LKF_EventLaunchiRate::GetClassCRCStatic(), this);
            events->unregisterEvent(EventAppRatingCallbacks::GetClassCRCStatic(), this);
        }
    }
    if (m_closeListenerAdded)
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
            messages->removeListener(&LKF_iRate_Manager::LKFiRate_OnCloseTRC, this);
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_iRate_Manager::init()
{
    EventManager* events = GameManagerServices::eventManager();
    if (m_listening || events == nullptr)
        return;
    events->registerEvent(LKF_EventLaunchiRate::GetClassCRCStatic(), this);
    events->registerEvent(EventAppRatingCallbacks::GetClassCRCStatic(), this);
    m_listening = true;
}

void LKF_iRate_Manager::Update(f32)
{
    if (!m_closeListenerAdded)
    {
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        {
            m_closeListenerAdded = true;
            messages->addListener(&LKF_iRate_Manager::LKFiRate_OnCloseTRC, this);
        }
    }
    if (m_pausePending)
    {
        LKF_GameManager* manager = LKF_GameManager::getInstance();
        if (manager != nullptr && !manager->isPauseMenuDisplayed())
        {
            m_pausePending = false;
            manager->pause(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
        }
    }
}

void LKF_iRate_Manager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventLaunchiRate::GetClassCRCStatic()))
        startQuestionLikeGame();
    else if (event->IsClassCRC(EventAppRatingCallbacks::GetClassCRCStatic()))
    {
        switch (static_cast<const EventAppRatingCallbacks*>(event)->getCallback())
        {
        case EventAppRatingCallbacks::Callback_Rate:
            broadcastOutcome(Outcome_Rated);
            break;
        case EventAppRatingCallbacks::Callback_Declined:
            m_neverAsk = true;
            broadcastOutcome(Outcome_Declined);
            break;
        case EventAppRatingCallbacks::Callback_RemindLater:
            broadcastOutcome(Outcome_RemindLater);
            break;
        default:
            break;
        }
    }
}

void LKF_iRate_Manager::LaunchiRate()
{
    SystemAdapter* system = SystemAdapter::getptr();
    if (system != nullptr && system->getCurrentNetworkConnectionType() != 0)
        startQuestionLikeGame();
}

void LKF_iRate_Manager::startQuestionLikeGame()
{
    const LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse();
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (universe == nullptr || manager == nullptr || universe->m_mapToContinue.isEmpty() ||
        manager->getIsLevelCompleted(universe->m_mapToContinue))
        return;
    auto* system = dynamic_cast<SystemAdapter_iOS*>(SystemAdapter::getptr());
    const bool canPrompt = system != nullptr && system->appRating_canLaunchAppRating();
    std::printf("@@@@ iRate btest %d @@@@\n", canPrompt ? 1 : 0);
    if (!canPrompt)
        return;
    const i32 tier = system->getDeviceInfo().deviceTier;
    if (tier == 1 || tier == 2)
        return;
    if (m_neverAsk || m_questionState != 0)
        return;
    m_questionState = 1;
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->addMessage(Context_LikeGame);
}

void LKF_iRate_Manager::startQuestionTellUsWhy()
{
    if (m_questionState == 2)
        return;
    m_questionState = 2;
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->addMessage(Context_TellUsWhy);
}

void LKF_iRate_Manager::LKFiRate_OnCloseTRC(const StringID& id, TRCMessage_Base* message, void* manager)
{
    (void)id;
    if (manager != nullptr && message != nullptr)
        static_cast<LKF_iRate_Manager*>(manager)->onClose(message);
}

void LKF_iRate_Manager::onClose(TRCMessage_Base* message)
{
    const u32 context = message->getErrorContext();
    const i32 answer = message->m_result;
    auto* system = dynamic_cast<SystemAdapter_iOS*>(SystemAdapter::getptr());
    if (context == Context_LikeGame)
    {
        if (answer != TRCMessage_Base::Result_Right)
        {
            startQuestionTellUsWhy();
            return;
        }
        m_pausePending = true;
        if (system != nullptr)
            system->appRating_TryLanching();
        m_questionState = 0;
        broadcastOutcome(Outcome_Yes);
    }
    else if (context == Context_TellUsWhy)
    {
        m_questionState = 0;
        if (answer == TRCMessage_Base::Result_Left)
        {
            m_neverAsk = true;
            if (system != nullptr)
                system->appRating_stopLaunchAppRating();
            broadcastOutcome(Outcome_NoNever);
        }
        else if (answer == TRCMessage_Base::Result_Right)
        {
            if (const LKF_GameManager* manager = LKF_GameManager::getInstance())
                manager->openiRateForumURL();
            broadcastOutcome(Outcome_NoForum);
        }
        else
            broadcastOutcome(Outcome_NoLater);
    }
}

void LKF_iRate_Manager::broadcastOutcome(i32 outcome)
{
    EventRatingPopUp event;
    event.setAnswer(outcome);
    GameManagerServices::broadcast(event);
}
} // namespace ZOR
