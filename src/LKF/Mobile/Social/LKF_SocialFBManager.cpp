#include "LKF/Mobile/Social/LKF_SocialFBManager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Mobile/Social/LKF_SocialFriends.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/online/SocialModuleEvents.h"

namespace ZOR
{
LKF_SocialFBManager* LKF_SocialFBManager::s_instance = nullptr;

void LKF_SocialFBManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_SocialFBManager();
}

namespace
{
online::Module* facebookModule()
{
    return dynamic_cast<online::Module*>(online::liveFacebook());
}

// The save game's mark that friends were invited.
constexpr u32 InvitationSaveTag = 0x80000000u;
} // namespace

void LKF_SocialFBManager::updateInstance()
{
    if (s_instance)
        s_instance->update();
}

LKF_SocialFBManager::LKF_SocialFBManager() : m_friends(new (MemoryId::mId_System) LKF_SocialFriends())
{
    s_instance = this;
}

LKF_SocialFBManager::~LKF_SocialFBManager()
{
    delete m_friends;
    if (s_instance != this)
        return;
    s_instance = nullptr;
}

void LKF_SocialFBManager::init()
{
    registerFacebookModuleEvent();
    m_initialized = true;
}

bool LKF_SocialFBManager::canPost() const
{
    const online::Module* module = facebookModule();
    const RewardAdapter* rewards = RewardAdapter::getptr();
    return module != nullptr && module->isFullyConnected() && rewards != nullptr && rewards->areRewardsReady();
}

void LKF_SocialFBManager::share_FaceBook()
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    if (!isConnected())
    {
        connect();
        return;
    }
    if (!isShareAllowed())
    {
        showShareNotAllowed();
        return;
    }
    if (!canPost())
        return;
    disablePadCursor(true);
    const String8 address = getItemAddress();
    const String8 name = localisedText(ShareTitleText);
    online::FacebookPost post;
    post.shareType = online::FacebookPost::Share_Link;
    post.link = address.cStr();
    post.shareContent = isCollectible() ? EventShare::Content_Collectible : EventShare::Content_EncyclopaediaPage;
    post.shareId = static_cast<i32>(getSharedId());
    post.linkName = name.cStr();
    post.linkCaption = getShareCaption().cStr();
    post.linkDescription = getShareDescription().cStr();
    post.useDialog = true;
    online::liveFacebook()->postMessage(post);
}

bool LKF_SocialFBManager::shareScreenShot_faceBook()
{
    if (!isConnected())
    {
        connect();
        return false;
    }
    if (!isShareAllowed())
    {
        showShareNotAllowed();
        return false;
    }
    if (isScreenshotPostUnderWay() || !canPost())
        return false;
    const String8 picture = getPathTextureScreenShot();
    const String8 name = localisedText(ScreenshotNameText);
    const String8 caption = localisedText(ScreenshotCaptionText);
    const String8 description = localisedText(ScreenshotDescriptionText);
    online::FacebookPost post;
    post.shareType = online::FacebookPost::Share_Photo;
    post.picture = picture.cStr();
    post.linkName = name.cStr();
    post.linkCaption = caption.cStr();
    post.linkDescription = description.cStr();
    post.useDialog = true;
    post.shareContent = EventShare::Content_Screenshot;
    post.shareId = -1;
    m_screenshotPostId = online::liveFacebook()->postMessage(post);
    return true;
}

void LKF_SocialFBManager::onFBPostMessageDone(u32 request)
{
    disablePadCursor(false);
    if (m_screenshotPostId == request)
        m_screenshotPostId = online::InvalidRequestId;
}

void LKF_SocialFBManager::onFBPostMessageError(u32 request, const online::Error& error)
{
    (void)error;
    onFBPostMessageDone(request);
}

void LKF_SocialFBManager::update()
{
    ++m_updateCount;
    const online::Module* module = facebookModule();
    if (module == nullptr || !module->isConnected() || isNetworkDisabled())
        return;
    if (getPendingRequest() == PendingRequest_InviteFriends)
    {
        m_friends->inviteFriends();
        disablePadCursor(true);
        clearPending();
    }
    else if (getPendingRequest() == PendingRequest_OpenLink)
    {
        if (const SystemAdapter* system = SystemAdapter::getptr())
            system->openURLInAppFB(getPendingArgument());
        clearPending();
    }
}

bool LKF_SocialFBManager::isInvitFriendsDone()
{
    LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse();
    if (universe == nullptr)
        return false;
    const online::FriendsMSDKModuleEvents* friends = online::liveFriendsMSDK();
    if (friends != nullptr && friends->isInvitationSent() && !universe->m_friendsInvited)
    {
        universe->m_friendsInvited = true;
        if (LKF_GameManager* game = LKF_GameManager::getInstance())
            game->saveGameState(InvitationSaveTag, 0);
    }
    return universe->m_friendsInvited;
}

bool LKF_SocialFBManager::isConnected() const
{
    const online::Module* module = facebookModule();
    return module != nullptr && module->isConnected();
}

void LKF_SocialFBManager::connect()
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    online::Module* module = facebookModule();
    if (module == nullptr || module->isConnected())
        return;
    online::liveFacebook()->initConnection();
    module->connect(true);
}

void LKF_SocialFBManager::disconnect()
{
    if (online::Module* module = facebookModule())
        module->disconnect();
}

void LKF_SocialFBManager::OpenLink(const String8& link)
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    if (isConnected())
    {
        SystemAdapter::getptr()->openURLInAppFB(link);
        return;
    }
    connect();
    setPending(PendingRequest_OpenLink, link);
}

void LKF_SocialFBManager::GetFriendsList()
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    if (isConnected())
    {
        m_friends->inviteFriends();
        disablePadCursor(true);
        return;
    }
    setPending(PendingRequest_InviteFriends, String8("none"));
    connect();
}

String8 LKF_SocialFBManager::getPathTextureScreenShot() const
{
    const SystemAdapter* system = SystemAdapter::exists() ? SystemAdapter::getptr() : nullptr;
    const String8& folder =
        system ? system->getDeviceInfo().applicationSupportDirectory : gDeviceInfo.applicationSupportDirectory;
    return folder + "/" + "tempscreenShot.jpg";
}
} // namespace ZOR
