#include "LKF/Basic/GameSequences/LKF_GameSequenceWithFade.h"

#include "core/log/Log.h"
#include "core/math/AABB3d.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"
#include "gameplay/Managers/Player.h"

#include <algorithm>

namespace ZOR
{
namespace
{
// Every view mask: the prefetch waits for every kind of object.
constexpr u32 AllViewMasks = 0xFFFFFFFFu;
constexpr f32 PrefetchFieldOfView = 0.7853982f;
} // namespace

LKF_GameSequenceWithFade::~LKF_GameSequenceWithFade()
{
    stopPrefetch();
}

void LKF_GameSequenceWithFade::start()
{
    LKF_GameSequenceBase::start();
    m_fadeState = FadeNone;
}

void LKF_GameSequenceWithFade::stop()
{
    stopPrefetch();
    if (m_fadeState == FadingOut || m_fadeState == FadedOut)
    {
        if (GameManager* game = GameManager::s_instance)
            game->startFadeIn(m_fadeId, true);
    }
}

void LKF_GameSequenceWithFade::uncoverWhenFinished()
{
    if (!m_finished || (m_fadeState != FadingOut && m_fadeState != FadedOut))
        return;
    m_fadeState = FadingIn;
    if (GameManager* game = GameManager::s_instance)
        game->startFadeIn(m_fadeId, true);
}

void LKF_GameSequenceWithFade::update(f32 dt)
{
    (void)dt;
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    if (m_fadeState == FadingIn && game->isFadeInFinished(m_fadeId))
        m_fadeState = FadeNone;
    else if (m_fadeState == FadingOut && game->isFadeOutFinished(m_fadeId))
        m_fadeState = FadedOut;
}

void LKF_GameSequenceWithFade::startFadeOut(const StringID& fadeId)
{
    if (m_fadeState != FadeNone)
        return;
    m_fadeState = FadingOut;
    if (GameManager* game = GameManager::s_instance)
        game->startFadeOut(fadeId, false);
}

void LKF_GameSequenceWithFade::startFadeIn(const StringID& fadeId)
{
    if (m_fadeState != FadedOut)
        return;
    m_fadeState = FadingIn;
    if (GameManager* game = GameManager::s_instance)
        game->startFadeIn(fadeId, false);
}

View* LKF_GameSequenceWithFade::createPrefetchViewFromActor(const Actor* actor)
{
    if (actor == nullptr)
        return nullptr;
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    if (cameras == nullptr)
    {
        ZOR_LOG_WARNING("LKF_GameSequenceWithFade: no camera manager 1: no prefetch view");
        return nullptr;
    }
    AABB3d box;
    f32 focale = PrefetchFieldOfView;
    f32 distance = 0.0f;
    AIUtils::findPrefetchDataFromActor(actor, box, distance, focale);
    FrustumDesc frustum;
    CameraControllerManager::predictViewFrustum(frustum, box, cameras->getScreenRatio(), focale, distance);
    String8 name;
    name.setTextFormat("Prefetch to: %s", actor->getUserFriendly().cStr());
    View* view = View::createView(name.cStr(), -1, false, 0xFFFFFFFFu, nullptr);
    if (view == nullptr)
    {
        ZOR_LOG_ERROR("LKF_GameSequenceWithFade: the prefetch view %s could not be made", name.cStr());
        return nullptr;
    }
    view->setTargetFrustum(frustum);
    view->setActive(true);
    return view;
}

void LKF_GameSequenceWithFade::startPrefetch(const Actor* actor)
{
    if (actor == nullptr)
        return;
    stopPrefetch();
    m_prefetchView = createPrefetchViewFromActor(actor);
}

void LKF_GameSequenceWithFade::stopPrefetch()
{
    if (m_prefetchView == nullptr)
        return;
    View::deleteView(m_prefetchView);
    m_prefetchView = nullptr;
}

bool LKF_GameSequenceWithFade::isPrefetchDone() const
{
    if (m_prefetchView == nullptr)
        return true;
    WorldManager* worlds = Singletons::m_this != nullptr ? Singletons::m_this->m_worldManager : nullptr;
    if (worlds != nullptr)
    {
        if (worlds->isLoadingPending())
            return false;
        if (!worlds->isFrustrumPhysicallyReady(m_prefetchView->getTargetFrustum(), AllViewMasks))
            return false;
    }
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return true;
    const u32 count = std::max(game->getMaxLocalPlayers(), game->getMaxPlayers());
    for (u32 i = 0; i < count; ++i)
    {
        const Player* player = game->getPlayer(i);
        if (player != nullptr && !player->isReady(0, StringID::Invalid))
            return false;
    }
    return true;
}

void LKF_GameSequenceWithFade::allowScreenWorldsUpdate(bool allow)
{
    const GameManager* game = GameManager::s_instance;
    if (GameScreen* screen = game != nullptr ? game->getCurrentGameScreen() : nullptr)
        screen->allowWorldsUpdate(allow);
}

f32 LKF_GameSequenceWithFade::exitDepth(const Actor* destination, bool& hasPlayer)
{
    const GameManager* game = GameManager::s_instance;
    const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
    hasPlayer = player != nullptr;
    if (player == nullptr)
        return destination->getDepth();
    return AIUtils::getSceneZFromPickable(destination) + player->getLocalInitialZ();
}

void LKF_GameSequenceWithFade::teleportActorToExit(Actor* actor, const Actor* destination, const Vec3d& exit, bool flip)
{
    if (actor == nullptr)
        return;
    Vec3d point(exit);
    AIUtils::getTravelExitPointWithActorFeet(exit, point, actor, true);
    point.z = AIUtils::getSceneZFromPickable(destination) + actor->getLocalInitialZ();
    EventTeleport teleport;
    teleport.setApply(true);
    teleport.setPosition(point);
    teleport.setAngle(0.0f);
    teleport.setReset(true);
    teleport.setFlipped(flip);
    actor->onEvent(&teleport);
}

void LKF_GameSequenceWithFade::placeMainPlayer(const Actor* destination, const Vec3d& exit, bool flip)
{
    const GameManager* game = GameManager::s_instance;
    Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
    if (player == nullptr)
        return;
    teleportActorToExit(player, destination, exit, flip);
    player->setIsRunning(true);
    CameraControllerManager::registerSubject(CameraMask, player->getRef(), 0.0f, true, true, false, true);
}

void LKF_GameSequenceWithFade::showActor(Actor* actor, f32 alpha, f32 duration)
{
    if (actor == nullptr)
        return;
    EventShow show(alpha, duration);
    actor->onEvent(&show);
}
} // namespace ZOR
