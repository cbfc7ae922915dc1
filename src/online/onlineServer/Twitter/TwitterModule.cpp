#include "online/onlineServer/Twitter/TwitterModule.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Facebook/FacebookModule.h"

namespace ZOR::online
{
namespace
{
// What the system adapter reports of the last compose sheet.
enum TwitterSheetState : int
{
    TwitterSheet_Posted = 1,
    TwitterSheet_Failed = 2,
    TwitterSheet_Cancelled = 3,
};

SystemAdapter* twitterSystemAdapter()
{
    Singletons* registry = Singletons::m_this;
    return registry ? registry->m_systemAdapter : nullptr;
}

bool twitterAvailable()
{
    SystemAdapter* system = twitterSystemAdapter();
    return system && system->isTwitterAvailable();
}
} // namespace

TwitterModuleGenerated::TwitterModuleGenerated(Module* parent) : Module(parent, Level_Full, false)
{
    s_live = this;
}

TwitterModuleGenerated::~TwitterModuleGenerated()
{
    if (s_live == this)
        s_live = nullptr;
}

u32 TwitterModuleGenerated::callTWPostMessage(const TwitterMessage& message, u32 volatile* outRequestId)
{
    const u32 id = nextRequestId(m_requestCounter);
    if (outRequestId)
        *outRequestId = id;
    addOperation(new TwitterTWPostMessage(id, message));
    return id;
}

void TwitterModuleGenerated::notifyForTWPostMessage(u32 id)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([id](TwitterModuleListener& listener) { listener.onTWPostMessageDone(id); });
}

void TwitterModuleGenerated::notifyErrorForTWPostMessage(u32 id, const Error& error)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.forEach([id, &error](TwitterModuleListener& listener) { listener.onTWPostMessageError(id, error); });
}

void TwitterModuleGenerated::addListener(TwitterModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.add(listener);
}

void TwitterModuleGenerated::removeListener(TwitterModuleListener* listener)
{
    ScopeLock<Mutex> lock(m_listenerLock);
    m_listeners.remove(listener);
}

void TwitterTWPostMessage::start()
{
    if (!twitterAvailable())
    {
        setError(Error::make(Error::Category_Precondition, Code_Twitter, Error::Reason_ServiceUnavailable));
        setResult(Result_Failed);
        return;
    }
    twitterSystemAdapter()->displayTwitter(m_message.text.cStr(), m_message.url.cStr(), m_message.image.cStr());
}

void TwitterTWPostMessage::update()
{
    SystemAdapter* system = twitterSystemAdapter();
    const int state = system ? system->getTwitterState() : TwitterSheet_Failed;
    switch (state)
    {
    case TwitterSheet_Posted:
        setResult(Result_Succeeded);
        break;
    case TwitterSheet_Failed:
        setError(Error::make(Error::Category_Precondition, Code_Twitter, Error::Reason_Failure));
        setResult(Result_Failed);
        break;
    case TwitterSheet_Cancelled:
        setError(Error::make(Error::Category_Precondition, Code_Twitter, Error::Reason_CancelledByUser));
        setResult(Result_Failed);
        break;
    default:
        break; // the sheet is still open
    }
}

void TwitterTWPostMessage::broadcastShare(i32 result) const
{
    EventShare share;
    share.setPlatform(SocialPlatform_Twitter);
    share.setType(SocialAction_Post);
    share.setContent(static_cast<i32>(m_message.shareContent));
    share.setResult(result);
    share.setSharingId(m_message.shareId);
    broadcastOnlineEvent(share);
}

void TwitterTWPostMessage::notifySuccess()
{
    broadcastShare(EventShare::Result_Success);
    if (auto* front = dynamic_cast<TwitterModuleGenerated*>(getModule()))
        front->notifyForTWPostMessage(getRequestId());
}

void TwitterTWPostMessage::notifyError()
{
    broadcastShare(getError().reason == Error::Reason_CancelledByUser ? EventShare::Result_Cancelled
                                                                      : EventShare::Result_Failure);
    if (auto* front = dynamic_cast<TwitterModuleGenerated*>(getModule()))
        front->notifyErrorForTWPostMessage(getRequestId(), getError());
}

void TwitterModule::onConnected()
{
    if (!twitterAvailable())
        return;
    EventSocial social;
    social.setPlatform(SocialPlatform_Twitter);
    social.setAction(SocialAction_Login);
    social.setGender(0);
    social.setAgeMin(-1);
    social.setAgeMax(-1);
    broadcastOnlineEvent(social);
}
} // namespace ZOR::online
