#include "LKF/Clue/LKF_ClueManager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_PauseMenuAccess.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <cstdio>

namespace ZOR
{
namespace
{
const LKF_GameManagerConfig_Template* clueConfig()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    return game != nullptr ? game->getGameConfig() : nullptr;
}

Vec2d clueScreenPixels()
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    return gfx != nullptr ? Vec2d(static_cast<f32>(gfx->getScreenWidth()), static_cast<f32>(gfx->getScreenHeight()))
                          : Vec2d(0.0f, 0.0f);
}

bool clueVeteran()
{
    return LKF_GameManager::getInstance() != nullptr && LKF_GameManager::GetOptionVeteran();
}

// The actor when it exists and is not waiting for its deletion.
Actor* clueLiveActor(const ActorRef& ref)
{
    Actor* actor = ref.getActor();
    return actor != nullptr && !actor->hasStatus(Pickable::Status_DestructionRequested) ? actor : nullptr;
}

Actor* clueSpawnInto(World* world, const Path& path, const Vec3d& pos, const char* name)
{
    WorldManager* worlds = WorldManager::getptr();
    Scene* scene = world != nullptr ? world->getRootScene() : nullptr;
    if (worlds == nullptr || scene == nullptr || path.isEmpty())
        return nullptr;
    SpawnActorInfo info;
    info.path = path;
    info.scene = scene->getRef();
    info.position = pos;
    if (name != nullptr)
        info.setFriendlyName(String8(name));
    return worlds->spawnActor(info);
}

LKF_Tavish* clueTavishOf(const Actor* player)
{
    return player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
}
} // namespace

LKF_ClueManager* LKF_ClueManager::s_instance = nullptr;

void LKF_ClueManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_ClueManager();
}

LKF_ClueManager::LKF_ClueManager()
{
    registerEvents(true);
}

LKF_ClueManager::~LKF_ClueManager()
{
    registerEvents(false);
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_ClueManager::registerEvents(bool listen)
{
    EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
    if (events == nullptr || listen == m_listening)
        return;
    events->setListening({LKF_EventClue::GetClassCRCStatic(), LKF_EventClueTouch::GetClassCRCStatic(),
                          EventTeleportToCheckpoint::GetClassCRCStatic()},
                         this, listen);
    m_listening = listen;
}

World* LKF_ClueManager::getWorld() const
{
    return m_world.isValid() ? static_cast<World*>(m_world.getObject()) : nullptr;
}

void LKF_ClueManager::init()
{
    // Listening already is kept as is; this catches a manager made before
    // the event manager was up, which would otherwise never hear a zone.
    registerEvents(true);
    m_isAnimating = false;
    m_silent = false;
    m_pulseScaleLarge = Vec2d(1.02f, 1.02f);
    m_pulseScaleSmall = Vec2d(1.0f, 1.0f);
    const LKF_GameManagerConfig_Template* cfg = clueConfig();
    m_slideDuration = cfg != nullptr ? cfg->m_hudIconSetting : 0.0f;

    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return;
    LoadWorldInfo info;
    info.path = Path("ClueIconWorld.isc");
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    World* world = worlds->createAndLoadWorld(info);
    m_world = world != nullptr ? world->getRef() : ObjectRef();
    if (world == nullptr || cfg == nullptr)
        return;
    const Vec2d size = clueScreenPixels();
    const Vec2d iconPos(size.x * cfg->m_clueIconOffsets[0].x, size.y * cfg->m_clueIconOffsets[0].y);
    const Vec2d textPos(size.x * cfg->m_clueIconOffsets[1].x, size.y * cfg->m_clueIconOffsets[1].y);
    if (Actor* icon = clueSpawnInto(world, cfg->m_clueIconPaths[0], Vec3d(iconPos, 1.0f), nullptr))
        m_iconActor = icon->getRef();
    if (Actor* text = clueSpawnInto(world, cfg->m_clueIconPaths[1], Vec3d(textPos, 1.0f), nullptr))
        m_iconTextActor = text->getRef();
    m_elementActors.clear();
    for (u32 i = 0; i < 3; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "%s%u", "clue_element@", i);
        Actor* element = clueSpawnInto(world, cfg->m_clueMenuPaths[0], Vec3d(textPos, 1.0f), name);
        m_elementActors.push_back(element != nullptr ? ActorRef(element->getRef()) : ActorRef());
    }
}

void LKF_ClueManager::reset()
{
    if (m_isOpen)
        close();
    saveCluesTimers();
}

void LKF_ClueManager::onUnloadRessources()
{
    if (m_isOpen)
        close();
    m_items.clear();
    const ActorRef owned[] = {m_iconActor, m_iconTextActor};
    for (const ActorRef& ref : owned)
        if (Actor* actor = ref.getActor())
            actor->requestDestruction();
    for (u32 i = 0; i < m_elementActors.size(); ++i)
        if (Actor* actor = m_elementActors[i].getActor())
            actor->requestDestruction();
    m_iconActor = ActorRef();
    m_iconTextActor = ActorRef();
    m_elementActors.clear();
    if (World* world = getWorld())
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->deleteWorld(world);
    m_world = ObjectRef();
    registerEvents(false);
}

void LKF_ClueManager::onEvent(Event* event)
{
    if (event == nullptr || clueVeteran())
        return;
    if (event->IsClassCRC(LKF_EventClueTouch::GetClassCRCStatic()))
    {
        const auto* touch = static_cast<const LKF_EventClueTouch*>(event);
        m_silent = touch->getCloseNow();
        if (m_silent)
        {
            m_isOpen = false;
            FinaliseClose();
        }
        else if (m_isOpen)
            close();
        else if (m_canActivate || touch->getForceOpen())
            open();
    }
    else if (event->IsClassCRC(LKF_EventClue::GetClassCRCStatic()))
    {
        const auto* clue = static_cast<const LKF_EventClue*>(event);
        if (clue->getExitZone())
        {
            if (LKF_Tracking* tracking = LKF_Tracking::getptr())
                tracking->exitClueZone(clue->getCompleted() ? ClueZone_Completed : ClueZone_Left);
            saveCluesTimers();
        }
        else
            enterZone(event);
    }
    else if (event->IsClassCRC(EventTeleportToCheckpoint::GetClassCRCStatic()))
        saveCluesTimers();
}

void LKF_ClueManager::enterZone(const Event* event)
{
    const auto& batch = static_cast<const LKF_EventClue*>(event)->getBatch();
    saveCluesTimers();
    const u32 count = batch.items.size();
    u32 zoneId = 0xFFFFFFFFu;
    if (count > 0)
    {
        const String8 name = batch.items[0].actorPath.getBasenameWithoutExtension();
        zoneId = StringID::StrToCRC(name.cStr());
    }
    LKF_Tracking* tracking = LKF_Tracking::getptr();
    if (tracking != nullptr)
        tracking->enterClueZone(zoneId);
    const LKF_GameManagerConfig_Template* cfg = clueConfig();
    // A zone has three buttons: a fourth clue and later ones share the
    // third (and its delay 0).
    for (u32 i = 0; i < count; ++i)
    {
        ClueItem item;
        item.m_delay = cfg != nullptr ? cfg->getClueTimeFrom(batch.timingIndex, i) : 0.0f;
        if (count == 1)
            item.m_buttonId = StringID(ButtonSecond);
        else if (count == 2)
            item.m_buttonId = StringID(i == 0 ? ButtonFirst : ButtonSecond);
        else
            item.m_buttonId = StringID(i == 0 ? ButtonFirst : (i == 1 ? ButtonSecond : ButtonThird));
        item.m_textId = batch.items[i].textId;
        item.m_actorPath = batch.items[i].actorPath;
        for (u32 l = 0; l < m_lights.size(); ++l)
        {
            const ClueItemLight& light = m_lights[l];
            if (light.m_textId == item.m_textId && light.m_actorPath == item.m_actorPath)
            {
                item.m_timer = light.m_timer;
                item.m_used = light.m_used;
                break;
            }
        }
        if (tracking != nullptr)
        {
            if (item.m_timer > item.m_delay)
                tracking->clueAvalaible();
            if (item.m_used)
                tracking->clueUsed();
        }
        m_items.push_back(item);
    }
    if (count > 0 && tracking != nullptr)
        tracking->restoreClueZoneTimer(m_items[0].m_timer);
}

void LKF_ClueManager::saveCluesTimers()
{
    for (u32 i = 0; i < m_items.size(); ++i)
    {
        const ClueItem& item = m_items[i];
        bool found = false;
        for (u32 l = 0; l < m_lights.size() && !found; ++l)
        {
            ClueItemLight& light = m_lights[l];
            if (light.m_textId == item.m_textId && light.m_actorPath == item.m_actorPath)
            {
                light.m_timer = item.m_timer;
                light.m_used = item.m_used;
                found = true;
            }
        }
        if (!found)
        {
            ClueItemLight light;
            light.m_timer = item.m_timer;
            light.m_textId = item.m_textId;
            light.m_actorPath = item.m_actorPath;
            light.m_used = item.m_used;
            m_lights.push_back(light);
        }
    }
    m_items.clear();
}

bool LKF_ClueManager::canBeActivated() const
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
    LKF_Tavish* tavish = clueTavishOf(player);
    return tavish == nullptr || tavish->isOkToOpenClue();
}

bool LKF_ClueManager::canBeOpenInGame() const
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (m_isOpen || game == nullptr)
        return false;
    if (LKF_WikiManager::s_instance != nullptr && LKF_WikiManager::s_instance->isOpen())
        return false;
    if (LKF_CharDiaManager::s_instance != nullptr && LKF_CharDiaManager::s_instance->isOpen())
        return false;
    if (game->isLoadingScreenActive() || game->isInPauseMode())
        return false;
    const Actor* player = game->getMainActivePlayer().getActor();
    if (player == nullptr)
        return true;
    if (!game->canPause())
        return false;
    LKF_Tavish* tavish = clueTavishOf(player);
    return tavish != nullptr && tavish->isOkToOpenClue();
}

bool LKF_ClueManager::canBeOpenInPause() const
{
    return pauseMenuAllowed(&LKF_Tavish::isOkToOpenClue);
}

bool LKF_ClueManager::getIconBounds(Vec2d& cornerA, Vec2d& cornerB) const
{
    cornerA = Vec2d(0.0f, 0.0f);
    cornerB = Vec2d(0.0f, 0.0f);
    const Actor* icon = m_iconActor.getActor();
    const World* world = getWorld();
    if (icon == nullptr || world == nullptr || !world->isActive())
        return false;
    const AABB& box = icon->getAABB();
    cornerA = Vec2d(box.getMin().x, box.getMax().y);
    cornerB = Vec2d(box.getMax().x, box.getMin().y);
    return true;
}

bool LKF_ClueManager::updateActivateClueWorld(f32 dt)
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const bool paused = game != nullptr && game->isInPauseMode();
    const bool hasPlayer = game != nullptr && game->getMainActivePlayer().getActor() != nullptr;
    if (paused || !hasPlayer || (game != nullptr && game->isCinePlaying()))
        m_canActivate = false;
    else
        m_canActivate = canBeActivated();

    u32 usedCount = 0;
    u32 newCount = 0;
    for (u32 i = 0; i < m_items.size(); ++i)
    {
        usedCount += m_items[i].m_used ? 1u : 0u;
        newCount += m_items[i].m_isNew ? 1u : 0u;
    }
    const LKF_GameManagerConfig_Template* cfg = clueConfig();
    const f32 showTime = cfg != nullptr ? cfg->m_iconShowTime : 0.0f;
    bool attention = false;
    for (u32 i = 0; i < m_items.size(); ++i)
    {
        ClueItem& item = m_items[i];
        const bool clockRuns = (i == 0 || m_items[i - 1].m_used) && (!paused || m_isOpen);
        if (item.m_timer <= item.m_delay)
        {
            // Counted once, in the frame its clock passes the delay: a
            // stopped clock (clue before not revealed, game paused) would
            // otherwise count it again every frame.
            if (clockRuns && item.m_timer + dt > item.m_delay)
                if (LKF_Tracking* tracking = LKF_Tracking::getptr())
                    tracking->clueAvalaible();
        }
        else if (usedCount == m_items.size())
            item.m_isNew = false;
        else
        {
            if (item.m_isNew)
                attention = true;
            if (item.m_isNew && newCount != 1)
            {
                if (m_iconAlpha > 0.0f || m_iconTimer < showTime)
                    attention = true;
                else
                {
                    attention = false;
                    item.m_isNew = false;
                }
            }
        }
        if (clockRuns)
            item.m_timer += dt;
    }
    if (attention && m_canActivate)
    {
        const Actor* icon = m_iconActor.getActor();
        if (icon != nullptr && AIUtils::isOverlapedByView(icon->getAABB()))
            return m_isOpen;
        return true;
    }
    return m_isOpen;
}

void LKF_ClueManager::updateIconAlpha(f32 dt, bool active)
{
    const LKF_GameManagerConfig_Template* cfg = clueConfig();
    const f32 show = cfg != nullptr ? cfg->m_iconShowTime : 0.0f;
    const f32 rest = cfg != nullptr ? cfg->m_iconHideTime : 0.0f;
    const f32 fade = cfg != nullptr ? cfg->m_iconFadeTime : 0.0f;
    if (!active)
    {
        m_iconTimer = 0.0f;
        m_iconAlpha = 0.0f;
        return;
    }
    if (m_isOpen)
    {
        m_iconAlpha = 0.0f;
        m_iconTimer = show;
        return;
    }
    if (m_iconTimer < show)
    {
        m_iconAlpha = fade > 0.0f ? m_iconAlpha + dt / fade : 1.0f;
        if (m_iconAlpha >= 1.0f)
        {
            m_iconAlpha = 1.0f;
            m_iconTimer += dt;
        }
        return;
    }
    m_iconAlpha = fade > 0.0f ? m_iconAlpha - dt / fade : 0.0f;
    if (m_iconAlpha <= 0.0f)
    {
        m_iconAlpha = 0.0f;
        m_iconTimer += dt;
        if (m_iconTimer >= show + rest)
            m_iconTimer = 0.0f;
    }
}

void LKF_ClueManager::updateIcon(f32 dt)
{
    (void)dt;
    const LKF_GameManagerConfig_Template* cfg = clueConfig();
    const Vec2d size = clueScreenPixels();
    if (Actor* icon = clueLiveActor(m_iconActor))
    {
        if (cfg != nullptr)
            icon->set2DPos(Vec2d(size.x * cfg->m_clueIconOffsets[0].x, size.y * cfg->m_clueIconOffsets[0].y));
        if (AnimLightComponent* anim = icon->GetComponent<AnimLightComponent>())
        {
            anim->setAlpha(m_iconAlpha);
            // Asked again each frame until the icon plays it.
            const StringID wanted(m_isOpen ? IconAnimOpen : IconAnimClosed);
            if (anim->getNumAnimsPlaying() > 0 && anim->getAnimsPlayingName(0) != wanted)
                anim->setAnim(wanted, 0xFFFFFFFFu, false, 0);
        }
    }
    if (Actor* text = clueLiveActor(m_iconTextActor))
    {
        if (cfg != nullptr)
            text->set2DPos(Vec2d(size.x * cfg->m_clueIconOffsets[1].x, size.y * cfg->m_clueIconOffsets[1].y));
        if (UITextBox* box = text->GetComponent<UITextBox>())
            box->setAlpha(m_iconAlpha);
    }
}

void LKF_ClueManager::Update(f32 dt)
{
    if (m_gameplayMessage.isValid())
    {
        TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
        const TRCMessage_Base* message = messages != nullptr ? messages->getMessage(m_gameplayMessage) : nullptr;
        if (message != nullptr && message->m_result == TRCMessage_Base::Result_None)
            return;
        removeMessage();
    }
    updateBottonboxWithElement(dt);
    for (u32 i = 0; i < m_elementActors.size(); ++i)
    {
        Actor* element = m_elementActors[i].getActor();
        if (element != nullptr && element->hasStatus(Pickable::Status_Loaded))
            if (TextureGraphicComponent* texture = element->GetComponent<TextureGraphicComponent>())
                texture->setAlpha(0.0f);
    }
    if (clueVeteran())
        return;
    if (World* world = getWorld())
    {
        if (m_isAnimating)
            updateAnimation(dt);
        const bool active = updateActivateClueWorld(dt);
        updateIconAlpha(dt, active);
        if (active)
            updateIcon(dt);
        if (UIMenuBasic* menu = currentMenu())
            updateButtons(menu, dt);
        if (!m_menuPosCaptured)
            capturePositions();
        world->setActive(active);
    }
    updateSpeechCommands();
}
} // namespace ZOR
