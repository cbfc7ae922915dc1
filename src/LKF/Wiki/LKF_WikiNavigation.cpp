#include "LKF/Wiki/LKF_WikiNavigation.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <cmath>
#include <cstdio>

namespace ZOR
{
namespace
{
// Friendly ids of the first and fourth thumbnails of each kind.
constexpr u32 WikiHistoricThumb0 = 0x615AE3D3u;
constexpr u32 WikiHistoricThumb3 = 0x38620615u;
constexpr u32 WikiCollectibleThumb0 = 0x6C5B9B5Eu;
constexpr u32 WikiCollectibleThumb3 = 0x24B0D1ADu;
constexpr u32 WikiNoOasis = 0xFFFFFFFFu;

UIMenuBasic* wikiNavMenu()
{
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    return wiki != nullptr ? wiki->getMenu() : nullptr;
}

// Points one pad link (0 left, 1 right, 3 down) of the element at id.
void wikiNavSetLink(UIComponent* element, u32 direction, u32 id)
{
    if (element == nullptr)
        return;
    StringID left = element->getNeighbour(Vec2d(-1.0f, 0.0f));
    StringID right = element->getNeighbour(Vec2d(1.0f, 0.0f));
    const StringID up = element->getNeighbour(Vec2d(0.0f, -1.0f));
    StringID down = element->getNeighbour(Vec2d(0.0f, 1.0f));
    (direction == 0 ? left : direction == 1 ? right : down) = StringID(id);
    element->setNeighbours(left, right, up, down);
}

void wikiNavSocialCollectible(bool collectible)
{
    if (LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance)
        facebook->setCollectible(collectible);
    if (LKF_SocialTWManager* twitter = LKF_SocialTWManager::s_instance)
        twitter->setCollectible(collectible);
}

void wikiNavPlaySound(u32 slot)
{
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        if (const LKF_ExtractMenuComponent* sounds = wiki->getExtractMenuComponent())
            sounds->playSound(static_cast<LKF_ExtractMenuComponent::eSoundPlay>(slot));
}

bool wikiNavEmptyId(u32 id)
{
    return id == 0 || id == WikiNoOasis;
}

// The position of id in the list of its kind of the first map, in the
// catalogue's bucket order, whose list holds it; -1 when none does.
i32 wikiNavCataloguePosition(u32 id, bool collectible)
{
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki == nullptr)
        return -1;
    const LKF_WikiManager::MapListTable& table = wiki->getMapTable();
    for (u32 m = 0; m < table.size(); ++m)
    {
        const LKF_WikiManager::stMapListWikiItem* lists = table.at(m);
        const vector<WikiItem>& list = collectible ? lists->m_collectibles : lists->m_historic;
        for (u32 i = 0; i < list.size(); ++i)
        {
            if (list[i].getOasisId() == id)
                return static_cast<i32>(i);
        }
    }
    return -1;
}

// The thumbnail showing item `id`; while the list still has empty slots, the
// item's place in the catalogue; else the first.
i32 wikiNavIndexOf(const LKF_WikiNavigation::ThumbnailList& list, u32 id, bool collectible)
{
    bool anyEmpty = false;
    for (u32 i = 0; i < list.size(); ++i)
    {
        const u32 shown = list[i].m_item.getOasisId();
        if (shown == id)
            return static_cast<i32>(i);
        anyEmpty = anyEmpty || wikiNavEmptyId(shown);
    }
    if (anyEmpty)
    {
        const i32 position = wikiNavCataloguePosition(id, collectible);
        if (position >= 0)
            return position;
    }
    return 0;
}

// Empties every thumbnail of a list back to `status`, showing the list's atlas.
void wikiNavClearThumbnails(LKF_WikiNavigation::ThumbnailList& list, WikiItem::eStatusWikiItem status,
                            const Path& atlas)
{
    for (LKF_WikiNavigation::stNavigationThumbnail& t : list)
    {
        t.m_item.m_ids[0] = t.m_item.m_ids[1] = t.m_item.m_ids[2] = 0;
        t.m_item.m_status = status;
        t.m_item.m_mapPath = Path();
        if (TextureGraphicComponent* texture = LKF_MenuScreen::componentOf<TextureGraphicComponent>(t.m_thumbnailActor))
            texture->setTextureFile(atlas);
    }
}

// Tells the game an entry is read for the first time, with the main player's
// count of entries read; a historical entry adds itself to that count first.
void wikiNavAnnounceFirstRead(const WikiItem& item, bool counts)
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const u32 player = game != nullptr ? game->getMainIndexPlayer() : 0u;
    f32 total = 0.0f;
    if (GameStatsManager* stats = GameStatsManager::getptr())
    {
        if (counts)
            stats->ActionAddValue(StringID(LKF_WikiNavigation::ReadStat), player, 1.0f);
        total = stats->GetTotalOf(StringID(LKF_WikiNavigation::ReadStat), player, true);
    }
    LKF_EventWikiReadItemFirstTime read;
    read.setEntryId(item.getOasisId());
    // The total comes from the saved statistics (-1 without any): below 0
    // the count is 0, beyond the integers their end.
    read.setReadCount(Math::checkedFloatToInt<u32>(std::floor(total + 0.5f)));
    if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        events->broadcastEvent(&read);
}

void wikiNavCopyItem(WikiItem& to, const WikiItem& from)
{
    for (u32 i = 0; i < WikiItem::MaxIds; ++i)
        to.m_ids[i] = from.m_ids[i];
    to.m_idCount = from.m_idCount;
    to.m_status = from.m_status;
    to.m_mapPath = from.m_mapPath;
    to.m_isCollectible = from.m_isCollectible;
}
} // namespace

// ---- template

void LKF_WikiNavigation_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("collectibleSprites", m_collectibleSprites, flags);
    serializer->Serialize("historicSprites", m_historicSprites, flags);
    serializer->Serialize("color", m_color);
}

u32 LKF_WikiNavigation_Template::getIndexSpriteFromWikiId(u32 id, bool historic) const
{
    const vector<u32, MemoryId::mId_Vector>& pairs = historic ? m_historicSprites : m_collectibleSprites;
    for (u32 i = 0; i + 1 < pairs.size(); i += 2)
    {
        if (pairs[i] == id)
            return pairs[i + 1];
    }
    return 0;
}

// ---- component

void LKF_WikiNavigation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("thumbnailActorPath", m_thumbnailActorPath);
    serializer->Serialize("newMarkActorPath", m_newMarkActorPath);
    serializer->Serialize("selectionActorPath", m_selectionActorPath);
    serializer->Serialize("unselectionActorPath", m_unselectionActorPath);
    serializer->Serialize("collectibleAtlasPath", m_collectibleAtlasPath);
    serializer->Serialize("historicAtlasPath", m_historicAtlasPath);
    serializer->Serialize("newMarkOffset", m_newMarkOffset);
    serializer->Serialize("newMarkScaleFrom", m_newMarkScaleFrom);
    serializer->Serialize("newMarkPulseTime", m_newMarkPulseTime);
    serializer->Serialize("newMarkScaleTo", m_newMarkScaleTo);
    serializer->Serialize("reservedPath1", m_reservedPath1);
    serializer->Serialize("reservedValue1", m_reservedValue1);
    serializer->Serialize("reservedValue2", m_reservedValue2);
    serializer->Serialize("reservedPath2", m_reservedPath2);
    serializer->Serialize("firstThumbnailOffset", m_firstThumbnailOffset);
    serializer->Serialize("thumbnailSpacing", m_thumbnailSpacing);
    serializer->Serialize("thumbnailSpacingWide", m_thumbnailSpacingWide);
    serializer->Serialize("thumbnailSpacingWide3x2", m_thumbnailSpacingWide3x2);
    serializer->Serialize("reservedOffset1", m_reservedOffset1);
    serializer->Serialize("reservedValue3", m_reservedValue3);
    serializer->Serialize("reservedValue4", m_reservedValue4);
    serializer->Serialize("reservedOffset2", m_reservedOffset2);
    serializer->Serialize("reservedPath3", m_reservedPath3);
    serializer->Serialize("reservedPath4", m_reservedPath4);
    serializer->Serialize("reservedOffset3", m_reservedOffset3);
    serializer->Serialize("readDelay", m_readDelay);
}

LKF_WikiNavigation::~LKF_WikiNavigation()
{
    stopListening();
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance; wiki != nullptr && wiki->getNavigation() == this)
        wiki->setNavigation(nullptr);
}

void LKF_WikiNavigation::stopListening()
{
    LKF_MenuScreen::stopListening(this, m_touchRegistered, this, m_inputRegistered);
}

u32 LKF_WikiNavigation::getIndexSpriteFromWikiId(u32 id, bool historic) const
{
    const auto* tpl = getTemplateAs<LKF_WikiNavigation_Template>();
    return tpl != nullptr ? tpl->getIndexSpriteFromWikiId(id, historic) : 0u;
}

void LKF_WikiNavigation::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    m_mode = 0;
    m_texture = m_actor != nullptr ? m_actor->GetComponent<TextureGraphicComponent>() : nullptr;
}

void LKF_WikiNavigation::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    SpawnElementsNavigation();
    SwitchNavigation(true);
}

void LKF_WikiNavigation::onStartDestroy(bool hotReload)
{
    (void)hotReload;
    m_readThumbnail = nullptr;
    m_readPending = false;
    m_historicThumbnails.clear();
    m_collectibleThumbnails.clear();
}

void LKF_WikiNavigation::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_pulseTime = 0.0f;
    m_pulseGrowing = true;
    LKF_MenuScreen::listenToTouches(this, m_actor, m_touchRegistered);
    LKF_MenuScreen::listenToActions(this, m_inputRegistered);
}

void LKF_WikiNavigation::onBecomeInactive()
{
    stopListening();
    ActorComponent::onBecomeInactive();
}

void LKF_WikiNavigation::SpawnElementsNavigation()
{
    m_spawnRequested = true;
    m_spawned = false;
    m_readThumbnail = nullptr;
    m_readPending = false;
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    m_historicThumbnails.clear();
    m_collectibleThumbnails.clear();
    for (u32 i = 0; i < m_thumbnailCount; ++i)
    {
        stNavigationThumbnail historic;
        historic.m_thumbnailActor = LKF_MenuScreen::refOf(
            LKF_MenuScreen::spawnNumbered(scene, m_thumbnailActorPath, "wiki_historicThumbnail@", i));
        historic.m_selectionActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_selectionActorPath, "wiki_selection@", i));
        historic.m_unselectionActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_unselectionActorPath, "wiki_unselection@", i));
        historic.m_newMarkActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_newMarkActorPath, "wiki_new@", i));
        historic.m_item.m_status = WikiItem::New;
        m_historicThumbnails.push_back(historic);

        stNavigationThumbnail collectible;
        collectible.m_thumbnailActor = LKF_MenuScreen::refOf(
            LKF_MenuScreen::spawnNumbered(scene, m_thumbnailActorPath, "wiki_collectibleThumbnail@", i));
        collectible.m_selectionActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_selectionActorPath, "col_selection@", i));
        collectible.m_unselectionActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_unselectionActorPath, "col_unselection@", i));
        collectible.m_newMarkActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_newMarkActorPath, "col_new@", i));
        collectible.m_item.m_status = WikiItem::None;
        m_collectibleThumbnails.push_back(collectible);
    }
}

void LKF_WikiNavigation::CheckThumbnailIsSpawned()
{
    m_spawned = true;
    const u32 count = m_historicThumbnails.size() < m_collectibleThumbnails.size() ? m_historicThumbnails.size()
                                                                                   : m_collectibleThumbnails.size();
    for (u32 i = 0; i < count; ++i)
    {
        stNavigationThumbnail& historic = m_historicThumbnails[i];
        stNavigationThumbnail& collectible = m_collectibleThumbnails[i];
        const struct
        {
            ActorRef* actor;
            bool* selected;
        } steps[] = {{&historic.m_thumbnailActor, nullptr},
                     {&collectible.m_thumbnailActor, nullptr},
                     {&historic.m_newMarkActor, nullptr},
                     {&collectible.m_newMarkActor, nullptr},
                     {&historic.m_selectionActor, &historic.m_selected},
                     {&collectible.m_selectionActor, &collectible.m_selected}};
        for (const auto& step : steps)
        {
            if (!LKF_MenuScreen::isLoaded(step.actor->getActor()))
            {
                m_spawned = false;
                return;
            }
            LKF_MenuScreen::enableActor(*step.actor, false);
            if (step.selected != nullptr)
                *step.selected = false;
        }
    }
}

void LKF_WikiNavigation::Update(f32 dt)
{
    updateSaveWikiOrCollectibleItem(dt);
    UpdateCollectiblePosition();
    UpdateHistoricPosition();
    updateTextBox();
    UpdateSelection();
    UpdateDepth(m_actor != nullptr ? m_actor->getDepth() : 0.0f);
    if (m_spawnRequested && !m_spawned)
        CheckThumbnailIsSpawned();
    UpdateScaleForNewItem(dt);
    updateThumbnailsActors(dt);
}

void LKF_WikiNavigation::updateTextBox()
{
    const UIMenuBasic* menu = wikiNavMenu();
    if (menu == nullptr)
        return;
    if (const UIComponent* title = LKF_MenuScreen::menuChild(menu, HistoricTitle))
        if (TextureGraphicComponent* texture =
                LKF_MenuScreen::componentOf<TextureGraphicComponent>(LKF_MenuScreen::refOf(title->getActor())))
            texture->setVisible(m_historicShown);
    if (const UIComponent* title = LKF_MenuScreen::menuChild(menu, CollectibleTitle))
        if (TextureGraphicComponent* texture =
                LKF_MenuScreen::componentOf<TextureGraphicComponent>(LKF_MenuScreen::refOf(title->getActor())))
            texture->setVisible(!m_historicShown);
}

void LKF_WikiNavigation::UpdateSelection()
{
    ThumbnailList& shown = shownThumbnails();
    if (m_current >= 0 && static_cast<u32>(m_current) < shown.size())
        shown[m_current].m_selected = true;
}

void LKF_WikiNavigation::UpdateDepth(f32 depth)
{
    ThumbnailList* lists[] = {&m_historicThumbnails, &m_collectibleThumbnails};
    for (ThumbnailList* list : lists)
    {
        for (stNavigationThumbnail& thumbnail : *list)
        {
            const struct
            {
                const ActorRef& ref;
                f32 depth;
            } actors[] = {{thumbnail.m_thumbnailActor, depth},
                          {thumbnail.m_selectionActor, depth + 1.0f},
                          {thumbnail.m_unselectionActor, depth + 1.0f},
                          {thumbnail.m_newMarkActor, depth + 2.0f}};
            for (const auto& a : actors)
            {
                if (LKF_MenuScreen::isLoaded(a.ref.getActor()))
                    a.ref.getActor()->setDepth(a.depth);
            }
        }
    }
}

void LKF_WikiNavigation::layOut(ThumbnailList& thumbnails, bool collectible)
{
    if (m_actor == nullptr)
        return;
    const GFXAdapter* gfx = GFXAdapter::getptr();
    const f32 w = gfx != nullptr ? static_cast<f32>(gfx->getScreenWidth()) : 0.0f;
    const f32 h = gfx != nullptr ? static_cast<f32>(gfx->getScreenHeight()) : 0.0f;
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    Vec2d gap = m_thumbnailSpacing;
    if (game != nullptr && game->is_16_9_Version())
        gap = h > 0.0f && w / h == 1.5f ? m_thumbnailSpacingWide3x2 : m_thumbnailSpacingWide;
    const Vec2d origin = m_actor->get2DPos();
    const f32 sx = w / 1920.0f;
    const f32 sy = h / 1080.0f;
    for (u32 i = 0; i < thumbnails.size(); ++i)
    {
        stNavigationThumbnail& t = thumbnails[i];
        Actor* thumb = t.m_thumbnailActor.getActor();
        Actor* selection = t.m_selectionActor.getActor();
        Actor* unselection = t.m_unselectionActor.getActor();
        Actor* mark = t.m_newMarkActor.getActor();
        if (thumb == nullptr || selection == nullptr || unselection == nullptr || mark == nullptr)
            continue;
        Vec2d size(0.0f, 0.0f);
        const TextureGraphicComponent* texture = thumb->GetComponent<TextureGraphicComponent>();
        if (texture != nullptr && (!collectible || thumb->hasStatus(Pickable::Status_Loaded)))
            size = texture->getSize();
        const f32 k = static_cast<f32>(i);
        const Vec2d pos(origin.x + sx * m_firstThumbnailOffset.x + sx * (gap.x + size.x) * k,
                        origin.y + sy * m_firstThumbnailOffset.y + sy * (gap.y + size.y) * k);
        thumb->set2DPos(pos);
        selection->set2DPos(pos);
        unselection->set2DPos(pos);
        mark->set2DPos(Vec2d(pos.x + w * m_newMarkOffset.x / 1920.0f, pos.y + h * m_newMarkOffset.y / 1080.0f));
    }
}

void LKF_WikiNavigation::UpdateHistoricPosition()
{
    layOut(m_historicThumbnails, false);
}

void LKF_WikiNavigation::UpdateCollectiblePosition()
{
    layOut(m_collectibleThumbnails, true);
}

void LKF_WikiNavigation::updateThumbnailsActors(f32 dt)
{
    (void)dt;
    for (u32 kind = 0; kind < 2; ++kind)
    {
        ThumbnailList& list = kind == 0 ? m_historicThumbnails : m_collectibleThumbnails;
        const u32 count = kind == 0 ? m_historicCount : m_collectibleCount;
        for (u32 i = 0; i < list.size(); ++i)
        {
            stNavigationThumbnail& t = list[i];
            const bool active = kind == m_mode && i < count;
            if (!active)
            {
                t.m_showNew = false;
                t.m_selected = false;
            }
            LKF_MenuScreen::enableActor(t.m_thumbnailActor, active);
            LKF_MenuScreen::enableActor(t.m_newMarkActor, active && t.m_showNew);
            LKF_MenuScreen::enableActor(t.m_selectionActor, active && t.m_selected);
            LKF_MenuScreen::enableActor(t.m_unselectionActor, active && !t.m_selected);
        }
    }
}

Vec2d LKF_WikiNavigation::getPulseScale() const
{
    return LKF_MenuScreen::pulseScale(m_newMarkScaleFrom, m_newMarkScaleTo, m_pulseTime, m_newMarkPulseTime);
}

void LKF_WikiNavigation::UpdateScaleForNewItem(f32 dt)
{
    const Vec2d scale = getPulseScale();
    for (stNavigationThumbnail& t : shownThumbnails())
        LKF_MenuScreen::scaleShownMark(t.m_newMarkActor.getActor(), scale);
    LKF_MenuScreen::advancePulse(m_pulseTime, m_pulseGrowing, m_newMarkPulseTime, dt);
}

void LKF_WikiNavigation::InitThumbnails(const vector<WikiItem>& historic, const vector<WikiItem>& collectibles)
{
    for (u32 k = 0; k < historic.size() && k < m_thumbnailCount && k < m_historicThumbnails.size(); ++k)
        wikiNavCopyItem(m_historicThumbnails[k].m_item, historic[k]);
    for (u32 k = 0; k < collectibles.size() && k < m_thumbnailCount && k < m_collectibleThumbnails.size(); ++k)
        wikiNavCopyItem(m_collectibleThumbnails[k].m_item, collectibles[k]);
}

void LKF_WikiNavigation::setMode(bool collectible)
{
    m_mode = collectible ? 1u : 0u;
    m_historicShown = !collectible;
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->setHistoricMode(!collectible);
}

void LKF_WikiNavigation::SetSwitchIncollectible(bool collectible)
{
    setMode(collectible);
    updateMenuDirectionComponents();
    wikiNavSocialCollectible(collectible);
    SwitchNavigation(true);
}

void LKF_WikiNavigation::scheduleRead(stNavigationThumbnail* thumbnail, bool historic)
{
    m_readHistoric = historic;
    m_readThumbnail = thumbnail;
    m_readTime = 0.0f;
    m_readPending = true;
}

void LKF_WikiNavigation::SwitchNavigation(bool skipDisplay)
{
    ClearSelection();
    m_current = 0;
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    const bool collectible = m_mode == 1;
    if (wiki != nullptr)
    {
        wiki->HideLogoPartner(collectible);
        wiki->setStyleWikiText(!collectible);
        wiki->setBackGroundColor(!collectible);
    }
    if (m_texture != nullptr)
        m_texture->setTextureFile(collectible ? m_collectibleBackgroundPath : m_historicBackgroundPath);
    for (u32 i = 0; i < m_thumbnailCount; ++i)
    {
        stNavigationThumbnail* historic = i < m_historicThumbnails.size() ? &m_historicThumbnails[i] : nullptr;
        stNavigationThumbnail* item = i < m_collectibleThumbnails.size() ? &m_collectibleThumbnails[i] : nullptr;
        if (collectible)
        {
            if (historic != nullptr)
            {
                LKF_MenuScreen::enableActor(historic->m_thumbnailActor, false);
                historic->m_showNew = false;
                historic->m_selected = false;
            }
            if (item != nullptr)
            {
                const bool shown = i < m_collectibleCount;
                LKF_MenuScreen::enableActor(item->m_thumbnailActor, shown);
                item->m_showNew = shown && item->m_item.m_status == WikiItem::New;
                item->m_selected = false;
            }
        }
        else
        {
            if (historic != nullptr)
            {
                const bool shown = i < m_historicCount;
                LKF_MenuScreen::enableActor(historic->m_thumbnailActor, shown);
                historic->m_showNew = shown && historic->m_item.m_status != WikiItem::Read;
                historic->m_selected = false;
            }
            if (item != nullptr)
            {
                LKF_MenuScreen::enableActor(item->m_thumbnailActor, false);
                item->m_showNew = false;
                item->m_selected = false;
            }
        }
    }
    ThumbnailList& shown = shownThumbnails();
    scheduleRead(shown.empty() ? nullptr : &shown[0], !collectible);
    if (!skipDisplay)
        SelectionAndDisplayWikiInfo();
}

void LKF_WikiNavigation::ClearSelection()
{
    ThumbnailList* lists[] = {&m_historicThumbnails, &m_collectibleThumbnails};
    for (ThumbnailList* list : lists)
    {
        for (u32 i = 0; i < list->size() && i < m_thumbnailCount; ++i)
        {
            stNavigationThumbnail& t = (*list)[i];
            if (t.m_showNew && t.m_item.m_status != WikiItem::New)
                t.m_showNew = false;
            t.m_selected = false;
        }
    }
}

void LKF_WikiNavigation::updateMenuDirectionComponents()
{
    const UIMenuBasic* menu = wikiNavMenu();
    if (menu == nullptr)
        return;
    const bool historic = m_mode == 0;
    const u32 first = historic ? WikiHistoricThumb0 : WikiCollectibleThumb0;
    const u32 fourth = historic ? WikiHistoricThumb3 : WikiCollectibleThumb3;
    wikiNavSetLink(LKF_MenuScreen::menuChild(menu, FirstText), 0, first);
    wikiNavSetLink(LKF_MenuScreen::menuChild(menu, ThirdText), 0, fourth);
    wikiNavSetLink(LKF_MenuScreen::menuChild(menu, HistoricTab), 1, first);
    wikiNavSetLink(LKF_MenuScreen::menuChild(menu, CollectibleTab), 1, fourth);
}

void LKF_WikiNavigation::updateMenuStackedChildObjectsList()
{
    // The thumbnails join the stacked menus' children the navigation reaches;
    // only the collectibles the map has: the count may be below the spawned
    // thumbnails, never above them.
    if (UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr)
    {
        for (const stNavigationThumbnail& t : m_historicThumbnails)
            menus->addStackedChildObject(t.m_thumbnailActor);
        for (u32 i = 0; i < m_collectibleCount && i < m_collectibleThumbnails.size(); ++i)
            menus->addStackedChildObject(m_collectibleThumbnails[i].m_thumbnailActor);
    }
    ThumbnailList* lists[] = {&m_historicThumbnails, &m_collectibleThumbnails};
    for (ThumbnailList* list : lists)
    {
        for (u32 k = 0; k < 3 && k + 1 < list->size(); ++k)
        {
            const Actor* actor = (*list)[k].m_thumbnailActor.getActor();
            const Actor* next = (*list)[k + 1].m_thumbnailActor.getActor();
            UIComponent* element = UIComponent::getUIComponent(actor);
            if (element == nullptr || next == nullptr)
                continue;
            const UIComponent* nextElement = UIComponent::getUIComponent(next);
            const u32 nextId = nextElement != nullptr ? nextElement->getFriendlyID().getId() : 0u;
            wikiNavSetLink(element, 3, nextId);
            wikiNavSetLink(element, 1, FirstText);
        }
    }
    updateMenuDirectionComponents();
}

void LKF_WikiNavigation::validateThumbnailWithIndex(i32 index)
{
    ClearSelection();
    wikiNavPlaySound(3);
    m_current = index;
    SelectionAndDisplayWikiInfo();
}

void LKF_WikiNavigation::SelectionAndDisplayWikiInfo()
{
    if (m_current < 0)
        return;
    RefreshCurrentSeletectedThumbnailStatus();
    ThumbnailList& shown = shownThumbnails();
    if (static_cast<u32>(m_current) >= shown.size())
        return;
    const WikiItem& item = shown[m_current].m_item;
    const bool readable = item.m_status == WikiItem::New || item.m_status == WikiItem::Read;
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->SelectionWikiFromNavigation(readable ? static_cast<i32>(item.getOasisId()) : -1, false);
}

void LKF_WikiNavigation::RefreshCurrentSeletectedThumbnailStatus()
{
    if (m_mode == 1)
        RefreshCurrentSeletectedThumbnailStatus_Collectible();
    else
        RefreshCurrentSeletectedThumbnailStatus_Historic();
}

void LKF_WikiNavigation::RefreshCurrentSeletectedThumbnailStatus_Historic()
{
    if (m_current < 0 || static_cast<u32>(m_current) >= m_historicThumbnails.size())
        return;
    stNavigationThumbnail& t = m_historicThumbnails[m_current];
    if (t.m_item.m_status == WikiItem::New)
    {
        scheduleRead(&t, true);
        t.m_showNew = true;
    }
    t.m_selected = true;
}

void LKF_WikiNavigation::RefreshCurrentSeletectedThumbnailStatus_Collectible()
{
    if (m_current < 0 || static_cast<u32>(m_current) >= m_collectibleThumbnails.size())
        return;
    stNavigationThumbnail& t = m_collectibleThumbnails[m_current];
    if (t.m_item.m_status == WikiItem::New)
    {
        scheduleRead(&t, false);
        LKF_MenuScreen::enableActor(t.m_thumbnailActor, true);
        t.m_showNew = true;
    }
    t.m_selected = true;
}

void LKF_WikiNavigation::setCurrentIndexThumbnailHistoricSelectedFromWikiIndex(u32 id)
{
    const i32 k = getIndexThumbnailHistoricFromWikiIndex(id);
    if (k != -1 && static_cast<u32>(k) < m_historicCount)
        m_current = k;
    RefreshCurrentSeletectedThumbnailStatus_Historic();
}

void LKF_WikiNavigation::setCurrentIndexThumbnailCollectibleSelectedFromWikiIndex(u32 id)
{
    const i32 k = getIndexThumbnailCollectibleFromWikiIndex(id);
    if (k != -1 && static_cast<u32>(k) < m_collectibleCount)
        m_current = k;
    RefreshCurrentSeletectedThumbnailStatus_Collectible();
}

i32 LKF_WikiNavigation::getIndexThumbnailHistoricFromWikiIndex(u32 id) const
{
    return wikiNavIndexOf(m_historicThumbnails, id, false);
}

i32 LKF_WikiNavigation::getIndexThumbnailCollectibleFromWikiIndex(u32 id) const
{
    return wikiNavIndexOf(m_collectibleThumbnails, id, true);
}

void LKF_WikiNavigation::updateSaveWikiOrCollectibleItem(f32 dt)
{
    if (!m_readPending)
        return;
    if (m_readTime > m_readDelay)
    {
        if (m_readHistoric)
            ProcessSaveWikiItem_Historic(m_readThumbnail);
        else
            ProcessSaveWikiItem_Collectible(m_readThumbnail);
        m_readPending = false;
        return;
    }
    ThumbnailList& kind = m_readHistoric ? m_historicThumbnails : m_collectibleThumbnails;
    if (m_readThumbnail != nullptr && m_current >= 0 && static_cast<u32>(m_current) < kind.size() &&
        kind[m_current].m_item.getOasisId() == m_readThumbnail->m_item.getOasisId())
    {
        m_readTime += dt;
        return;
    }
    m_readTime = 0.0f;
    m_readPending = false;
}

void LKF_WikiNavigation::requestCancelSaveWikiOrCollectibleItem()
{
    m_readHistoric = false;
    m_readThumbnail = nullptr;
    m_readTime = 0.0f;
    m_readPending = false;
}

void LKF_WikiNavigation::setPicture(stNavigationThumbnail& thumbnail, bool historic, bool black)
{
    TextureGraphicComponent* texture = LKF_MenuScreen::componentOf<TextureGraphicComponent>(thumbnail.m_thumbnailActor);
    if (texture == nullptr)
        return;
    texture->setTextureFile(historic ? m_historicAtlasPath : m_collectibleAtlasPath);
    texture->setSpriteIndex(getIndexSpriteFromWikiId(thumbnail.m_item.getOasisId(), historic));
    GFXPrimitiveParam param = GFXPrimitiveParam::ms_default;
    if (black)
        param.m_colorFactor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    texture->setGFXPrimitiveParam(param);
}

bool LKF_WikiNavigation::ProcessSaveWikiItem_Historic(stNavigationThumbnail* thumbnail)
{
    if (thumbnail == nullptr ||
        LKF_MenuScreen::componentOf<TextureGraphicComponent>(thumbnail->m_thumbnailActor) == nullptr ||
        thumbnail->m_item.m_status != WikiItem::New)
        return false;
    wikiNavAnnounceFirstRead(thumbnail->m_item, true);
    thumbnail->m_item.m_status = WikiItem::Read;
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->SaveWikiItem(thumbnail->m_item);
    setPicture(*thumbnail, true, false);
    thumbnail->m_showNew = false;
    return true;
}

bool LKF_WikiNavigation::ProcessSaveWikiItem_Collectible(stNavigationThumbnail* thumbnail)
{
    if (thumbnail == nullptr ||
        LKF_MenuScreen::componentOf<TextureGraphicComponent>(thumbnail->m_thumbnailActor) == nullptr ||
        thumbnail->m_item.m_status != WikiItem::New)
        return false;
    wikiNavAnnounceFirstRead(thumbnail->m_item, false);
    thumbnail->m_item.m_status = WikiItem::Read;
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->SaveCollectibleWikiItem(thumbnail->m_item);
    setPicture(*thumbnail, false, false);
    thumbnail->m_showNew = false;
    return true;
}

void LKF_WikiNavigation::Receive(const TouchDataList& touches)
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    // Only the main controller's touches: passing the title page with a
    // touch made the touch screen's controller the main one.
    const u32 mainController = game != nullptr ? game->getMainPlayerControllerId() : 0xFFFFFFFFu;
    for (u32 i = 0; i < touches.size(); ++i)
    {
        const TouchData& touch = touches[i];
        if (touch.controllerId == mainController && touch.state == TouchData::State_Ended)
            onClicked(touch.screenPos);
    }
}

void LKF_WikiNavigation::onClicked(const Vec2d& position)
{
    ThumbnailList& shown = shownThumbnails();
    const u32 count = shownCount();
    for (u32 i = 0; i < shown.size(); ++i)
    {
        const Actor* actor = shown[i].m_thumbnailActor.getActor();
        // Only the thumbnails the map fills take a touch.
        if (actor == nullptr || i >= count)
            continue;
        const Vec2d c = actor->get2DPos();
        const Vec2d half = actor->getScale() * 0.5f;
        if (c.x - half.x <= position.x && position.x <= c.x + half.x && c.y - half.y <= position.y &&
            position.y <= c.y + half.y)
            validateThumbnailWithIndex(static_cast<i32>(i));
    }
    const UIMenuBasic* menu = wikiNavMenu();
    if (menu == nullptr)
        return;
    const struct
    {
        u32 tab;
        bool collectible;
    } tabs[] = {{HistoricTab, false}, {CollectibleTab, true}};
    for (const auto& t : tabs)
    {
        const UIComponent* tab = LKF_MenuScreen::menuChild(menu, t.tab);
        const Actor* actor = tab != nullptr ? tab->getActor() : nullptr;
        if (actor == nullptr || !actor->getAABB().contains(position))
            continue;
        setMode(t.collectible);
        updateMenuDirectionComponents();
        SwitchNavigation(false);
        wikiNavSocialCollectible(t.collectible);
    }
}

void LKF_WikiNavigation::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller;
    (void)value;
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki == nullptr || !wiki->isOpen() || (m_historicCount == 0 && m_collectibleCount == 0))
        return;
    if (action.getId() != ActionSwitchA && action.getId() != ActionSwitchB)
        return;
    wikiNavPlaySound(4);
    setMode(m_historicShown);
    updateMenuDirectionComponents();
    SwitchNavigation(false);
}

void LKF_WikiNavigation::setThumbnailsVisible(bool visible)
{
    ClearSelection();
    ThumbnailList& shown = shownThumbnails();
    const u32 count = shownCount();
    for (u32 i = 0; i < shown.size(); ++i)
    {
        stNavigationThumbnail& t = shown[i];
        if (t.m_thumbnailActor.getActor() == nullptr)
            continue;
        const bool on = visible && i < count;
        LKF_MenuScreen::enableActor(t.m_thumbnailActor, on);
        if (!on)
        {
            t.m_selected = false;
            t.m_showNew = false;
        }
    }
}

void LKF_WikiNavigation::setThumbnailHistoricStatusInit(const WikiItem& item)
{
    const i32 k = getIndexThumbnailHistoricFromWikiIndex(item.getOasisId());
    if (static_cast<u32>(k) >= m_historicThumbnails.size())
        return;
    stNavigationThumbnail& t = m_historicThumbnails[k];
    wikiNavCopyItem(t.m_item, item);
    if (item.m_status >= WikiItem::Locked)
        setPicture(t, true, false);
    if (item.m_status == WikiItem::Read)
        t.m_showNew = false;
    else if (m_historicShown)
        t.m_showNew = true;
    t.m_selected = false;
}

void LKF_WikiNavigation::setThumbnailCollectibleStatusInit(const WikiItem& item)
{
    const i32 k = getIndexThumbnailCollectibleFromWikiIndex(item.getOasisId());
    if (static_cast<u32>(k) >= m_collectibleThumbnails.size())
        return;
    stNavigationThumbnail& t = m_collectibleThumbnails[k];
    if (t.m_thumbnailActor.getActor() != nullptr)
    {
        wikiNavCopyItem(t.m_item, item);
        if (item.m_status >= WikiItem::Locked)
            setPicture(t, false, item.m_status == WikiItem::Locked);
    }
    t.m_showNew = t.m_item.m_status != WikiItem::Read;
    t.m_selected = false;
}

void LKF_WikiNavigation::initThumbnailsHistoricStatusFromSave(const ItemList& saved)
{
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki == nullptr)
        return;
    for (u32 i = 0; i < m_historicCount && i < m_historicThumbnails.size(); ++i)
        if (const WikiItem* entry = wiki->getItem(m_historicThumbnails[i].m_item.getOasisId()))
            setThumbnailHistoricStatusInit(*entry);
    for (const WikiItem& record : saved)
    {
        WikiItem* entry = wiki->getItem(record.getOasisId());
        if (entry == nullptr)
            continue;
        if (entry->m_status == WikiItem::Locked)
            entry->m_status = WikiItem::New;
        setThumbnailHistoricStatusInit(*entry);
    }
    for (stNavigationThumbnail& t : m_historicThumbnails)
    {
        if (TextureGraphicComponent* texture = LKF_MenuScreen::componentOf<TextureGraphicComponent>(t.m_thumbnailActor);
            texture != nullptr && t.m_item.m_status >= WikiItem::Locked)
            texture->setTextureFile(m_historicAtlasPath);
        if (t.m_item.m_status != WikiItem::New)
            t.m_showNew = false;
        t.m_selected = false;
    }
}

void LKF_WikiNavigation::initThumbnailsCollectibleStatusFromSave(const ItemList& saved)
{
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki == nullptr)
        return;
    for (u32 i = 0; i < m_collectibleCount && i < m_collectibleThumbnails.size(); ++i)
        if (const WikiItem* entry = wiki->getItem(m_collectibleThumbnails[i].m_item.getOasisId()))
            setThumbnailCollectibleStatusInit(*entry);
    for (const WikiItem& record : saved)
        if (const WikiItem* entry = wiki->getItem(record.getOasisId()))
            setThumbnailCollectibleStatusInit(*entry);
}

void LKF_WikiNavigation::setThumbnailHistoricStatus(WikiItem::eStatusWikiItem status, u32 id)
{
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    const WikiItem* entry = wiki != nullptr ? wiki->getItem(id) : nullptr;
    if (entry == nullptr)
        return;
    const i32 k = getIndexThumbnailHistoricFromWikiIndex(id);
    if (k == -1 || static_cast<u32>(k) >= m_historicThumbnails.size())
        return;
    stNavigationThumbnail& t = m_historicThumbnails[k];
    if (t.m_thumbnailActor.getActor() != nullptr)
    {
        wikiNavCopyItem(t.m_item, *entry);
        if (LKF_MenuScreen::componentOf<TextureGraphicComponent>(t.m_thumbnailActor) != nullptr)
        {
            if (status == WikiItem::Read)
                scheduleRead(&t, true);
            else if (status == WikiItem::New && t.m_item.m_status == WikiItem::New)
                scheduleRead(&t, true);
            else if (status == WikiItem::New && t.m_item.m_status == WikiItem::Locked)
            {
                t.m_item.m_status = WikiItem::New;
                wiki->SaveWikiItem(t.m_item);
                setPicture(t, true, false);
            }
            else if (status == WikiItem::Locked)
            {
                t.m_item.m_status = WikiItem::Locked;
                wiki->SaveWikiItem(t.m_item);
                setPicture(t, true, false);
            }
        }
    }
    t.m_showNew = t.m_item.m_status != WikiItem::Read;
    t.m_selected = false;
}

void LKF_WikiNavigation::setThumbnailCollectibleStatus(WikiItem::eStatusWikiItem status, u32 id)
{
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    WikiItem* entry = wiki != nullptr ? wiki->getItem(id) : nullptr;
    if (entry == nullptr)
        return;
    const i32 k = getIndexThumbnailCollectibleFromWikiIndex(id);
    if (static_cast<u32>(k) >= m_collectibleThumbnails.size())
        return;
    stNavigationThumbnail& t = m_collectibleThumbnails[k];
    if (t.m_thumbnailActor.getActor() != nullptr)
    {
        wikiNavCopyItem(t.m_item, *entry);
        if (LKF_MenuScreen::componentOf<TextureGraphicComponent>(t.m_thumbnailActor) != nullptr)
        {
            if (status == WikiItem::Locked || status == WikiItem::Read)
                scheduleRead(&t, false);
            else if (status == WikiItem::New)
            {
                t.m_item.m_status = WikiItem::New;
                wiki->SaveCollectibleWikiItem(t.m_item);
                setPicture(t, false, false);
            }
        }
        entry->m_status = t.m_item.m_status;
    }
    if (t.m_item.m_status != WikiItem::New)
        t.m_showNew = false;
    t.m_selected = false;
}

void LKF_WikiNavigation::ClearThumbnailHistoric()
{
    wikiNavClearThumbnails(m_historicThumbnails, WikiItem::New, m_historicAtlasPath);
}

void LKF_WikiNavigation::ClearThumbnailCollectible()
{
    wikiNavClearThumbnails(m_collectibleThumbnails, WikiItem::Locked, m_collectibleAtlasPath);
}

void LKF_WikiNavigation::ResetWikiNavigation()
{
    ClearSelection();
    ClearThumbnailHistoric();
    ClearThumbnailCollectible();
    setMode(false);
    updateMenuDirectionComponents();
    m_current = 0;
    SwitchNavigation(true);
}

void LKF_WikiNavigation::ClearAtNewGame()
{
    for (stNavigationThumbnail& t : m_collectibleThumbnails)
    {
        t.m_selected = false;
        t.m_showNew = false;
        t.m_item.m_status = WikiItem::Locked;
    }
    for (stNavigationThumbnail& t : m_historicThumbnails)
    {
        t.m_selected = false;
        t.m_showNew = false;
        t.m_item.m_status = WikiItem::New;
    }
}
} // namespace ZOR
