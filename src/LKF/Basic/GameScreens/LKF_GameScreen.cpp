#include "LKF/Basic/GameScreens/LKF_GameScreen.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/log/Log.h"
#include "core/math/AABB3d.h"
#include "core/system/NameGenerator.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/BaseCameraComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Managers/CinematicManager.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
// The lowest actor flag: the camera actor is not ready yet.
constexpr u8 kScreenCameraNotReadyFlag = 0x01;
// Added to the spawn flags of the camera actor.
constexpr u8 kScreenCameraSpawnOption = 0x02;
using GameManagerServices::eventManager;
} // namespace

LKF_GSInitializationParameters* LKF_GSInitializationParameters::clone() const
{
    LKF_GSInitializationParameters* copy = new (s_objectMemoryCategory) LKF_GSInitializationParameters();
    if (copy != nullptr)
    {
        copy->m_mapPath = m_mapPath;
        copy->m_mapArgument = m_mapArgument;
    }
    return copy;
}

LKF_GSLoading_InitializationParameters* LKF_GSLoading_InitializationParameters::clone() const
{
    LKF_GSLoading_InitializationParameters* copy =
        new (s_objectMemoryCategory) LKF_GSLoading_InitializationParameters();
    if (copy != nullptr)
    {
        copy->m_mapPath = m_mapPath;
        copy->m_mapArgument = m_mapArgument;
        copy->m_nextMapPath = m_nextMapPath;
        copy->m_flag = m_flag;
    }
    return copy;
}

LKF_GameScreen::~LKF_GameScreen()
{
    deletePrefetchView();
    destroyWorld();
}

void LKF_GameScreen::activate()
{
    m_activateRequested = true;
    m_ready = false;
}

void LKF_GameScreen::startPrefetch()
{
    m_prefetchViewFinished = false;
}

// ---- prefetch

void LKF_GameScreen::deletePrefetchView()
{
    if (m_prefetchView == nullptr)
        return;
    View::deleteView(m_prefetchView);
    m_prefetchView = nullptr;
}

void LKF_GameScreen::createPrefetchView(const char* name, const AABB3d& box, f32 focale, f32 distance)
{
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    if (cameras == nullptr)
    {
        ZOR_LOG_WARNING("LKF_GameScreen: no camera manager 1: no prefetch view");
        return;
    }
    FrustumDesc frustum;
    CameraControllerManager::predictViewFrustum(frustum, box, cameras->getScreenRatio(), focale, distance);
    deletePrefetchView();
    m_prefetchView = View::createView(name, -1, false, 0xFFFFFFFFu, nullptr);
    if (m_prefetchView == nullptr)
    {
        ZOR_LOG_ERROR("LKF_GameScreen: the prefetch view %s could not be made", name);
        return;
    }
    m_prefetchView->setTargetFrustum(frustum);
    m_prefetchView->setActive(true);
}

void LKF_GameScreen::createPrefetchViewFromAABB3D(const AABB3d& box)
{
    createPrefetchView("Prefetch to origin", box, PrefetchFieldOfView, 0.0f);
}

void LKF_GameScreen::createPrefetchViewFromActor(const Actor* actor)
{
    if (actor == nullptr)
        return;
    AABB3d box;
    f32 focale = PrefetchFieldOfView;
    f32 distance = 0.0f;
    AIUtils::findPrefetchDataFromActor(actor, box, distance, focale);
    String8 name;
    name.setTextFormat("Prefetch to: %s", actor->getUserFriendly().cStr());
    createPrefetchView(name.cStr(), box, focale, distance);
}

// ---- readiness checks

bool LKF_GameScreen::checkPrefetchViewFinished()
{
    if (m_prefetchViewFinished)
        return true;
    WorldManager* worlds = WorldManager::getptr();
    if (m_prefetchView == nullptr || worlds == nullptr)
        return false;
    const u64 mask = m_prefetchView->getMaskView();
    m_prefetchViewFinished =
        worlds->isFrustrumPhysicallyReady(m_prefetchView->getTargetFrustum(), static_cast<u32>(mask));
    return m_prefetchViewFinished;
}

bool LKF_GameScreen::checkPlayersReady()
{
    if (m_playersReady)
        return true;
    if (const GameManager* manager = GameManager::s_instance)
    {
        const u32 local = manager->getMaxLocalPlayers();
        const u32 all = manager->getMaxPlayers();
        const u32 count = local > all ? local : all;
        for (u32 i = 0; i < count; ++i)
        {
            const Player* player = manager->getPlayer(i);
            if (player != nullptr && !player->isReady(0, StringID::Invalid))
                return false;
        }
    }
    m_playersReady = true;
    return true;
}

bool LKF_GameScreen::checkCamerasReady()
{
    if (m_camerasReady)
        return true;
    const Actor* camera = AIUtils::getActor(m_cameraActor);
    if (camera != nullptr && camera->hasActorFlag(kScreenCameraNotReadyFlag))
        return false;
    m_camerasReady = true;
    return true;
}

// ---- camera

void LKF_GameScreen::spawnCameras(World* world)
{
    if (m_camerasSpawned)
        return;
    m_camerasSpawned = true;
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = manager != nullptr ? manager->getGameConfig() : nullptr;
    if (config == nullptr || config->m_cameraActorPath.isEmpty())
        return;
    WorldManager* worlds = WorldManager::getptr();
    Scene* scene = world != nullptr ? world->getRootScene() : nullptr;
    if (worlds == nullptr || scene == nullptr)
    {
        ZOR_LOG_WARNING("LKF_GameScreen: no world to spawn the camera actor into");
        return;
    }
    SpawnActorInfo info;
    info.path = config->m_cameraActorPath;
    info.scene = scene->getRef();
    info.flags = static_cast<u8>(info.flags | kScreenCameraSpawnOption);
    if (Actor* camera = worlds->spawnActor(info))
        m_cameraActor = camera->getRef();
    else
        ZOR_LOG_ERROR("LKF_GameScreen: the camera actor could not be spawned");
}

void LKF_GameScreen::setMainCamera()
{
    Actor* camera = AIUtils::getActor(m_cameraActor);
    if (camera == nullptr)
        return;
    if (BaseCameraComponent* component = camera->GetComponent<BaseCameraComponent>())
        component->setAsMainCamera(true);
}

// ---- world

const LKF_GSInitializationParameters* LKF_GameScreen::getGameParameters() const
{
    return IRTTIObject::SafeDynamicCast<const LKF_GSInitializationParameters>(
        getInitializationParameters(), LKF_GSInitializationParameters::GetClassCRCStatic());
}

void LKF_GameScreen::getPreloadMapPath(Path& path) const
{
    const LKF_GSInitializationParameters* parameters = getGameParameters();
    path = parameters != nullptr ? parameters->m_mapPath : Path();
}

void LKF_GameScreen::setBaseSceneName(World* world) const
{
    Scene* scene = world != nullptr ? world->getRootScene() : nullptr;
    if (scene == nullptr)
        return;
    String8 prefix("BaseScene_");
    prefix += GetObjectClassName();
    String8 name = NameGenerator::getUniqueName(prefix);
    name.toLower();
    scene->setName(name);
}

bool LKF_GameScreen::isWorldListed(const World* world)
{
    const WorldManager* worlds = WorldManager::getptr();
    for (u32 i = 0; worlds != nullptr && world != nullptr && i < worlds->getWorldCount(); ++i)
    {
        if (worlds->getWorldAt(i) == world)
            return true;
    }
    return false;
}

void LKF_GameScreen::destroyWorld()
{
    if (m_world == nullptr)
        return;
    // The program's shutdown deletes every world before the screens go: a
    // world the manager no longer lists is gone, and only forgotten here
    // (made inactive and deleted, it would be reached in freed memory).
    if (!isWorldListed(m_world))
    {
        m_world = nullptr;
        return;
    }
    if (CinematicManager* cinematics = CinematicManager::s_instance)
    {
        if (cinematics->getLockCount() != 0 || cinematics->getDisableCount() != 0)
            cinematics->clear();
    }
    ResourceStateScope scope(ResourceManager::StateMode_WorldDestroy);
    m_world->setActive(false);
    Path mapPath;
    getPreloadMapPath(mapPath);
    if (PreloadManager* preload = PreloadManager::getInstance())
        preload->unLoadLogicData(mapPath);
    if (WorldManager* worlds = WorldManager::getptr())
        worlds->deleteWorld(m_world);
    m_world = nullptr;
}

// ---- back to the main menu

bool LKF_GameScreen::onUserSignedInOut_AfterMainMenu(u32 user, bool signedIn, bool third)
{
    (void)signedIn;
    const GameManager* manager = GameManager::s_instance;
    if (!third && manager != nullptr && user == manager->getMainPlayerControllerId())
    {
        m_backToMainMenuRequest = BackToMainMenu_UserChanged;
        return true;
    }
    return m_backToMainMenuRequest != BackToMainMenu_None;
}

void LKF_GameScreen::requestGoToCredits()
{
    m_backToMainMenuRequest = BackToMainMenu_CreditsOrArtworks;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setCreditsRequested(true);
}

void LKF_GameScreen::requestGoToArtWorkMenu()
{
    m_backToMainMenuRequest = BackToMainMenu_CreditsOrArtworks;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setArtworksRequested(true);
}

void LKF_GameScreen::checkGoBackToMainMenu()
{
    if (m_backToMainMenuRequest == BackToMainMenu_None)
        return;
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (m_backToMainMenuRequest == BackToMainMenu_UserChanged)
    {
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
            messages->killAllTRCOrSaveOperation();
        if (manager != nullptr)
            manager->setSaveAllowed(false);
    }
    EventPlayerSession session;
    session.setSessionValue(0);
    session.setVeteran(LKF_GameManager::GetOptionVeteran() ? 1u : 0u);
    session.setStart(true);
    if (EventManager* events = eventManager())
        events->broadcastEvent(&session);
    if (manager != nullptr)
    {
        manager->resume(static_cast<GamePauseLevel>(2), true, 0xFFFFFFFFu);
        const LKF_GameManagerConfig_Template* config = manager->getGameConfig();
        manager->loadMap(config != nullptr ? config->m_mainMenuMapPath : Path());
        manager->setIsInBDMode(false);
    }
    m_goingToMainMenu = true;
    m_backToMainMenuRequest = BackToMainMenu_None;

    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
    {
        if (wiki->isOpenedShortcutCollectible())
            wiki->ForceCloseShortcut();
        // Sent to the encyclopaedia alone: broadcast, the close would reach
        // every listener of the event (the player character's menu touch).
        if (wiki->isOpen())
        {
            LKF_EventWikiTouch close;
            close.setClose(true);
            wiki->onEvent(&close);
        }
    }
    if (const LKF_ClueManager* clues = LKF_ClueManager::s_instance)
    {
        if (clues->isOpen())
        {
            LKF_EventClueTouch close;
            close.setForceOpen(false);
            if (EventManager* events = eventManager())
                events->broadcastEvent(&close);
        }
    }
    CameraControllerManager::resetShake(1);
}
} // namespace ZOR
