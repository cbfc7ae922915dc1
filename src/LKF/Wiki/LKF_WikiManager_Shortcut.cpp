// The encyclopaedia manager's collectible pick-up flight and its two
// collectible shortcuts (the in-game strip and the mission map's).

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "LKF/Wiki/LKF_WikiShortcutCollectible.h"
#include "core/math/AABB.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"

#include <algorithm>

namespace ZOR
{
namespace wiki_flight
{
// The sound of the picture flying into the shortcut.
const char* const FlySound = "86D031F6-D1DF-456F-A9A4-E5D796692ADA";
constexpr f32 FlashRate = 6.0f;
constexpr f32 FlashRiseWindow = 1.5f;
constexpr f32 FlashFallWindow = 1.3f;
constexpr f32 FlyDepth = 10.0f;
constexpr f32 HighlightRatio = 0.25f;
// The shortcut slides out to this many screen widths, and parks a quarter
// of a screen right of its open place.
constexpr f32 SlideOutLimit = 1.25f;
constexpr f32 ParkedShift = 0.25f;
constexpr f32 ElementOffsetX = -0.075f;

// Configuration slots of the flight and the in-game shortcut.
constexpr u32 OpenPoint16x9 = 0;
constexpr u32 OpenPointOther = 1;
constexpr u32 PresentPoint = 2;
constexpr u32 PresentScalePoint = 3;
constexpr u32 HoldTime = 0;
constexpr u32 PresentTime = 1;
constexpr u32 FlyTime = 2;

bool isWide()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    return game != nullptr && game->is_16_9_Version();
}

f32 flightTime(u32 slot)
{
    const LKF_GameManagerConfig_Template* c = LKF_MenuScreen::gameConfig();
    return c != nullptr ? c->m_collectible2DTimes[slot] : 0.0f;
}

Vec2d flightPoint(u32 slot)
{
    const LKF_GameManagerConfig_Template* c = LKF_MenuScreen::gameConfig();
    return c != nullptr ? c->m_wikiScreenPoints[slot] : Vec2d(0.0f, 0.0f);
}

Actor* spawnHudActor(const ObjectRef& scene, const Path& path, const char* name)
{
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr || path.isEmpty())
        return nullptr;
    SpawnActorInfo info;
    info.path = path;
    info.scene = scene;
    info.setFriendlyName(String8(name));
    return worlds->spawnActor(info);
}

void playFlySound()
{
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    if (audio == nullptr)
        return;
    audio->helper_play(StringID(FlySound), ObjectRef());
}

bool hasMainPlayer()
{
    const GameManager* game = GameManager::s_instance;
    return game != nullptr && game->getMainActivePlayer().getActor() != nullptr;
}

// Where the item the main player holds shows on screen, seen by the main
// view (the current one may be an inset drawn last); false without one.
bool heldItemOnScreen(Vec3d& screen)
{
    const GameManager* game = GameManager::s_instance;
    const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
    const LKF_Tavish* controller = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    const Actor* item = controller != nullptr ? controller->getCarriedItem().getActor() : nullptr;
    if (item == nullptr || View::m_mainView == nullptr)
        return false;
    View::m_mainView->compute3DTo2D(item->getPos(), screen);
    return true;
}
} // namespace wiki_flight

// ---- actors and components

void LKF_WikiManager::spawnCollectibleActors(const ObjectRef& scene)
{
    const LKF_GameManagerConfig_Template* c = LKF_MenuScreen::gameConfig();
    if (c == nullptr)
        return;
    if (Actor* flying = wiki_flight::spawnHudActor(scene, c->m_wikiBrowserPathF, "wiki_collectibleFlying"))
        setFlyingActor(ActorRef(flying->getRef()));
    const Path& shortcutPath = wiki_flight::isWide() ? c->m_wikiBrowserPathD : c->m_wikiBrowserPathE;
    if (Actor* shortcut = wiki_flight::spawnHudActor(scene, shortcutPath, "wiki_shortcutCollectible"))
        setShortcutActor(ActorRef(shortcut->getRef()));
    updatePositionOutScreen(LKF_MenuScreen::screenPixels());
}

void LKF_WikiManager::setFlyingActor(const ActorRef& actor)
{
    m_flyingActor = actor;
    m_flyingTexture = nullptr;
}

void LKF_WikiManager::setShortcutActor(const ActorRef& actor)
{
    m_shortcutActor = actor;
    m_shortcutComponent = nullptr;
}

LKF_WikiShortcutCollectible* LKF_WikiManager::getShortcutCollectibleInGameComponent()
{
    if (m_shortcutComponent == nullptr)
    {
        Actor* actor = m_shortcutActor.getActor();
        if (LKF_MenuScreen::isLoaded(actor))
            m_shortcutComponent = actor->GetComponent<LKF_WikiShortcutCollectible>();
    }
    return m_shortcutComponent;
}

LKF_WikiShortcutCollectible* LKF_WikiManager::getShortcutCollectibleMenuComponent()
{
    if (m_menuShortcutComponent == nullptr)
    {
        Actor* actor = m_menuShortcutActor.getActor();
        if (LKF_MenuScreen::isLoaded(actor))
            m_menuShortcutComponent = actor->GetComponent<LKF_WikiShortcutCollectible>();
    }
    return m_menuShortcutComponent;
}

void LKF_WikiManager::forgetShortcutComponents()
{
    m_shortcutComponent = nullptr;
    m_menuShortcutComponent = nullptr;
    m_flyingTexture = nullptr;
}

// ---- the pick-up flight

void LKF_WikiManager::setCollectibleParameters(const Path& picture, u32 index, const Vec3d& screenPos, bool toPlayer)
{
    // A texture cached from a picture actor that is gone is not used.
    if (m_flyingActor.getActor() == nullptr)
        m_flyingTexture = nullptr;
    if (m_flyingTexture != nullptr)
        m_flyingTexture->setTextureFile(picture);
    if (Actor* flying = m_flyingActor.getActor())
        flying->set2DPos(Vec2d(screenPos.x, screenPos.y));
    m_flightState = Flight_Show;
    m_flightIndex = index;
    m_flightToPlayer = toPlayer;
}

void LKF_WikiManager::updateStatusCollectible2D(f32 dt)
{
    Actor* flying = m_flyingActor.getActor();
    const GameManager* game = GameManager::s_instance;
    if (game != nullptr && game->isPaused())
    {
        if (flying != nullptr)
            flying->setEnabled(false);
        return;
    }
    // A picture hidden by a pause shows again where its flight resumes.
    if (flying != nullptr && !flying->isEnabled() && m_flightState >= Flight_Present && m_flightState <= Flight_Fly)
        flying->setEnabled(true);
    const f32 byDefault = GFXPrimitiveParam::ms_default.m_frontLightBrightness;
    switch (m_flightState)
    {
    case Flight_Show:
        if (flying != nullptr && !flying->isEnabled())
        {
            flying->setEnabled(true);
            LKF_MenuScreen::setFlash(m_flyingTexture, byDefault);
        }
        if (m_flightTime >= m_flightDuration)
        {
            m_flightTime = 0.0f;
            m_flightState = Flight_Present;
            m_flightDuration = wiki_flight::flightTime(wiki_flight::PresentTime);
            if (!m_flightToPlayer)
                ShortcutCollectible_Open(m_flightIndex);
            return;
        }
        break;
    case Flight_Present:
        if (m_flightTime >= m_flightDuration)
        {
            m_flightTime = 0.0f;
            if (m_flightToPlayer)
            {
                m_flightState = Flight_Fly;
                m_flightDuration = wiki_flight::flightTime(wiki_flight::FlyTime);
            }
            else
            {
                m_flightState = Flight_Hold;
                LKF_MenuScreen::setFlash(m_flyingTexture, byDefault);
                m_flightDuration = wiki_flight::flightTime(wiki_flight::HoldTime);
            }
            return;
        }
        if (m_flightTime >= m_flightDuration - wiki_flight::FlashFallWindow)
        {
            const f32 flash = LKF_MenuScreen::flashOf(m_flyingTexture) - wiki_flight::FlashRate * dt;
            LKF_MenuScreen::setFlash(m_flyingTexture, flash > 0.0f ? flash : 0.0f);
        }
        else if (m_flightTime >= m_flightDuration - wiki_flight::FlashRiseWindow)
            LKF_MenuScreen::setFlash(m_flyingTexture,
                                     LKF_MenuScreen::flashOf(m_flyingTexture) + wiki_flight::FlashRate * dt);
        break;
    case Flight_Hold:
        if (m_flightTime >= m_flightDuration)
        {
            if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
                shortcut->m_glow = true;
            m_flightTime = 0.0f;
            m_flightState = Flight_Fly;
            m_flightDuration = wiki_flight::flightTime(wiki_flight::FlyTime);
            wiki_flight::playFlySound();
            return;
        }
        break;
    case Flight_Fly:
        if (m_flightTime >= m_flightDuration)
        {
            m_flightTime = 0.0f;
            m_flightState = Flight_End;
            m_flightDuration = 0.0f;
            return;
        }
        break;
    case Flight_End:
        m_flightToPlayer = false;
        if (flying != nullptr && flying->isEnabled())
            flying->setEnabled(false);
        if (m_flightTime >= m_flightDuration)
        {
            m_flightTime = 0.0f;
            m_flightState = Flight_Idle;
            m_flightDuration = 0.0f;
            return;
        }
        break;
    default:
        return;
    }
    m_flightTime += dt;
}

void LKF_WikiManager::UpdateCollectible2D(f32 dt)
{
    Actor* flying = m_flyingActor.getActor();
    if (flying == nullptr)
        m_flyingTexture = nullptr;
    else if (m_flyingTexture == nullptr && LKF_MenuScreen::isLoaded(flying))
        m_flyingTexture = flying->GetComponent<TextureGraphicComponent>();
    if (!wiki_flight::hasMainPlayer() && m_flightState != Flight_End)
    {
        m_flightTime = 0.0f;
        m_flightState = Flight_End;
        m_flightDuration = 0.0f;
    }
    updateStatusCollectible2D(dt);
    const GameManager* game = GameManager::s_instance;
    if (flying == nullptr || (game != nullptr && game->isPaused()))
        return;
    const f32 k = m_flightDuration > 0.0f ? std::min(m_flightTime / m_flightDuration, 1.0f) : 1.0f;
    const Vec2d size = LKF_MenuScreen::screenPixels();
    const Vec3d pos = flying->getPos();
    if (m_flightState == Flight_Fly)
    {
        Vec3d target = pos;
        if (m_flightToPlayer)
            wiki_flight::heldItemOnScreen(target);
        else
        {
            const Vec2d open = shortcutOpenFractions();
            const Vec2d element = getShortcutElementPositionFromIndex(m_flightIndex);
            target = Vec3d(size.x * (open.x + element.x), size.y * (open.y + element.y), 0.0f);
        }
        flying->set2DPos(Vec2d(pos.x + (target.x - pos.x) * k, pos.y + (target.y - pos.y) * k));
        flying->setDepth(wiki_flight::FlyDepth);
        flying->setScale(flying->getScale() - flying->getScale() * k);
        if (k > wiki_flight::HighlightRatio && !m_flightToPlayer)
        {
            if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
            {
                shortcut->unlockElement(m_pendingHighlight);
                shortcut->startHighlightedElement(m_pendingHighlight);
            }
            m_pendingHighlight = NoPendingHighlight;
        }
    }
    else if (m_flightState == Flight_Present)
    {
        const Vec2d at = wiki_flight::flightPoint(wiki_flight::PresentPoint);
        const Vec2d targetScale = wiki_flight::flightPoint(wiki_flight::PresentScalePoint);
        flying->set2DPos(Vec2d(pos.x + (size.x * at.x - pos.x) * k, pos.y + (size.y * at.y - pos.y) * k));
        const Vec2d scale = flying->getScale();
        flying->setScale(scale + (targetScale - scale) * k);
    }
}

// ---- the in-game shortcut

Vec2d LKF_WikiManager::shortcutOpenFractions() const
{
    return wiki_flight::flightPoint(wiki_flight::isWide() ? wiki_flight::OpenPoint16x9 : wiki_flight::OpenPointOther);
}

void LKF_WikiManager::ShortcutCollectible_Open(u32 index)
{
    if (index == 0xFFFFFFFFu)
        return;
    setIconIsVisible(false);
    Actor* actor = m_shortcutActor.getActor();
    if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
    {
        if (actor != nullptr)
            actor->setEnabled(true);
        Path map;
        u32 historic = 0;
        u32 collectibles = 0;
        getCurrentMap_WikiCount(map, historic, collectibles);
        const stMapListWikiItem* lists = getMapLists(map);
        if (lists != nullptr && index < lists->m_collectibles.size())
        {
            shortcut->initElementsSpawned(lists->m_collectibles, false, true);
            m_pendingHighlight = lists->m_collectibles[index].getOasisId();
        }
    }
    m_shortcutOpen = !m_shortcutOpen;
    if (!m_shortcutOpen)
        return;
    if (actor != nullptr)
    {
        actor->set2DPos(m_shortcutParkedPos);
        actor->setEnabled(true);
    }
    if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
        shortcut->DisableElements(false);
    m_shortcutTimer = ShortcutOpenTime;
}

void LKF_WikiManager::ShortcutCollectible_Update(f32 dt)
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent();
    Actor* actor = m_shortcutActor.getActor();
    const bool paused = game != nullptr && game->isPaused();
    const bool inGameplay =
        game != nullptr && game->getCurrentGameScreenClassId().getId() == LKF_GameManager::GS_GameplayClassId;
    if (paused || !inGameplay)
    {
        if (shortcut != nullptr)
            shortcut->DisableElements(true);
        if (!inGameplay)
        {
            if (shortcut != nullptr)
                shortcut->m_glow = false;
            if (actor != nullptr)
                actor->set2DPos(m_shortcutParkedPos);
            if (shortcut != nullptr)
                shortcut->placeElements();
            if (actor != nullptr)
                actor->setEnabled(false);
        }
        return;
    }
    if (shortcut != nullptr)
        shortcut->DisableElements(false);
    if (!wiki_flight::hasMainPlayer())
    {
        if (actor != nullptr && actor->isEnabled())
            actor->setEnabled(false);
        if (shortcut != nullptr)
            shortcut->DisableElements(true);
    }
    if (shortcut != nullptr)
    {
        shortcut->m_elementOffset = ShortcutCollectible_getOffsetStart(false);
        shortcut->Update(dt);
    }
    else if (actor != nullptr)
        actor->setEnabled(false);
    if (actor != nullptr && actor->isEnabled())
    {
        if (m_shortcutOpen)
            openShortcut(dt);
        else
            closeShortcut(dt);
    }
    if (m_shortcutOpen && m_shortcutTimer < 0.0f)
        m_shortcutOpen = false;
    else
        m_shortcutTimer -= dt;
}

void LKF_WikiManager::openShortcut(f32 dt)
{
    Actor* actor = m_shortcutActor.getActor();
    if (actor == nullptr)
        return;
    actor->setEnabled(true);
    const Vec2d size = LKF_MenuScreen::screenPixels();
    const Vec2d open = shortcutOpenFractions();
    const f32 openX = size.x * open.x;
    const f32 speed = LKF_MenuScreen::gameConfig() != nullptr ? LKF_MenuScreen::gameConfig()->m_wikiShortcutTime : 0.0f;
    f32 x = actor->get2DPos().x - speed * dt;
    const bool in = x <= openX;
    m_flags = in ? u8(m_flags | Flag_ShortcutIn) : u8(m_flags & ~Flag_ShortcutIn);
    if (in)
        x = openX;
    actor->set2DPos(Vec2d(x, size.y * open.y));
}

void LKF_WikiManager::closeShortcut(f32 dt)
{
    Actor* actor = m_shortcutActor.getActor();
    if (actor == nullptr)
        return;
    const Vec2d size = LKF_MenuScreen::screenPixels();
    const f32 speed = LKF_MenuScreen::gameConfig() != nullptr ? LKF_MenuScreen::gameConfig()->m_wikiShortcutTime : 0.0f;
    const Vec2d at = actor->get2DPos();
    const f32 x = at.x + speed * dt;
    const f32 limit = wiki_flight::SlideOutLimit * size.x;
    if (x <= limit)
    {
        actor->set2DPos(Vec2d(x, at.y));
        return;
    }
    actor->set2DPos(Vec2d(limit, at.y));
    if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
    {
        shortcut->SetAllCollectibleAreUnlock(false);
        shortcut->m_glow = false;
        actor->set2DPos(m_shortcutParkedPos);
        shortcut->DisableElements(true);
        actor->setEnabled(false);
    }
}

Vec2d LKF_WikiManager::ShortcutCollectible_getOffsetStart(bool centred) const
{
    if (centred)
        return Vec2d(0.0f, 0.0f);
    const u32 shown = m_shortcutComponent != nullptr ? m_shortcutComponent->m_shownCount : 0u;
    f32 k = 0.028f;
    if (shown < 3)
        k = 0.13f;
    else if (shown == 3)
        k = 0.10f;
    else if (shown == 4)
        k = 0.072f;
    else if (shown == 5)
        k = 0.055f;
    else if (shown == 6)
        k = 0.03f;
    else if (shown == 7)
        k = 0.019f;
    const Vec2d size = LKF_MenuScreen::screenPixels();
    return Vec2d(wiki_flight::ElementOffsetX * size.x, k * size.y);
}

void LKF_WikiManager::updatePositionOutScreen(const Vec2d& screen)
{
    const Vec2d open = shortcutOpenFractions();
    m_shortcutParkedPos = Vec2d(screen.x * open.x + wiki_flight::ParkedShift * screen.x, screen.y * open.y);
}

Vec2d LKF_WikiManager::getShortcutElementPositionFromIndex(u32 index)
{
    const LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent();
    const Vec2d size = LKF_MenuScreen::screenPixels();
    if (shortcut == nullptr || size.x <= 0.0f || size.y <= 0.0f)
        return Vec2d(0.0f, 0.0f);
    const Vec2d margin = shortcut->getThumbnailMarging();
    const f32 k = static_cast<f32>(index);
    return Vec2d(shortcut->m_elementOffset.x / size.x + k * margin.x,
                 shortcut->m_elementOffset.y / size.y + k * margin.y);
}

void LKF_WikiManager::ForceCloseShortcut()
{
    if (!m_shortcutOpen)
        return;
    if (Actor* actor = m_shortcutActor.getActor())
    {
        const Vec2d size = LKF_MenuScreen::screenPixels();
        const Vec2d open = shortcutOpenFractions();
        actor->set2DPos(Vec2d(size.x * open.x - size.x, size.y * open.y));
    }
}

bool LKF_WikiManager::getShortcutCollectibleBounds(Vec2d& cornerA, Vec2d& cornerB) const
{
    cornerA = Vec2d(0.0f, 0.0f);
    cornerB = Vec2d(0.0f, 0.0f);
    const Actor* actor = m_shortcutActor.getActor();
    if (!isOpenedShortcutCollectible() || actor == nullptr || !actor->hasStatus(Pickable::Status_Active))
        return false;
    const AABB& box = actor->getAABB();
    cornerA = Vec2d(box.getMin().x, box.getMax().y);
    cornerB = Vec2d(box.getMax().x, box.getMin().y);
    return true;
}

void LKF_WikiManager::setColorShortcutCollectibleElements(const Path& map,
                                                          const vector<WikiItem, MemoryId::mId_Vector>& saved)
{
    LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent();
    if (shortcut == nullptr)
        return;
    const stMapListWikiItem* lists = findMapListsWithAssociation(map, nullptr);
    if (lists != nullptr && !lists->m_collectibles.empty())
        shortcut->initElementsSpawned(lists->m_collectibles, false, true);
    shortcut->setColorShortcutElementFromSave(saved, false);
}

// ---- the mission map's shortcut

void LKF_WikiManager::ShortcutCollectibleForMenu_SetActorRef(const ActorRef& actor)
{
    if (actor == m_menuShortcutActor)
        return;
    m_menuShortcutComponent = nullptr;
    m_menuShortcutActor = actor;
    if (Actor* shown = m_menuShortcutActor.getActor())
        shown->setEnabled(true);
    if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleMenuComponent())
        shortcut->Update(0.0f);
}

void LKF_WikiManager::ShortcutCollectibleForMenu_Update(f32 dt)
{
    LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleMenuComponent();
    Actor* actor = m_menuShortcutActor.getActor();
    if (shortcut != nullptr)
    {
        shortcut->m_elementOffset = Vec2d(0.0f, 0.0f);
        shortcut->Update(dt);
    }
    else if (actor != nullptr)
        actor->setEnabled(false);
    if (actor == nullptr)
        return;
    if (m_menuShortcutActive && !actor->isEnabled())
    {
        actor->setEnabled(true);
        if (shortcut != nullptr)
            shortcut->DisableElements(false);
    }
    else if (!m_menuShortcutActive && actor->isEnabled())
    {
        actor->setEnabled(false);
        if (shortcut != nullptr)
            shortcut->DisableElements(true);
    }
}

void LKF_WikiManager::ShortcutCollectibleForMenu_Refresh()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game != nullptr && game->getMenuState() == LKF_GameManager::MenuState_MapOpen &&
        !game->getSelectedMap().isEmpty())
        m_currentMapPath = game->getSelectedMap();
    if (m_currentMapPath.isEmpty() || m_navigation == nullptr)
        return;
    u32 historic = 0;
    u32 collectibles = 0;
    getMenuMap_WikiCount(m_currentMapPath, historic, collectibles);
    m_navigation->setCollectibleCount(collectibles);
    LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleMenuComponent();
    if (shortcut == nullptr)
        return;
    const stMapListWikiItem* lists = getMapLists(m_currentMapPath);
    if (lists == nullptr || lists->m_collectibles.empty())
    {
        shortcut->SetElementsAtEmpty();
        shortcut->SetAllCollectibleAreUnlock(false);
        return;
    }
    shortcut->initElementsSpawned(lists->m_collectibles, false, m_menuShortcutActive);
    if (const LKF_PersistentGameData_Level* level = getSavedLevel(m_currentMapPath))
    {
        shortcut->setColorShortcutElementFromSave(level->m_collectiblesEarned, true);
        shortcut->SetAllCollectibleAreUnlock(level->m_collectiblesEarned.size() >= collectibles);
    }
}
} // namespace ZOR
