#include "online/onlineServer/Friends/FriendsModule.h"

#include "common/social/FacebookBinding.h"
#include "common/social/SocialFronts.h"
#include "common/social/SocialTypes.h"
#include "core/log/Log.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/PhysicsEvents.h"
#include "online/onlineServer/Facebook/FacebookModule.h"

#include <new>

namespace ZOR::online
{
namespace
{
// Errors of the friends requests.
constexpr u32 kFriendsUnavailable = 20;

Error friendsSdkError(u32 code, u32 reason = Error::Reason_Failure)
{
    return Error::make(Error::Category_MobileSDK, code, reason);
}

void friendsBroadcastInvitationShare(i32 result)
{
    EventShare share;
    share.setPlatform(SocialPlatform_Facebook);
    share.setType(SocialAction_InvitationSent);
    share.setContent(EventShare::Content_Invitation);
    share.setResult(result);
    share.setSharingId(-1);
    broadcastOnlineEvent(share);
}
} // namespace

// ------------------------------------------------------------------- friends

FriendInfoMSDK::FriendInfoMSDK(const msdk_UserInfo* record)
{
    if (!record)
        return;
    m_userId = String8(record->userId);
    m_socialNetwork = record->network == MSDK_FACEBOOK ? SocialNetwork_Facebook : SocialNetwork_GameCenter;
    m_pictureUrl = String8(record->pictureUrl);
}

// -------------------------------------------------------------- generic front

FriendsModuleListener::FriendsModuleListener(bool registerNow)
{
    if (registerNow)
        registerFriendsModuleEvent();
}

FriendsModuleListener::~FriendsModuleListener()
{
    if (m_registered)
        unregisterFriendsModuleEvent();
}

void FriendsModuleListener::registerFriendsModuleEvent()
{
    if (m_registered || !FriendsModuleGenerated::s_module)
        return;
    m_registered = true;
    FriendsModuleGenerated::s_module->addListener(this);
}

void FriendsModuleListener::unregisterFriendsModuleEvent()
{
    if (!m_registered || !FriendsModuleGenerated::s_module)
        return;
    m_registered = false;
    FriendsModuleGenerated::s_module->removeListener(this);
}

FriendsModuleGenerated::FriendsModuleGenerated(Module* parent) : Module(parent, Level_Full, false)
{
    s_module = this;
}

FriendsModuleGenerated::~FriendsModuleGenerated()
{
    if (s_module == this)
        s_module = nullptr;
}

u32 FriendsModuleGenerated::callRequestFriends(SocialNetwork network, u32 volatile* outRequestId)
{
    const u32 id = nextRequestId(m_requestCounter);
    if (outRequestId)
        *outRequestId = id;
    addOperation(new FriendsRequestFriends(id, network));
    return id;
}

void FriendsModuleGenerated::notifyForRequestFriends(u32 id, const FriendList& friends)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](FriendsModuleListener& listener) { listener.onRequestFriendsDone(id, friends); });
}

void FriendsModuleGenerated::notifyErrorForRequestFriends(u32 id, const Error& error)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](FriendsModuleListener& listener) { listener.onRequestFriendsError(id, error); });
}

void FriendsModuleGenerated::addListener(FriendsModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.add(listener);
}

void FriendsModuleGenerated::removeListener(FriendsModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.remove(listener);
}

FriendsRequestFriends::~FriendsRequestFriends()
{
    delete m_delegate;
}

void FriendsRequestFriends::start()
{
    if (auto* module = dynamic_cast<FriendsModule*>(getModule()))
    {
        for (FriendsProtocol* source : module->getDelegates())
        {
            m_delegate = source ? source->delegateRequestFriends(m_network) : nullptr;
            if (m_delegate)
            {
                m_delegate->request = this;
                return;
            }
        }
    }
    setError(Error::make(Error::Category_Precondition, kFriendsUnavailable, Error::Reason_Failure));
    setResult(Result_Failed);
}

// The source forwards every answer of its module: the first one ends the
// request, later ones leave its result as it was notified.
void FriendsRequestFriends::onRequestFriendsDone(const FriendList& friends)
{
    if (isFinished())
        return;
    m_friends = friends;
    setResult(Result_Succeeded);
}

void FriendsRequestFriends::onRequestFriendsError(const Error& error)
{
    if (isFinished())
        return;
    setError(error);
    setResult(Result_Failed);
}

void FriendsRequestFriends::notifySuccess()
{
    if (auto* front = dynamic_cast<FriendsModuleGenerated*>(getModule()))
        front->notifyForRequestFriends(getRequestId(), m_friends);
}

void FriendsRequestFriends::notifyError()
{
    if (auto* front = dynamic_cast<FriendsModuleGenerated*>(getModule()))
        front->notifyErrorForRequestFriends(getRequestId(), getError());
}

void FriendsModule::registerDelegate(FriendsProtocol* delegate)
{
    if (delegate && !m_delegates.push_back(delegate))
        ZOR_LOG_ERROR("[FriendsModule] no memory to register a source of friends");
}

void FriendsModule::unregisterDelegate(FriendsProtocol* delegate)
{
    const u32 index = m_delegates.find(delegate);
    if (index < m_delegates.size())
        m_delegates.erase(m_delegates.begin() + index);
}

// ------------------------------------------------------------------ SDK front

FriendsMSDKModuleGenerated::FriendsMSDKModuleGenerated(Module* parent) : Module(parent, Level_Full, false)
{
    s_live = this;
}

FriendsMSDKModuleGenerated::~FriendsMSDKModuleGenerated()
{
    if (s_live == this)
        s_live = nullptr;
}

u32 FriendsMSDKModuleGenerated::callRequestFriends(SocialNetwork network, u32 volatile* outRequestId)
{
    const u32 id = nextRequestId(m_requestCounter);
    if (outRequestId)
        *outRequestId = id;
    addOperation(new FriendsMSDKRequestFriends(id, network));
    return id;
}

u32 FriendsMSDKModuleGenerated::callSendInvitationToPlayGame(const FriendList& friends, const String8& title,
                                                             const String8& message, u32 volatile* outRequestId)
{
    const u32 id = nextRequestId(m_requestCounter);
    if (outRequestId)
        *outRequestId = id;
    addOperation(new FriendsMSDKSendInvitationToPlayGame(id, friends, title, message));
    return id;
}

void FriendsMSDKModuleGenerated::notifyForRequestFriends(u32 id, const FriendList& friends)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](FriendsMSDKModuleListener& listener) { listener.onRequestFriendsDone(id, friends); });
}

void FriendsMSDKModuleGenerated::notifyErrorForRequestFriends(u32 id, const Error& error)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](FriendsMSDKModuleListener& listener) { listener.onRequestFriendsError(id, error); });
}

void FriendsMSDKModuleGenerated::notifyForSendInvitationToPlayGame(u32 id)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](FriendsMSDKModuleListener& listener) { listener.onSendInvitationToPlayGameDone(id); });
}

void FriendsMSDKModuleGenerated::notifyErrorForSendInvitationToPlayGame(u32 id, const Error& error)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([&](FriendsMSDKModuleListener& listener)
                        { listener.onSendInvitationToPlayGameError(id, error); });
}

void FriendsMSDKModuleGenerated::addListener(FriendsMSDKModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.add(listener);
}

void FriendsMSDKModuleGenerated::removeListener(FriendsMSDKModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.remove(listener);
}

void FriendsMSDKRequestFriendsDelegate::onRequestFriendsDone(u32 id, const FriendList& friends)
{
    (void)id;
    if (request)
        request->onRequestFriendsDone(friends);
}

void FriendsMSDKRequestFriendsDelegate::onRequestFriendsError(u32 id, const Error& error)
{
    (void)id;
    if (request)
        request->onRequestFriendsError(error);
}

// ------------------------------------------------------------ friends request

FriendsMSDKRequestFriends::FriendsMSDKRequestFriends(u32 requestId, SocialNetwork network)
    : Operation(requestId), m_sdkNetwork(network == SocialNetwork_GameCenter ? MSDK_GAME_CENTER
                                         : network == SocialNetwork_Facebook ? MSDK_FACEBOOK
                                                                             : MSDK_NOT_A_NETWORK)
{
}

void FriendsMSDKRequestFriends::start()
{
    if (m_sdkNetwork == MSDK_NOT_A_NETWORK)
    {
        setError(Error::make(Error::Category_Precondition, kFriendsUnavailable, Error::Reason_Failure));
        setResult(Result_Failed);
        return;
    }
    FriendList_CallFriendsList(msdk_Service(m_sdkNetwork));
}

void FriendsMSDKRequestFriends::update()
{
    const msdk_Service network = msdk_Service(m_sdkNetwork);
    const msdk_Status status = FriendList_StatusFriendsList(network);
    if (status == MSDK_IN_PROGRESS)
        return;
    if (status == MSDK_ENDED)
    {
        if (const Array_msdk_UserInfo* list = FriendList_ResultFriendsList(network))
        {
            bool complete = true;
            for (u32 i = 0; i < list->count && list->values; ++i)
            {
                const msdk_UserInfo& record = list->values[i];
                auto* info = new (std::nothrow) FriendInfoMSDK(&record);
                if (!info || !m_friends.push_back(Friend(String8(record.username), String8(record.userId), info)))
                {
                    complete = false;
                    break;
                }
            }
            if (complete)
                setResult(Result_Succeeded);
            else
            {
                ZOR_LOG_ERROR("[FriendsMSDKModule] no memory for the friends list");
                setError(friendsSdkError(0));
                setResult(Result_Failed);
            }
        }
        else
        {
            setError(Error::make(Error::Category_Precondition, kFriendsUnavailable, Error::Reason_Failure));
            setResult(Result_Failed);
        }
    }
    else
    {
        setError(friendsSdkError(0));
        setResult(Result_Failed);
    }
    end();
}

void FriendsMSDKRequestFriends::end()
{
    FriendList_ReleaseFriendsList(msdk_Service(m_sdkNetwork));
}

void FriendsMSDKRequestFriends::cancel()
{
    if (isStarted() && m_result == Result_Running)
        end();
}

void FriendsMSDKRequestFriends::notifySuccess()
{
    if (auto* front = dynamic_cast<FriendsMSDKModuleGenerated*>(getModule()))
        front->notifyForRequestFriends(getRequestId(), m_friends);
}

void FriendsMSDKRequestFriends::notifyError()
{
    if (auto* front = dynamic_cast<FriendsMSDKModuleGenerated*>(getModule()))
        front->notifyErrorForRequestFriends(getRequestId(), getError());
}

// ---------------------------------------------------------------- invitation

FriendsMSDKSendInvitationToPlayGame::FriendsMSDKSendInvitationToPlayGame(u32 requestId, const FriendList& friends,
                                                                         const String8& title, const String8& message)
    : Operation(requestId), m_friends(friends), m_title(title), m_message(message)
{
    // The records point into the operation's own copies of the friends.
    if (m_friends.size() != friends.size())
    {
        ZOR_LOG_ERROR("[FriendsMSDKModule] no memory for the invitation's recipients");
        m_friends.clear();
    }
    m_recipientCount = m_friends.size();
    if (m_recipientCount == 0)
        return;
    m_recipients = new (std::nothrow) msdk_UserInfo[m_recipientCount]();
    if (!m_recipients)
    {
        ZOR_LOG_ERROR("[FriendsMSDKModule] no memory for the invitation's recipients");
        m_recipientCount = 0;
        return;
    }
    for (u32 i = 0; i < m_recipientCount; ++i)
    {
        m_recipients[i].userId = const_cast<char*>(m_friends[i].getPlatformId().cStr());
        m_recipients[i].network = MSDK_FACEBOOK;
        m_recipients[i].username = const_cast<char*>(m_friends[i].getName().cStr());
    }
}

FriendsMSDKSendInvitationToPlayGame::~FriendsMSDKSendInvitationToPlayGame()
{
    delete[] m_recipients;
}

void FriendsMSDKSendInvitationToPlayGame::start()
{
    m_request = Invitation_CreateRequest(MSDK_FACEBOOK, m_title.cStr(), m_message.cStr());
    if (!m_request)
        return;
    for (u32 i = 0; i < m_recipientCount; ++i)
        Invitation_AddRecipient(m_request, &m_recipients[i]);
    Invitation_CallSendRequest(m_request);
}

void FriendsMSDKSendInvitationToPlayGame::update()
{
    const msdk_Status status = Invitation_StatusSendRequest();
    if (status == MSDK_IN_PROGRESS)
        return;
    const msdk_SendRequestResult* outcome = status == MSDK_ENDED ? Invitation_ResultSendRequest() : nullptr;
    if (outcome)
    {
        auto* module = dynamic_cast<FriendsMSDKModule*>(getModule());
        const msdk_Result result = outcome->result;
        if (result == MSDK_SUCCESS)
        {
            if (module)
                module->setInvitationSent(true);
            setResult(Result_Succeeded);
        }
        else if (result == MSDK_USER_CANCEL)
        {
            if (module)
                module->setInvitationSent(false);
            setError(friendsSdkError(MSDK_USER_CANCEL, Error::Reason_CancelledByUser));
            setResult(Result_Failed);
        }
        else
        {
            setError(friendsSdkError(static_cast<u32>(result)));
            setResult(Result_Failed);
        }
        EventDisablePadCursor cursor;
        cursor.setDisable(false);
        broadcastOnlineEvent(cursor);
    }
    else
    {
        setError(friendsSdkError(0));
        setResult(Result_Failed);
    }
    end();
}

void FriendsMSDKSendInvitationToPlayGame::end()
{
    Invitation_ReleaseSendRequest();
    if (m_request)
        Invitation_ReleaseRequest(m_request);
    m_request = nullptr;
}

void FriendsMSDKSendInvitationToPlayGame::cancel()
{
    if (isStarted() && m_result == Result_Running)
        end();
}

void FriendsMSDKSendInvitationToPlayGame::notifySuccess()
{
    if (auto* front = dynamic_cast<FriendsMSDKModuleGenerated*>(getModule()))
        front->notifyForSendInvitationToPlayGame(getRequestId());
    const SocialPlayerTraits traits = facebookPlayerTraits();
    EventSocial social;
    social.setPlatform(SocialPlatform_Facebook);
    social.setAction(SocialAction_InvitationSent);
    social.setGender(traits.gender);
    social.setAgeMin(traits.ageMin);
    social.setAgeMax(traits.ageMax);
    broadcastOnlineEvent(social);
    friendsBroadcastInvitationShare(EventShare::Result_Success);
}

void FriendsMSDKSendInvitationToPlayGame::notifyError()
{
    if (auto* front = dynamic_cast<FriendsMSDKModuleGenerated*>(getModule()))
        front->notifyErrorForSendInvitationToPlayGame(getRequestId(), getError());
    friendsBroadcastInvitationShare(getError().reason == Error::Reason_CancelledByUser ? EventShare::Result_Cancelled
                                                                                       : EventShare::Result_Failure);
}

// -------------------------------------------------------------------- module

FriendsMSDKModule::FriendsMSDKModule(Module* parent, FriendsModule* friends)
    : FriendsMSDKModuleGenerated(parent), m_friends(friends)
{
    m_sequential = true;
}

void FriendsMSDKModule::init()
{
    Module::init();
    if (m_friends)
        m_friends->registerDelegate(this);
}

void FriendsMSDKModule::release()
{
    if (m_friends)
        m_friends->unregisterDelegate(this);
    Module::release();
}

FriendsRequestFriendsDelegate* FriendsMSDKModule::delegateRequestFriends(SocialNetwork network)
{
    if (network != SocialNetwork_Facebook && network != SocialNetwork_GameCenter)
        return nullptr;
    callRequestFriends(network, nullptr);
    return new (std::nothrow) FriendsMSDKRequestFriendsDelegate();
}
} // namespace ZOR::online
