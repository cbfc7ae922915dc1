#include "LKF/Mobile/Social/LKF_SocialMenu.h"

#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "core/string/LocalisationId.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"

namespace ZOR
{
String8 LKF_SocialMenu::s_wallpaperHost("http://cdn.larkfall.invalid");

namespace
{
const LocalisationManager* socialMenuTexts()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
}

String8 socialMenuText(u32 id)
{
    const LocalisationManager* texts = socialMenuTexts();
    return texts != nullptr ? texts->getText(LocalisationId(id)) : String8();
}

bool socialMenuFrench()
{
    const LocalisationManager* texts = socialMenuTexts();
    return texts != nullptr && texts->getCurrentLanguage() == ZOR_LANGUAGE_FRENCH;
}
} // namespace

void LKF_SocialMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    m_menuType |= MenuType_DimBackground;
    m_state = State_Active;
}

void LKF_SocialMenu::onSceneInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onSceneInactive();
}

void LKF_SocialMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    updateMainSocialPage();
    showConnectText();
}

void LKF_SocialMenu::updateMainSocialPage()
{
    const UIItem* button = getValidateItem(true);
    if (button == nullptr)
    {
        if (getBackItem(false) != nullptr)
        {
            m_state = State_Leaving;
            resetValidateState();
        }
        return;
    }
    switch (button->getFriendlyID().getId())
    {
    case FacebookPageButtonId:
        if (LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance)
            facebook->OpenLink(String8(FacebookPageAddress));
        break;
    case FacebookLinkButtonId:
        if (LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance)
            facebook->OpenLink(socialMenuText(FacebookLinkTextId));
        break;
    case TwitterLinkButtonId:
        if (LKF_SocialTWManager* twitter = LKF_SocialTWManager::s_instance)
            twitter->OpenLink(socialMenuText(TwitterLinkTextId));
        break;
    case TwitterPageButtonId:
    case TwitterPageButtonBisId:
        if (LKF_SocialTWManager* twitter = LKF_SocialTWManager::s_instance)
            twitter->OpenLink(String8(TwitterPageAddress));
        break;
    case InviteButtonId:
        if (LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance)
            facebook->GetFriendsList();
        break;
    case WallpaperButtonId:
        openWallpaper();
        break;
    case CloseButtonId:
        m_state = State_Leaving;
        break;
    default:
        break;
    }
    resetValidateState();
}

String8 LKF_SocialMenu::wallpaperAddress(u32 deviceFamily, i32 displayClass, bool french)
{
    const char* device = deviceFamily == 1 ? "iphone" : deviceFamily == 2 ? "ipad" : nullptr;
    if (device == nullptr)
        return String8();
    String8 address = s_wallpaperHost;
    address += "/larkfall/assets/qz_wallpapers/";
    address += device;
    address += french ? "/fr/" : "/uk/";
    address += displayClass == 4 ? "r.png" : "nr.png";
    return address;
}

void LKF_SocialMenu::openWallpaper() const
{
    const SystemAdapter* system = SystemAdapter::getptr();
    if (system == nullptr)
        return;
    const DeviceInfo& device = system->getDeviceInfo();
    const String8 address = wallpaperAddress(device.deviceFamily, device.graphicsTier, socialMenuFrench());
    if (!address.isEmpty())
        system->openURL(address);
}

void LKF_SocialMenu::showConnectText()
{
    const auto setHints = [this](bool connected, u32 first, u32 second)
    {
        for (u32 id : {first, second})
        {
            auto* box = dynamic_cast<UIComponent*>(getChildComponent(StringID(id), true));
            if (box == nullptr)
                continue;
            if (connected)
                box->setText(String8(""));
            else
                box->setLoc(LocalisationId(NotConnectedTextId));
        }
    };
    setHints(LKF_SocialFBManager::s_instance != nullptr && LKF_SocialFBManager::s_instance->isConnected(),
             FacebookHintId, FacebookHintBisId);
    setHints(LKF_SocialTWManager::s_instance != nullptr && LKF_SocialTWManager::s_instance->isConnected(),
             TwitterHintId, TwitterHintBisId);

    // The wallpaper unlocks once friends were invited.
    const bool invited =
        LKF_SocialFBManager::s_instance != nullptr && LKF_SocialFBManager::s_instance->isInvitFriendsDone();
    if (auto* lock = dynamic_cast<UIComponent*>(getChildComponent(StringID(WallpaperLockId), true)))
        if (Actor* actor = lock->GetActor())
            if (TextureGraphicComponent* picture = actor->GetComponent<TextureGraphicComponent>())
                picture->setVisible(!invited);
    UIComponent* wallpaper = getChildComponent(StringID(WallpaperButtonId), true);
    if (wallpaper == nullptr)
        return;
    wallpaper->setIsDisplay(invited);

    // The pad's way down from the page buttons, and sideways from the
    // invitation, leads to the wallpaper once it shows.
    const StringID next(invited ? WallpaperButtonId : InviteButtonId);
    const Vec2d left(-1.0f, 0.0f), right(1.0f, 0.0f), up(0.0f, -1.0f), down(0.0f, 1.0f);
    for (u32 id : {FacebookPageButtonId, TwitterPageButtonBisId})
        if (UIComponent* button = getChildComponent(StringID(id), true))
            button->setNeighbours(button->getNeighbour(left), button->getNeighbour(right), button->getNeighbour(up),
                                  next);
    if (UIComponent* invite = getChildComponent(StringID(InviteButtonId), true))
        invite->setNeighbours(next, next, invite->getNeighbour(up), invite->getNeighbour(down));
}
} // namespace ZOR
