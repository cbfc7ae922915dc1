#include "online/onlineServer/GameCenterModule.h"

#include "common/social/SocialConnection.h"
#include "common/social/SocialFronts.h"
#include "core/log/Log.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/singleton/Singletons.h"

#include <cinttypes>
#include <cstdio>

namespace ZOR::online
{
namespace
{
constexpr msdk_Service kGameCenterNetwork = MSDK_GAME_CENTER;

void gameCenterBroadcast(Event& event)
{
    Singletons* registry = Singletons::m_this;
    if (registry && registry->m_eventManager)
        registry->m_eventManager->broadcastEvent(&event);
}

void gameCenterPadCursor(bool disable)
{
    EventDisablePadCursor event;
    event.setDisable(disable);
    gameCenterBroadcast(event);
}

Error gameCenterSdkError(u32 code)
{
    return Error::make(Error::Category_MobileSDK, code, Error::Reason_Failure);
}

// Ends an operation from the state of its SDK call, keyed by the call's id or
// network: nothing while the call runs; a failure when the slot is gone or the
// call failed, a success otherwise. The call's slot is then released.
template <typename Key>
void gameCenterSettle(Operation& operation, msdk_Status (*statusOf)(Key), msdk_Result (*resultOf)(Key),
                      void (*release)(Key), Key key)
{
    const msdk_Status status = statusOf(key);
    if (status == MSDK_IN_PROGRESS)
        return;
    if (status == MSDK_NOT_ALLOCATED)
    {
        operation.setError(gameCenterSdkError(0));
        operation.setResult(Operation::Result_Failed);
    }
    else
    {
        const msdk_Result result = resultOf(key);
        if (result == MSDK_SUCCESS)
            operation.setResult(Operation::Result_Succeeded);
        else
        {
            operation.setError(gameCenterSdkError(u32(result)));
            operation.setResult(Operation::Result_Failed);
        }
    }
    release(key);
}

template <typename Op>
Op* gameCenterNewOperation(Op* operation, const char* what)
{
    if (!operation)
        ZOR_LOG_ERROR("[GameCenterModule] no memory to queue %s", what);
    return operation;
}
} // namespace

// ------------------------------------------------------------------ front

GameCenterModuleGenerated::GameCenterModuleGenerated(Module* parent, bool sequential)
    : Module(parent, Level_Full, sequential)
{
    if (s_live)
        ZOR_LOG_WARNING("[GameCenterModule] a second module takes over the game-centre service");
    s_live = this;
}

GameCenterModuleGenerated::~GameCenterModuleGenerated()
{
    if (s_live == this)
        s_live = nullptr;
}

u32 GameCenterModuleGenerated::callGCPostAchievement(u64 achievementId, u32 volatile* outRequestId)
{
    const u32 id = nextRequestId(m_requestCounter);
    if (outRequestId)
        *outRequestId = id;
    if (auto* operation =
            gameCenterNewOperation(new GameCenterGCPostAchievement(id, achievementId), "an achievement post"))
        addOperation(operation);
    return id;
}

u32 GameCenterModuleGenerated::callGCAchievementShowNativeInterface(u32 volatile* outRequestId)
{
    const u32 id = nextRequestId(m_requestCounter);
    if (outRequestId)
        *outRequestId = id;
    if (auto* operation =
            gameCenterNewOperation(new GameCenterGCAchievementShowNativeInterface(id), "the achievements screen"))
        addOperation(operation);
    return id;
}

void GameCenterModuleGenerated::notifyForGCPostAchievement(u32 id)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([id](GameCenterModuleListener& l) { l.onGCPostAchievementDone(id); });
}

void GameCenterModuleGenerated::notifyErrorForGCPostAchievement(u32 id, const Error& error, u64 achievementId)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](GameCenterModuleListener& l) { l.onGCPostAchievementError(id, error, achievementId); });
}

void GameCenterModuleGenerated::notifyForGCAchievementShowNativeInterface(u32 id)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([id](GameCenterModuleListener& l) { l.onGCAchievementShowNativeInterfaceDone(id); });
}

void GameCenterModuleGenerated::notifyErrorForGCAchievementShowNativeInterface(u32 id, const Error& error)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](GameCenterModuleListener& l) { l.onGCAchievementShowNativeInterfaceError(id, error); });
}

bool GameCenterModuleGenerated::addListener(GameCenterModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    return m_listeners.add(listener);
}

void GameCenterModuleGenerated::removeListener(GameCenterModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.remove(listener);
}

// ------------------------------------------------------------------ module

GameCenterModule::GameCenterModule(Module* parent) : GameCenterModuleGenerated(parent, true)
{
    setReconnectMode(0);
}

MSDKAchievement* GameCenterModule::getAchievement(u64 id)
{
    if (!m_achievementsLoaded)
        return nullptr;
    for (MSDKAchievement& achievement : m_achievements)
        if (achievement.getNumericId() == id)
            return &achievement;
    return nullptr;
}

bool GameCenterModule::isUserCancel()
{
    if (SocialConnection_ResultConnect(kGameCenterNetwork) == MSDK_USER_CANCEL)
        m_userCancelled = true;
    return m_userCancelled;
}

void GameCenterModule::AchievementShowCompletionBanner(char)
{
    Achievement_ShowCompletionBanner(1);
}

void GameCenterModule::updateConnecting()
{
    if (m_signedIn)
    {
        if (m_achievementsLoaded)
        {
            setState(State_Connected);
            return;
        }
        if (!m_achievementsRequested)
        {
            m_achievementsRequested = true;
            Achievement_CallGameAchievements(kGameCenterNetwork);
        }
        if (Achievement_StatusAchievements(kGameCenterNetwork) != MSDK_ENDED)
            return;
        const Array_msdk_UserAchievement* list = Achievement_ResultAchievements(kGameCenterNetwork);
        if (list)
        {
            m_achievementsLoaded = true;
            m_achievements.clear();
            if (!m_achievements.reserve(list->count + 2))
                ZOR_LOG_ERROR("[GameCenterModule] no memory for %u achievements", list->count);
            for (u32 i = 0; i < list->count && list->values; ++i)
                if (!m_achievements.push_back(MSDKAchievement(list->values[i])))
                    ZOR_LOG_ERROR("[GameCenterModule] no memory to keep an achievement");
        }
        else
            setState(State_Disconnecting);
        Achievement_ReleaseAchievements(kGameCenterNetwork);
        m_achievementsRequested = false;
        return;
    }

    m_userCancelled = false;
    if (!m_connectRequested)
    {
        gameCenterPadCursor(true);
        m_connectRequested = true;
        SocialConnection_CallConnect(kGameCenterNetwork);
    }
    if (SocialConnection_StatusConnect(kGameCenterNetwork) != MSDK_ENDED)
        return;
    const msdk_Result result = SocialConnection_ResultConnect(kGameCenterNetwork);
    if (result == MSDK_USER_CANCEL)
    {
        m_userCancelled = true;
        setState(State_Disconnecting);
    }
    else if (result != MSDK_SUCCESS)
        setState(State_Disconnecting);
    else
        m_signedIn = true;
    SocialConnection_ReleaseConnect(kGameCenterNetwork);
    m_connectRequested = false;
    gameCenterPadCursor(false);
}

void GameCenterModule::onConnected()
{
    EventSocial event;
    event.setPlatform(SocialPlatform_GameCenter);
    event.setAction(SocialAction_Login);
    event.setGender(0);
    event.setAgeMin(-1);
    event.setAgeMax(-1);
    gameCenterBroadcast(event);
}

// ------------------------------------------------------------------ operations

GameCenterGCPostAchievement::GameCenterGCPostAchievement(u32 requestId, u64 achievementId)
    : Operation(requestId), m_achievementId(achievementId)
{
}

GameCenterModuleGenerated* GameCenterGCPostAchievement::front() const
{
    return dynamic_cast<GameCenterModuleGenerated*>(m_module);
}

void GameCenterGCPostAchievement::start()
{
    auto* module = dynamic_cast<GameCenterModule*>(m_module);
    MSDKAchievement* achievement = module ? module->getAchievement(m_achievementId) : nullptr;
    if (!achievement)
    {
        std::printf("GameCenter : achievement id not valid \n");
        // No request was made: the post ends here instead of polling one.
        setError(gameCenterSdkError(Code_UnknownAchievement));
        setResult(Result_Failed);
        return;
    }
    achievement->getRecord().percentComplete = 100;
    m_sdkRequestId = Achievement_CallUpdateAchievement(&achievement->getRecord());
}

void GameCenterGCPostAchievement::update()
{
    gameCenterSettle(*this, Achievement_StatusUpdateAchievement, Achievement_ResultUpdateAchievement,
                     Achievement_ReleaseUpdateAchievement, m_sdkRequestId);
}

void GameCenterGCPostAchievement::notifySuccess()
{
    if (GameCenterModuleGenerated* generated = front())
        generated->notifyForGCPostAchievement(m_requestId);
}

void GameCenterGCPostAchievement::notifyError()
{
    if (GameCenterModuleGenerated* generated = front())
        generated->notifyErrorForGCPostAchievement(m_requestId, m_error, m_achievementId);
}

void GameCenterGCAchievementShowNativeInterface::start()
{
    Achievement_CallNativeInterface(kGameCenterNetwork);
}

void GameCenterGCAchievementShowNativeInterface::update()
{
    gameCenterSettle(*this, Achievement_StatusNativeInterface, Achievement_ResultNativeInterface,
                     Achievement_ReleaseNativeInterface, kGameCenterNetwork);
}

void GameCenterGCAchievementShowNativeInterface::notifySuccess()
{
    if (auto* generated = dynamic_cast<GameCenterModuleGenerated*>(m_module))
        generated->notifyForGCAchievementShowNativeInterface(m_requestId);
}

void GameCenterGCAchievementShowNativeInterface::notifyError()
{
    if (auto* generated = dynamic_cast<GameCenterModuleGenerated*>(m_module))
        generated->notifyErrorForGCAchievementShowNativeInterface(m_requestId, m_error);
}
} // namespace ZOR::online
