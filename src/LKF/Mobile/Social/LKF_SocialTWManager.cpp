#include "LKF/Mobile/Social/LKF_SocialTWManager.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/OnlineHooks.h"

namespace ZOR
{
LKF_SocialTWManager* LKF_SocialTWManager::s_instance = nullptr;

void LKF_SocialTWManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_SocialTWManager();
}

void LKF_SocialTWManager::updateInstance()
{
    if (s_instance)
        s_instance->update();
}

LKF_SocialTWManager::LKF_SocialTWManager() : online::TwitterModuleListener(true)
{
    s_instance = this;
}

LKF_SocialTWManager::~LKF_SocialTWManager()
{
    if (s_instance != this)
        return;
    s_instance = nullptr;
}

namespace
{
bool twitterAvailable()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr && system->isTwitterAvailable();
}
} // namespace

void LKF_SocialTWManager::update()
{
    ++m_updateCount;
    SystemAdapter* system = SystemAdapter::getptr();
    if (twitterAvailable() && !isNetworkDisabled())
    {
        if (getPendingRequest() == PendingRequest_OpenLink)
        {
            system->openURLInAppTwitter(getPendingArgument());
            clearPending();
        }
        else if (getPendingRequest() == PendingRequest_Post)
        {
            // The request is spent once tried: a post that finds Twitter
            // switched off again is not kept for a later frame.
            postMessage();
            clearPending();
        }
    }
    setConnected(twitterAvailable());
}

void LKF_SocialTWManager::connect()
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    if (twitterAvailable())
    {
        setConnected(true);
        return;
    }
    if (SystemAdapter* system = SystemAdapter::getptr())
    {
        String8 title;
        String8 text = localisedText(NotConfiguredText);
        system->displayWarningDialog(title, text);
    }
}

bool LKF_SocialTWManager::isConnected() const
{
    return twitterAvailable() && LKF_SocialManager::isConnected();
}

void LKF_SocialTWManager::OpenLink(const String8& link)
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    if (isConnected())
    {
        SystemAdapter::getptr()->openURLInAppTwitter(link);
        return;
    }
    connect();
    setPending(PendingRequest_OpenLink, link);
}

void LKF_SocialTWManager::postMessage()
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    if (!isConnected())
    {
        connect();
        setPending(PendingRequest_Post, String8("none"));
        return;
    }
    if (!isShareAllowed())
    {
        showShareNotAllowed();
        return;
    }
    online::TwitterMessage message;
    message.text = localisedText(ShareTitleText) + "\n" + getShareCaption();
    message.shareId = static_cast<i32>(getSharedId());
    if (isCollectible())
    {
        message.shareContent = EventShare::Content_Collectible;
        message.image = String8("wikipict/items/") + getPictureName() + ".png";
    }
    else
    {
        message.shareContent = EventShare::Content_EncyclopaediaPage;
        message.image = String8("wikipict/") + getPictureName() + ".jpg";
    }
    message.url = getItemAddress();
    disablePadCursor(true);
    if (online::TwitterModuleEvents* module = online::liveTwitter())
        module->callTWPostMessage(message, nullptr);
}
} // namespace ZOR
