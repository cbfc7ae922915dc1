// The encyclopaedia manager's page: the menu's elements found by friendly
// id, an entry's three texts, the styling by kind, the platform's elements,
// the bottom box's fade, sharing and the two enlarged-text overlays, and the
// external-link and close-button boxes the game manager tests touches on.

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
namespace wiki_page
{
// The map of the last scene, where the collectibles' pages stay hidden.
const char* const LastScenePath = "world/_lkf/episode_4/e4s6/e4s6.isc";
constexpr u32 PlatformPC = 0;
constexpr u32 PlatformIOS = 10;
constexpr u32 PlatformAndroid = 11;
constexpr f32 BottomFadeRate = 0.75f;
constexpr f32 LogoBindDepth = 10.0f;
// The flags the game-pad prompts are shown with.
constexpr u32 PromptFlags = 0x20;
constexpr u32 PromptUnlock = 128;

bool isTouchPlatform()
{
    const u32 platform = AIUtils::getAIPlatform();
    return platform == PlatformPC || platform == PlatformIOS || platform == PlatformAndroid;
}

bool isMobilePlatform()
{
    const u32 platform = AIUtils::getAIPlatform();
    return platform == PlatformIOS || platform == PlatformAndroid;
}

// The actor's UI item shows or not.
void display(const ActorRef& ref, bool shown)
{
    if (UIComponent* item = LKF_MenuScreen::componentOf<UIComponent>(ref))
        item->setIsDisplay(shown);
}

void setTextureShown(const ActorRef& ref, bool shown)
{
    if (TextureGraphicComponent* texture = LKF_MenuScreen::componentOf<TextureGraphicComponent>(ref))
        texture->setVisible(shown);
}

// The text box's content after the localisation id, its alpha set.
String8 setText(const ActorRef& ref, u32 locId, f32 alpha)
{
    UITextBox* box = LKF_MenuScreen::componentOf<UITextBox>(ref);
    if (box == nullptr)
        return String8();
    box->setLoc(LocalisationId(locId));
    box->setAlpha(alpha);
    return box->getText();
}

bool touchesActive(const ActorRef& ref, const Vec2d& touch)
{
    const Actor* actor = ref.getActor();
    if (actor == nullptr || !actor->hasStatus(Pickable::Status_Active))
        return false;
    const AABB& box = actor->getAABB();
    return box.getMin().x <= touch.x && touch.x <= box.getMax().x && box.getMin().y <= touch.y &&
           touch.y <= box.getMax().y;
}

void putOverlayText(UIMenuBasic* overlay, u32 childId, u32 locId, f32 alpha)
{
    UIComponent* child = LKF_MenuScreen::menuChild(overlay, childId);
    const Actor* actor = child != nullptr ? child->getActor() : nullptr;
    UITextBox* box = actor != nullptr ? actor->GetComponent<UITextBox>() : nullptr;
    if (box == nullptr)
        return;
    box->setLoc(LocalisationId(locId));
    box->setAlpha(alpha);
}

UIMenuBasic* showOverlay(u32 menuId)
{
    UIMenuManager* menus = LKF_MenuScreen::menus();
    if (menus == nullptr)
        return nullptr;
    return dynamic_cast<UIMenuBasic*>(menus->showUIMenu(StringID(menuId)));
}
} // namespace wiki_page

UIMenuBasic* LKF_WikiManager::pageMenu() const
{
    return LKF_MenuScreen::componentOf<UIMenuBasic>(m_pageMenuActor);
}

void LKF_WikiManager::searchElementHUDWiki(UIMenuBasic* menu)
{
    if (menu == nullptr)
        return;
    if (Actor* menuActor = menu->getActor())
        m_pageMenuActor = ActorRef(menuActor->getRef());
    const struct
    {
        ActorRef* ref;
        u32 id;
    } elements[] = {
        {&m_navigationActor, Page_Navigation},
        {&m_backgroundActor, Page_Background},
        {&m_firstTextActor, Page_FirstText},
        {&m_secondTextActor, Page_SecondText},
        {&m_thirdTextActor, Page_ThirdText},
        {&m_consoleFrameActor, Page_ConsoleFrame},
        {&m_bottomBoxActor, Page_BottomBox},
        {&m_facebookButtonActor, Page_FacebookButton},
        {&m_twitterButtonActor, Page_TwitterButton},
        {&m_touchElementActor1, Page_TouchElement1},
        {&m_touchElementActor2, Page_TouchElement2},
        {&m_linkActor1, Page_Link1},
        {&m_linkActor2, Page_Link2},
        {&m_linkActor3, Page_Link3},
        {&m_linkActor4, Page_Link4},
        {&m_closeButtonActor, Page_CloseButton},
        {&m_validatePromptActor, Page_ValidatePrompt},
        {&m_backPromptActor, Page_BackPrompt},
        {&m_partnerLogoActor, Page_PartnerLogo},
    };
    for (const auto& element : elements)
    {
        if (element.ref->getActor() != nullptr)
            continue;
        if (Actor* actor = menu->getChildActor(StringID(element.id), false))
        {
            *element.ref = ActorRef(actor->getRef());
            if (element.id == Page_Navigation)
                if (LKF_WikiNavigation* navigation = actor->GetComponent<LKF_WikiNavigation>())
                    m_navigation = navigation;
            if (element.id == Page_PartnerLogo)
            {
                const LocalisationManager* texts =
                    Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
                const bool french = texts != nullptr && texts->getTextLanguage() == ZOR_LANGUAGE_FRENCH;
                TextureGraphicComponent* logo = actor->GetComponent<TextureGraphicComponent>();
                if (const LKF_GameManagerConfig_Template* c = LKF_MenuScreen::gameConfig();
                    c != nullptr && logo != nullptr)
                    logo->setTextureFile(french ? c->m_wikiHudTexturePathA : c->m_wikiHudTexturePathB);
            }
        }
    }
}

void LKF_WikiManager::AddOasisInformation(WikiItem* item)
{
    if (item == nullptr)
        return;
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const Path lastScene(wiki_page::LastScenePath);
    const bool atLastScene =
        (game != nullptr && game->getCurrentMapPath() == lastScene) || m_currentMapPath == lastScene;
    const u32 oasisId = item->getOasisId();
    const bool isDefault = oasisId == DefaultOasisId;
    LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance;
    LKF_SocialTWManager* twitter = LKF_SocialTWManager::s_instance;
    if (facebook != nullptr)
        facebook->setShareAllowed(!isDefault);
    if (twitter != nullptr)
        twitter->setShareAllowed(!isDefault);
    const bool hidden = atLastScene && (isDefault || item->m_isCollectible);
    const f32 alpha = hidden ? 0.0f : 1.0f;

    if (m_firstTextActor.getActor() != nullptr)
    {
        m_shownFirstTextId = oasisId;
        m_shownTextAlpha = alpha;
        const String8 first = wiki_page::setText(m_firstTextActor, oasisId, alpha);
        if (twitter != nullptr)
        {
            twitter->setSharedId(oasisId);
            twitter->setText(0, Path(first.cStr()).getBasenameWithoutExtension());
        }
        if (facebook != nullptr)
            facebook->setSharedId(oasisId);
    }
    if (m_secondTextActor.getActor() != nullptr)
    {
        m_shownSecondTextId = item->m_ids[1];
        const String8 second = wiki_page::setText(m_secondTextActor, item->m_ids[1], alpha);
        if (facebook != nullptr)
            facebook->setShareText(0, second);
        if (twitter != nullptr)
            twitter->setText(1, second);
    }
    if (m_thirdTextActor.getActor() != nullptr)
    {
        m_shownThirdTextId = hidden ? HiddenThirdTextId : item->m_ids[2];
        // The third text keeps its own alpha.
        UITextBox* box = LKF_MenuScreen::componentOf<UITextBox>(m_thirdTextActor);
        if (box != nullptr)
        {
            box->setLoc(LocalisationId(m_shownThirdTextId));
            if (facebook != nullptr)
                facebook->setShareText(1, box->getText());
        }
    }
}

void LKF_WikiManager::SelectionWikiFromNavigation(i32 id, bool unused)
{
    (void)unused;
    const u32 wanted = id < 1 ? DefaultOasisId : static_cast<u32>(id);
    for (WikiItem& item : m_allItems)
    {
        if (item.getOasisId() == wanted)
        {
            AddOasisInformation(&item);
            return;
        }
    }
}

void LKF_WikiManager::clearTextDisplay()
{
    for (const ActorRef* ref : {&m_firstTextActor, &m_secondTextActor, &m_thirdTextActor})
    {
        UITextBox* box = LKF_MenuScreen::componentOf<UITextBox>(*ref);
        if (box == nullptr)
            continue;
        box->setText(String8());
        box->setLoc(LocalisationId(DefaultOasisId));
    }
}

void LKF_WikiManager::setStyleWikiText(bool historic)
{
    const LKF_GameManagerConfig_Template* c = LKF_MenuScreen::gameConfig();
    UITextBox* box = LKF_MenuScreen::componentOf<UITextBox>(m_thirdTextActor);
    if (c != nullptr && box != nullptr)
        box->setStyle(historic ? c->m_wikiTextStyleB : c->m_wikiTextStyleA);
}

void LKF_WikiManager::setBackGroundColor(bool historic)
{
    TextureGraphicComponent* background = LKF_MenuScreen::componentOf<TextureGraphicComponent>(m_backgroundActor);
    if (background == nullptr)
        return;
    if (historic)
    {
        background->setGFXPrimitiveParam(GFXPrimitiveParam::ms_default);
        return;
    }
    const LKF_GameManagerConfig_Template* c = LKF_MenuScreen::gameConfig();
    if (c == nullptr)
        return;
    GFXPrimitiveParam param = background->getGFXPrimitiveParam();
    param.m_colorFactor = c->m_wikiBackgroundColorB;
    param.m_colorFog = c->m_wikiBackgroundColorA;
    background->setGFXPrimitiveParam(param);
}

void LKF_WikiManager::HideLogoPartner(bool hide)
{
    if (wiki_page::isTouchPlatform())
    {
        LKF_MenuScreen::enableActor(m_linkActor1, !hide);
        wiki_page::display(m_linkActor3, !hide);
        wiki_page::setTextureShown(m_linkActor2, !hide);
    }
    LKF_MenuScreen::enableActor(m_partnerLogoActor, !hide);
    if (Actor* link = m_linkActor4.getActor())
    {
        if (!m_logoBindDone)
            if (Bind* bind = link->getParentBind())
            {
                bind->m_localPos.z = wiki_page::LogoBindDepth;
                m_logoBindDone = true;
            }
        wiki_page::display(m_linkActor4, !hide);
    }
}

void LKF_WikiManager::displayElementsByPlateform()
{
    const bool touch = wiki_page::isTouchPlatform();
    LKF_MenuScreen::enableActor(m_consoleFrameActor, !touch);
    for (const ActorRef* ref : {&m_facebookButtonActor, &m_twitterButtonActor, &m_touchElementActor1,
                                &m_touchElementActor2, &m_linkActor1, &m_linkActor2, &m_closeButtonActor})
        LKF_MenuScreen::enableActor(*ref, touch);
    wiki_page::display(m_linkActor3, touch);
    const bool mobile = wiki_page::isMobilePlatform();
    for (const ActorRef* ref : {&m_validatePromptActor, &m_backPromptActor})
    {
        if (UIItem* prompt = LKF_MenuScreen::componentOf<UIItem>(*ref))
        {
            prompt->setIsDisplay(true);
            prompt->setIsLocked(false, static_cast<UIItemInterface::UIState>(wiki_page::PromptUnlock));
            prompt->setStateBits(wiki_page::PromptFlags, true);
        }
        LKF_MenuScreen::enableActor(*ref, !mobile);
    }
}

void LKF_WikiManager::startBottomFade(bool fadeIn)
{
    m_bottomFadeActive = true;
    m_bottomFadeIn = fadeIn;
    m_bottomAlpha = fadeIn ? 0.0f : 1.0f;
}

void LKF_WikiManager::updateBottonboxWithElement(f32 dt)
{
    if (!m_bottomFadeActive)
        return;
    if (TextureGraphicComponent* frame = LKF_MenuScreen::componentOf<TextureGraphicComponent>(m_consoleFrameActor))
        frame->setAlpha(m_bottomAlpha);
    for (const ActorRef* ref : {&m_validatePromptActor, &m_backPromptActor})
        if (UITextBox* box = LKF_MenuScreen::componentOf<UITextBox>(*ref))
            box->setAlpha(m_bottomAlpha);
    if (RenderBoxComponent* box = LKF_MenuScreen::componentOf<RenderBoxComponent>(m_bottomBoxActor))
        box->setAlpha(m_bottomAlpha);
    m_bottomAlpha = m_bottomFadeIn ? m_bottomAlpha + wiki_page::BottomFadeRate * dt : 0.0f;
    if (m_bottomAlpha > 1.0f || m_bottomAlpha < 0.0f)
        m_bottomFadeActive = false;
}

void LKF_WikiManager::updateValidate()
{
    if (m_navigationActor.getActor() == nullptr)
        return;
    UIMenuBasic* menu = pageMenu();
    if (menu != nullptr)
    {
        const LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance;
        const LKF_SocialTWManager* twitter = LKF_SocialTWManager::s_instance;
        if (UIComponent* caption = LKF_MenuScreen::menuChild(menu, FacebookCaptionId))
            caption->setLoc(LocalisationId(facebook != nullptr && facebook->isConnected() ? ShareCaptionConnected
                                                                                          : ShareCaptionOffline));
        if (UIComponent* caption = LKF_MenuScreen::menuChild(menu, TwitterCaptionId))
            caption->setLoc(LocalisationId(twitter != nullptr && twitter->isConnected() ? ShareCaptionConnected
                                                                                        : ShareCaptionOffline));
        if (UIComponent* mark = LKF_MenuScreen::menuChild(menu, HistoricMarkId))
            mark->setIsDisplay(m_historicMode);
        if (const UIItem* validated = menu->getValidateItem(true))
        {
            const u32 id = validated->getFriendlyID().getId();
            if (id == Page_TwitterButton)
            {
                if (LKF_SocialTWManager::s_instance != nullptr)
                    LKF_SocialTWManager::s_instance->postMessage();
            }
            else if (id == Page_FacebookButton)
            {
                if (LKF_SocialFBManager::s_instance != nullptr)
                    LKF_SocialFBManager::s_instance->share_FaceBook();
            }
            else if (id == Page_FirstText && m_historicMode && m_animIdle)
            {
                m_overlayMenu = wiki_page::showOverlay(FirstOverlayMenuId);
                wiki_page::putOverlayText(m_overlayMenu, FirstOverlayTextId, m_shownFirstTextId, m_shownTextAlpha);
            }
            else if (id == Page_ThirdText && m_animIdle)
            {
                m_overlayMenu = wiki_page::showOverlay(SecondOverlayMenuId);
                wiki_page::putOverlayText(m_overlayMenu, SecondOverlaySecondTextId, m_shownSecondTextId,
                                          m_shownTextAlpha);
                wiki_page::putOverlayText(m_overlayMenu, SecondOverlayThirdTextId, m_shownThirdTextId,
                                          m_shownTextAlpha);
            }
            menu->resetValidateState();
        }
    }
    if (m_overlayMenu == nullptr)
        return;
    const UIItem* validated = m_overlayMenu->getValidateItem(true);
    if (validated == nullptr)
        return;
    m_overlayMenu->resetValidateState();
    const u32 id = validated->getFriendlyID().getId();
    if ((id == FirstOverlayTextId || id == SecondOverlayThirdTextId) && m_animIdle)
    {
        if (UIMenuManager* menus = LKF_MenuScreen::menus())
            menus->hideUIMenu(m_overlayMenu);
        m_overlayMenu = nullptr;
        m_refreshNavigation = true;
    }
}

bool LKF_WikiManager::canOpenVevodariduURL(const Vec2d& touch) const
{
    for (const ActorRef* ref : {&m_linkActor1, &m_linkActor2, &m_linkActor3, &m_linkActor4})
        if (wiki_page::touchesActive(*ref, touch))
            return true;
    return false;
}

bool LKF_WikiManager::getCloseBounds(Vec2d& cornerA, Vec2d& cornerB) const
{
    cornerA = Vec2d(0.0f, 0.0f);
    cornerB = Vec2d(0.0f, 0.0f);
    const Actor* button = m_closeButtonActor.getActor();
    if (button == nullptr || !button->hasStatus(Pickable::Status_Active))
        return false;
    const AABB& box = button->getAABB();
    cornerA = Vec2d(box.getMin().x, box.getMax().y);
    cornerB = Vec2d(box.getMax().x, box.getMin().y);
    return true;
}

} // namespace ZOR
