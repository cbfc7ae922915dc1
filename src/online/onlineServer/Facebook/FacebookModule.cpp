#include "online/onlineServer/Facebook/FacebookModule.h"

#include "common/social/Message.h"
#include "common/social/SocialConnection.h"
#include "common/social/SocialFronts.h"
#include "common/social/SocialTypes.h"
#include "core/log/Log.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/singleton/Singletons.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ZOR::online
{
void broadcastOnlineEvent(Event& event)
{
    Singletons* registry = Singletons::m_this;
    if (registry && registry->m_eventManager)
        registry->m_eventManager->broadcastEvent(&event);
}

SocialPlayerTraits facebookPlayerTraits()
{
    SocialPlayerTraits traits;
    const msdk_UserInfo* me = SocialConnection_GetMyInfo(MSDK_FACEBOOK);
    if (!me)
        return traits;
    traits.gender = me->gender == 0 ? 1 : me->gender == 1 ? 2 : 0;
    // The SDK's unknown age (255) reads as -1.
    traits.ageMin = static_cast<signed char>(me->ageMin);
    traits.ageMax = static_cast<signed char>(me->ageMax);
    return traits;
}

// ------------------------------------------------------------------- message

FacebookMessage::MSDKMessageInternal::~MSDKMessageInternal()
{
    if (m_message)
        Message_Release(m_message);
}

FacebookMessage::FacebookMessage(const char* text)
{
    msdk_Message* message = nullptr;
    if (const msdk_UserInfo* user = SocialConnection_GetMyInfo(MSDK_FACEBOOK))
        message = Message_Create(nullptr, text, user);
    m_internal = new MSDKMessageInternal(message);
}

void FacebookMessage::addLink(const char* url)
{
    if (msdk_Message* message = getMessage())
        Message_AddLink(message, url);
}

void FacebookMessage::addLinkFacebook(const char* name, const char* caption, const char* description)
{
    msdk_Message* message = getMessage();
    if (message && name && caption && description)
        Message_AddLinkFacebook(message, name, caption, description);
}

void FacebookMessage::addPicture(const char* path)
{
    msdk_Message* message = getMessage();
    if (message && path)
        Message_AddPicture(message, path);
}

void FacebookMessage::setUseFacebookDialog(bool use)
{
    if (msdk_Message* message = getMessage())
        Message_UseFacebookDialog(message, use ? 1 : 0);
}

void FacebookMessage::addShareType(Share_Type type)
{
    if (msdk_Message* message = getMessage())
        Message_AddShareType(message, type);
}

// --------------------------------------------------------------------- front

FacebookModuleGenerated::FacebookModuleGenerated(Module* parent) : Module(parent, Level_Full, false)
{
    s_live = this;
}

FacebookModuleGenerated::~FacebookModuleGenerated()
{
    if (s_live == this)
        s_live = nullptr;
}

u32 FacebookModuleGenerated::postMessage(const FacebookPost& post)
{
    FacebookMessage message(post.text != nullptr ? post.text : "");
    message.addShareType(static_cast<FacebookMessage::Share_Type>(post.shareType));
    message.addPicture(post.picture);
    // The link's texts attach to the last link: a post without an address
    // still adds one (with no address).
    message.addLink(post.link);
    message.addLinkFacebook(post.linkName, post.linkCaption, post.linkDescription);
    message.setUseFacebookDialog(post.useDialog);
    message.shareContent = post.shareContent;
    message.shareId = post.shareId;
    return callFBPostMessage(message, nullptr);
}

u32 FacebookModuleGenerated::callFBPostMessage(FacebookMessage& message, u32 volatile* outRequestId)
{
    const u32 id = nextRequestId(m_requestCounter);
    if (outRequestId)
        *outRequestId = id;
    addOperation(new FacebookFBPostMessage(id, message));
    return id;
}

void FacebookModuleGenerated::notifyForFBPostMessage(u32 id)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([id](FacebookModuleListener& listener) { listener.onFBPostMessageDone(id); });
}

void FacebookModuleGenerated::notifyErrorForFBPostMessage(u32 id, const Error& error)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([id, &error](FacebookModuleListener& listener) { listener.onFBPostMessageError(id, error); });
}

bool FacebookModuleGenerated::addListener(FacebookModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    return m_listeners.add(listener);
}

void FacebookModuleGenerated::removeListener(FacebookModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.remove(listener);
}

bool FacebookModuleGenerated::hasListener(const FacebookModuleListener* listener) const
{
    ScopeLock<Mutex> lock(const_cast<Mutex&>(m_listenerLock));
    return m_listeners.contains(listener);
}

// ----------------------------------------------------------------- wall post

void FacebookFBPostMessage::start()
{
    Wall_CallPublish(m_message.getMessage());
}

void FacebookFBPostMessage::update()
{
    const msdk_Status status = Wall_StatusPublish();
    if (status == MSDK_IN_PROGRESS)
        return;
    if (status == MSDK_NOT_ALLOCATED)
    {
        setError(Error::make(Error::Category_MobileSDK, 0, Error::Reason_Failure));
        setResult(Result_Failed);
    }
    else
    {
        const msdk_Result result = Wall_ResultPublish();
        if (result == MSDK_SUCCESS)
            setResult(Result_Succeeded);
        else
        {
            const u32 code = static_cast<u32>(result);
            setError(Error::make(Error::Category_MobileSDK, code,
                                 result == MSDK_USER_CANCEL ? Error::Reason_CancelledByUser : Error::Reason_Failure));
            setResult(Result_Failed);
        }
    }
    Wall_ReleasePublish();
}

void FacebookFBPostMessage::cancel()
{
    Wall_ReleasePublish();
    setResult(Result_Cancelled);
}

void FacebookFBPostMessage::broadcastShare(i32 result) const
{
    EventShare share;
    share.setPlatform(SocialPlatform_Facebook);
    share.setType(SocialAction_Post);
    share.setContent(static_cast<i32>(m_message.shareContent));
    share.setResult(result);
    share.setSharingId(m_message.shareId);
    broadcastOnlineEvent(share);
}

void FacebookFBPostMessage::notifySuccess()
{
    broadcastShare(EventShare::Result_Success);
    if (auto* front = dynamic_cast<FacebookModuleGenerated*>(getModule()))
        front->notifyForFBPostMessage(getRequestId());
}

void FacebookFBPostMessage::notifyError()
{
    broadcastShare(getError().reason == Error::Reason_CancelledByUser ? EventShare::Result_Cancelled
                                                                      : EventShare::Result_Failure);
    if (auto* front = dynamic_cast<FacebookModuleGenerated*>(getModule()))
        front->notifyErrorForFBPostMessage(getRequestId(), getError());
}

// -------------------------------------------------------------------- module

FacebookModule::FacebookModule(Module* parent) : FacebookModuleGenerated(parent)
{
    m_sequential = true;
    setReconnectMode(0);
}

FacebookModule::~FacebookModule() = default;

void FacebookModule::initConnection()
{
    if (m_state != State_Disconnected)
        setState(State_Disconnected);
    m_connectRequested = false;
    m_sessionOpen = false;
    std::fputs("\n initConnection", stdout);
    SocialConnection_Logout(MSDK_FACEBOOK);
}

void FacebookModule::updateConnecting()
{
    if (m_sessionOpen)
    {
        if (m_achievementsLoaded)
            setState(State_Connected);
        else
            loadAchievements();
        return;
    }
    signIn();
}

void FacebookModule::loadAchievements()
{
    if (!m_achievementsRequested)
    {
        Achievement_CallGameAchievements(MSDK_FACEBOOK);
        m_achievementsRequested = true;
    }
    if (Achievement_StatusAchievements(MSDK_FACEBOOK) != MSDK_ENDED)
        return;
    if (const Array_msdk_UserAchievement* list = Achievement_ResultAchievements(MSDK_FACEBOOK))
    {
        m_achievementsLoaded = true;
        for (u32 i = 0; i < list->count; ++i)
            if (!m_achievements.push_back(MSDKAchievement(list->values[i])))
                ZOR_LOG_ERROR("[FacebookModule] no memory for the achievement list");
    }
    else
        setState(State_Disconnecting);
    Achievement_ReleaseAchievements(MSDK_FACEBOOK);
    m_achievementsRequested = false;
}

void FacebookModule::signIn()
{
    if (!m_connectRequested)
    {
        if (SocialConnection_IsConnected(MSDK_FACEBOOK))
        {
            m_sessionOpen = true;
            return;
        }
        SocialConnection_CallConnect(MSDK_FACEBOOK);
        m_connectRequested = true;
    }
    if (SocialConnection_StatusConnect(MSDK_FACEBOOK) != MSDK_ENDED)
        return;
    if (SocialConnection_ResultConnect(MSDK_FACEBOOK) != MSDK_SUCCESS)
    {
        setState(State_Disconnecting);
        setState(State_Disconnected);
    }
    else
        m_sessionOpen = true;
    SocialConnection_ReleaseConnect(MSDK_FACEBOOK);
    m_connectRequested = false;
}

void FacebookModule::updateDisconnecting()
{
    if (m_sessionOpen)
        initConnection();
}

void FacebookModule::onConnected()
{
    const SocialPlayerTraits traits = facebookPlayerTraits();
    EventSocial social;
    social.setPlatform(SocialPlatform_Facebook);
    social.setAction(SocialAction_Login);
    social.setGender(traits.gender);
    social.setAgeMin(traits.ageMin);
    social.setAgeMax(traits.ageMax);
    broadcastOnlineEvent(social);
}

void FacebookModule::executeSync()
{
    if (m_cancelCountdown == -1)
        return;
    if (--m_cancelCountdown == 0)
    {
        cancelAllOperations(0);
        m_cancelCountdown = -1;
    }
}
} // namespace ZOR::online
