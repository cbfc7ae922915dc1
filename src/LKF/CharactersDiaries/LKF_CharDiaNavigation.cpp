#include "LKF/CharactersDiaries/LKF_CharDiaNavigation.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"

#include <cmath>
#include <cstdio>

namespace ZOR
{
namespace
{
// The row length of the page-text table.
constexpr u32 PagesPerCharacter = 14;

void playDiarySound(u32 kind)
{
    // The diary's sounds go through the manager's menu sound player.
    if (LKF_CharDiaManager::s_instance != nullptr)
        LKF_CharDiaManager::s_instance->playSound(kind);
}
} // namespace

void LKF_CharDiaNavigation_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("unusedOffset", m_unusedOffset);
}

void LKF_CharDiaNavigation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("thumbnailActorPath", m_thumbnailActorPath);
    serializer->Serialize("newMarkActorPath", m_newMarkActorPath);
    serializer->Serialize("extraActorPathA", m_extraActorPathA);
    serializer->Serialize("extraActorPathB", m_extraActorPathB);
    serializer->Serialize("newMarkOffset", m_newMarkOffset);
    serializer->Serialize("newMarkScaleFrom", m_newMarkScaleFrom);
    serializer->Serialize("newMarkPulseTime", m_newMarkPulseTime);
    serializer->Serialize("newMarkScaleTo", m_newMarkScaleTo);
    for (u32 i = 0; i < ThumbnailTextureCount; ++i)
        serializer->Serialize("thumbnailTextures", m_thumbnailTextures[i]);
    serializer->Serialize("thumbnailSpacing", m_thumbnailSpacing);
    serializer->Serialize("thumbnailSpacingWide", m_thumbnailSpacingWide);
}

LKF_CharDiaNavigation::~LKF_CharDiaNavigation()
{
    stopListening();
}

void LKF_CharDiaNavigation::stopListening()
{
    LKF_MenuScreen::stopListening(this, m_touchRegistered, this, m_inputRegistered);
}

void LKF_CharDiaNavigation::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    SpawnElementsNavigation();
}

void LKF_CharDiaNavigation::SpawnElementsNavigation()
{
    m_thumbnailCount = CharacterCount;
    m_spawnRequested = true;
    m_spawned = false;
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    for (u32 i = 0; i < CharacterCount; ++i)
    {
        stCharDiaNavigationThumbnail thumbnail;
        thumbnail.m_thumbnailActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_thumbnailActorPath, "chardia_Thumbnail@", i));
        thumbnail.m_newMarkActor =
            LKF_MenuScreen::refOf(LKF_MenuScreen::spawnNumbered(scene, m_newMarkActorPath, "chardia_new@", i));
        thumbnail.m_character = i;
        m_thumbnails.push_back(thumbnail);
    }
}

void LKF_CharDiaNavigation::addThumbnail(const ActorRef& thumbnail, const ActorRef& newMark)
{
    stCharDiaNavigationThumbnail record;
    record.m_thumbnailActor = thumbnail;
    record.m_newMarkActor = newMark;
    const Actor* actor = thumbnail.getActor();
    record.m_texture = actor != nullptr ? actor->GetComponent<TextureGraphicComponent>() : nullptr;
    record.m_character = m_thumbnails.size();
    m_thumbnails.push_back(record);
}

bool LKF_CharDiaNavigation::CheckThumbnailIsSpawned()
{
    for (u32 i = 0; i < m_thumbnails.size(); ++i)
    {
        stCharDiaNavigationThumbnail& thumbnail = m_thumbnails[i];
        Actor* actor = thumbnail.m_thumbnailActor.getActor();
        Actor* mark = thumbnail.m_newMarkActor.getActor();
        if (!LKF_MenuScreen::isLoaded(actor) || !LKF_MenuScreen::isLoaded(mark))
            return false;
        actor->setEnabled(false);
        thumbnail.m_texture = actor->GetComponent<TextureGraphicComponent>();
        if (thumbnail.m_texture != nullptr && i < ThumbnailTextureCount)
            thumbnail.m_texture->setTextureFile(m_thumbnailTextures[i]);
        mark->setEnabled(false);
    }
    m_spawned = true;
    setDepthInThumbnail(m_actor != nullptr ? m_actor->getDepth() : 0.0f);
    return true;
}

void LKF_CharDiaNavigation::setDepthInThumbnail(f32 depth)
{
    for (u32 i = 0; i < m_thumbnails.size(); ++i)
    {
        if (Actor* actor = m_thumbnails[i].m_thumbnailActor.getActor())
            actor->setDepth(actor->getDepth() + 2.0f * depth);
        if (Actor* mark = m_thumbnails[i].m_newMarkActor.getActor())
            mark->setDepth(mark->getDepth() + depth);
    }
}

void LKF_CharDiaNavigation::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_pulseTime = 0.0f;
    m_pulseGrowing = true;
    m_swipeTime = 0.0f;
    m_swipeDelta = Vec2d(0.0f, 0.0f);
    LKF_MenuScreen::listenToTouches(this, m_actor, m_touchRegistered);
    if (m_selected >= 0 && static_cast<u32>(m_selected) < m_thumbnails.size())
    {
        m_thumbnails[m_selected].m_showNew = false;
        m_thumbnails[m_selected].m_selected = true;
    }
    LKF_MenuScreen::listenToActions(this, m_inputRegistered);
}

void LKF_CharDiaNavigation::onBecomeInactive()
{
    m_pulseTime = 0.0f;
    m_pulseGrowing = true;
    stopListening();
    ActorComponent::onBecomeInactive();
}

void LKF_CharDiaNavigation::UpdatePosition()
{
    if (m_actor == nullptr)
        return;
    const GFXAdapter* gfx = GFXAdapter::getptr();
    const f32 width = gfx != nullptr ? static_cast<f32>(gfx->getScreenWidth()) : 0.0f;
    const f32 height = gfx != nullptr ? static_cast<f32>(gfx->getScreenHeight()) : 0.0f;
    const Vec2d scale(width / 1920.0f, height / 1080.0f);
    const Vec2d origin = m_actor->get2DPos();
    if (std::isnan(origin.x) || std::isnan(origin.y))
        return;
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const Vec2d gap = game != nullptr && game->is_16_9_Version() ? m_thumbnailSpacingWide : m_thumbnailSpacing;
    for (u32 j = 0; j < m_thumbnails.size(); ++j)
    {
        Actor* actor = m_thumbnails[j].m_thumbnailActor.getActor();
        Actor* mark = m_thumbnails[j].m_newMarkActor.getActor();
        if (actor == nullptr || mark == nullptr)
            continue;
        const TextureGraphicComponent* texture = m_thumbnails[j].m_texture;
        const Vec2d size = texture != nullptr ? texture->getSize() : Vec2d(0.0f, 0.0f);
        const f32 k = static_cast<f32>(j);
        const Vec2d pos = origin + Vec2d(k * (size.x + gap.x) * scale.x, k * (size.y + gap.y) * scale.y);
        actor->set2DPos(pos);
        mark->set2DPos(pos + Vec2d(m_newMarkOffset.x * scale.x, m_newMarkOffset.y * scale.y));
    }
}

void LKF_CharDiaNavigation::updateScaleForNewItem(f32 dt)
{
    const Vec2d scale =
        LKF_MenuScreen::pulseScale(m_newMarkScaleFrom, m_newMarkScaleTo, m_pulseTime, m_newMarkPulseTime);
    for (u32 i = 0; i < m_thumbnails.size(); ++i)
        LKF_MenuScreen::scaleShownMark(m_thumbnails[i].m_newMarkActor.getActor(), scale);
    LKF_MenuScreen::advancePulse(m_pulseTime, m_pulseGrowing, m_newMarkPulseTime, dt);
}

void LKF_CharDiaNavigation::updateThumbnailsActors()
{
    for (u32 i = 0; i < m_thumbnails.size(); ++i)
    {
        stCharDiaNavigationThumbnail& thumbnail = m_thumbnails[i];
        if (Actor* actor = thumbnail.m_thumbnailActor.getActor())
            actor->setEnabled(true);
        if (thumbnail.m_texture != nullptr)
        {
            GFXPrimitiveParam param = thumbnail.m_texture->getGFXPrimitiveParam();
            param.m_colorFactor.m_a = thumbnail.m_selected ? 1.0f : 0.6f;
            thumbnail.m_texture->setGFXPrimitiveParam(param);
        }
        if (Actor* mark = thumbnail.m_newMarkActor.getActor())
            mark->setEnabled(thumbnail.m_showNew);
    }
}

void LKF_CharDiaNavigation::Update(f32 dt)
{
    m_swipeTime += dt;
    if (m_spawnRequested && !m_spawned)
    {
        CheckThumbnailIsSpawned();
        return;
    }
    UpdatePosition();
    updateScaleForNewItem(dt);
    updateThumbnailsActors();
    if (m_refreshRequested)
    {
        const LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
        const u32 last = diary != nullptr ? diary->getLastIndexPageRead(characterOf(m_selected), true) : 30u;
        m_currentPage = static_cast<i32>(last) - 1;
        SelectionAndDisplay();
    }
}

void LKF_CharDiaNavigation::clearSelection()
{
    for (u32 i = 0; i < m_thumbnails.size(); ++i)
    {
        m_thumbnails[i].m_selected = false;
        m_thumbnails[i].m_showNew = false;
    }
}

u32 LKF_CharDiaNavigation::characterOf(i32 thumbnail) const
{
    if (thumbnail >= 0 && static_cast<u32>(thumbnail) < m_thumbnails.size())
        return m_thumbnails[thumbnail].m_character;
    return static_cast<u32>(thumbnail);
}

void LKF_CharDiaNavigation::SelectionFirstElement()
{
    clearSelection();
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const i32 character = game != nullptr ? game->getCurrentMainCharacter() : -1;
    switch (character)
    {
    case 4:
        m_selected = 1;
        break;
    case 5:
        m_selected = 2;
        break;
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        m_selected = 3;
        break;
    default:
        m_selected = 0;
        break;
    }
    const LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
    m_currentPage =
        static_cast<i32>(diary != nullptr ? diary->getLastIndexPageRead(characterOf(m_selected), true) : 30u) - 1;
    m_refreshRequested = true;
}

void LKF_CharDiaNavigation::BuildArrayIndexJumpbyCharacters(PageList (&skips)[CharacterCount])
{
    const LKF_GameManagerConfig_Template* cfg = LKF_MenuScreen::gameConfig();
    if (cfg == nullptr)
        return;
    for (u32 j = 0; j < cfg->m_charDiaJumps.size(); ++j)
    {
        const ChardiaJumpCharConfig& jump = cfg->m_charDiaJumps[j];
        if (jump.m_character >= CharacterCount)
            continue;
        for (u32 k = 0; k < ChardiaJumpCharConfig::JumpCount; ++k)
            if (jump.m_pageJumps[k] >= 0)
                skips[jump.m_character].push_back(static_cast<u32>(jump.m_pageJumps[k]));
    }
}

void LKF_CharDiaNavigation::getGoodListIndexCharacter(u32 limit, const PageList& skips, PageList& available,
                                                      const char* owner)
{
    available.clear();
    const u32 last = boundDataCount(limit, MaxDiaryPageLimit, owner, "diaryValues");
    // Counted in 64 bits: the last page is included whatever its value.
    for (u64 page = 0; page <= last; ++page)
    {
        bool skipped = false;
        for (u32 s = 0; s < skips.size() && !skipped; ++s)
            skipped = skips[s] == page;
        if (!skipped)
            available.push_back(static_cast<u32>(page));
    }
}

void LKF_CharDiaNavigation::SelectionAndDisplay()
{
    m_refreshRequested = false;
    if (m_selected < 0)
        return;
    if (static_cast<u32>(m_selected) < m_thumbnails.size())
    {
        m_thumbnails[m_selected].m_showNew = false;
        m_thumbnails[m_selected].m_selected = true;
    }
    LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* cfg = LKF_MenuScreen::gameConfig();
    if (game == nullptr || cfg == nullptr)
        return;

    PageList skips[CharacterCount];
    BuildArrayIndexJumpbyCharacters(skips);
    const Path map = game->getMenuState() == LKF_GameManager::MenuState_MapOpen
                         ? game->getLastMapUnlockedByEpisode(game->getCurrentEpisode())
                         : game->getCurrentMapPath();
    const CharDiaMapConfig* limits = nullptr;
    for (u32 i = 0; i < cfg->m_charDiaMaps.size() && limits == nullptr; ++i)
        if (cfg->m_charDiaMaps[i].m_path == map)
            limits = &cfg->m_charDiaMaps[i];
    if (limits == nullptr)
    {
        if (diary != nullptr)
            diary->setHideText();
        return;
    }
    PageList available[CharacterCount];
    for (u32 c = 0; c < CharacterCount; ++c)
        getGoodListIndexCharacter(limits->m_diaryValues[c], skips[c], available[c],
                                  m_actor != nullptr ? m_actor->getUserFriendly().cStr() : "");

    const u32 character = characterOf(m_selected);
    const u32 n = character < CharacterCount ? available[character].size() : 0u;
    m_pageCount = n;
    if (n == 0)
    {
        // Nothing to show for this character at this map: the page is hidden
        // rather than read before the list.
        m_currentPage = 0;
        m_lastDisplayed = m_selected;
        if (diary != nullptr)
            diary->setHideText();
    }
    else
    {
        if (m_currentPage < 0 || static_cast<u32>(m_currentPage) >= n || m_selected != m_lastDisplayed)
        {
            m_currentPage = static_cast<i32>((n < 30u ? n : 30u) - 1u);
            m_lastDisplayed = m_selected;
        }
        const u32 page = available[character][m_currentPage];
        const u32 entry = character * PagesPerCharacter + page;
        if (page >= PagesPerCharacter || entry >= cfg->m_charDiaPageIds.size())
        {
            // A limit past the character's row of page texts: no text to show.
            if (diary != nullptr)
                diary->setHideText();
        }
        else
        {
            m_shownTextId = cfg->m_charDiaPageIds[entry];
            Path picture;
            if (static_cast<u32>(m_selected) < m_thumbnails.size() && m_thumbnails[m_selected].m_texture != nullptr)
                m_thumbnails[m_selected].m_texture->getTextureFile(picture);
            if (diary != nullptr)
                diary->setInfo(m_shownTextId, character, picture, m_currentPage + 1, static_cast<i32>(m_pageCount));
        }
    }
    bool anyNew = false;
    for (u32 j = 0; j < m_thumbnails.size(); ++j)
    {
        const u32 c = m_thumbnails[j].m_character;
        const u32 count = c < CharacterCount ? available[c].size() : 0u;
        const u32 read = diary != nullptr ? diary->getCountReadForCharacter(c) : 0u;
        m_thumbnails[j].m_showNew = read == 0 || read < count;
        anyNew = anyNew || m_thumbnails[j].m_showNew;
    }
    if (diary != nullptr && !m_thumbnails.empty())
        diary->setHasUnreadPages(anyNew);
}

void LKF_CharDiaNavigation::SwitchPage(bool next)
{
    const i32 before = m_currentPage;
    const i32 count = static_cast<i32>(m_pageCount);
    if (next)
        m_currentPage = m_currentPage + 1 >= count ? 0 : m_currentPage + 1;
    else
        m_currentPage = m_currentPage <= 0 ? count - 1 : m_currentPage - 1;
    if (m_currentPage < 0)
        m_currentPage = 0;
    playDiarySound(m_currentPage == before ? 5u : 4u);
    SelectionAndDisplay();
}

void LKF_CharDiaNavigation::validateActorWithIndex(i32 index)
{
    clearSelection();
    m_selected = index;
    SelectionAndDisplay();
}

void LKF_CharDiaNavigation::onClicked(const Vec2d& pos)
{
    for (u32 i = 0; i < m_thumbnails.size(); ++i)
    {
        const Actor* actor = m_thumbnails[i].m_thumbnailActor.getActor();
        if (actor == nullptr)
            continue;
        const Vec2d center = actor->get2DPos();
        const Vec2d half = actor->getScale() * 0.5f;
        if (pos.x >= center.x - half.x && pos.x <= center.x + half.x && pos.y >= center.y - half.y &&
            pos.y <= center.y + half.y)
            validateActorWithIndex(static_cast<i32>(i));
    }
}

void LKF_CharDiaNavigation::updateMenuStackedChildObjectsList()
{
    // The thumbnails join the stacked menus' children the navigation reaches.
    UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
    if (menus == nullptr)
        return;
    for (const stCharDiaNavigationThumbnail& thumbnail : m_thumbnails)
        menus->addStackedChildObject(thumbnail.m_thumbnailActor);
}

void LKF_CharDiaNavigation::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller;
    (void)value;
    const LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
    if (m_actor == nullptr || !m_actor->isEnabled() || diary == nullptr || !diary->isOpen() || !diary->isMenuSettled())
        return;
    if (action.getId() == ActionPrevious)
        SwitchPage(false);
    else if (action.getId() == ActionNext)
        SwitchPage(true);
}

void LKF_CharDiaNavigation::Receive(const TouchDataList& touches)
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const u32 mainIndex = game != nullptr ? game->getMainIndexPlayer() : 0xFFFFFFFFu;
    for (u32 i = 0; i < touches.size(); ++i)
    {
        const TouchData& touch = touches[i];
        // Without a main player any surface counts, as for the game's pad
        // and keyboard filter (LKF_InputListener).
        if (mainIndex != 0xFFFFFFFFu && touch.controllerId != mainIndex)
            continue;
        if (touch.state == TouchData::State_Began)
        {
            m_swipeTime = 0.0f;
            m_swipeDelta = Vec2d(0.0f, 0.0f);
        }
        else if (touch.state == TouchData::State_Moved)
            m_swipeDelta = m_swipeDelta + (touch.screenPos - touch.screenPrevPos);
        else if (touch.state == TouchData::State_Ended)
        {
            onClicked(touch.screenPos);
            const f32 dx = m_swipeDelta.x;
            if (m_swipeTime > 0.0f && m_swipeTime <= 0.5f && std::fabs(dx) > 50.0f &&
                std::fabs(dx) / m_swipeTime > 100.0f)
                SwitchPage(dx <= 0.0f);
        }
    }
}
} // namespace ZOR
