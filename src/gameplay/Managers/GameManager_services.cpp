// The game manager's services beside the game flow: screenshot requests,
// rich presence, subtitles and the level's game state.

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectPath.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/display/AsyncScreenshot.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/SubtitlesManager.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
GFXAdapter* gfx()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_gfxAdapter : nullptr;
}

NetworkServices* networkServices()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_networkServices : nullptr;
}

void freePixels(GameManager::ScreenShotRequest& request)
{
    if (request.pixels != nullptr)
        Memory::free(request.pixels);
    request.pixels = nullptr;
    request.size = 0;
}
} // namespace

// ---- screenshot requests

bool GameManager::requestScreenShot(u32 id, u32 width, u32 height, u32 capturePoint, u32 userValue)
{
    if (ScreenShotRequest* existing = m_screenShotRequests.getValue(id))
    {
        if (existing->releaseRequested)
            return false;
        ++existing->refCount;
        return true;
    }
    ScreenShotRequest& request = m_screenShotRequests.Reference(id);
    request.width = width;
    request.height = height;
    request.capturePoint = capturePoint;
    request.userValue = userValue;
    return true;
}

u32 GameManager::findScreenshotToProcess() const
{
    for (auto it = m_screenShotRequests.begin(); it != m_screenShotRequests.end(); ++it)
    {
        if (!(*it).second.requested)
            return (*it).first;
    }
    return 0xFFFFFFFFu;
}

void GameManager::updateScreenShotManager(f32)
{
    if (m_currentScreenShotId == 0xFFFFFFFFu)
        m_currentScreenShotId = findScreenshotToProcess();
    if (m_currentScreenShotId == 0xFFFFFFFFu)
        return;
    ScreenShotRequest* request = m_screenShotRequests.getValue(m_currentScreenShotId);
    GFXAdapter* adapter = gfx();
    if (request == nullptr || adapter == nullptr)
        return;
    if (!request->requested)
    {
        GFXAdapter::AsyncScreenshotConfig config;
        config.m_width = request->width;
        config.m_height = request->height;
        config.m_capturePoint = request->capturePoint;
        config.m_userValue = request->userValue;
        if (adapter->requestAsyncScreenshot(config))
            request->requested = true;
        return;
    }
    if (request->dataReceived || !adapter->isAsyncScreenshotDataAvailable())
        return;
    GFX_AsyncScreenShotResultData data;
    if (!adapter->askAsyncScreenshotData(data))
        return;
    freePixels(*request);
    request->pixels = data.m_pixels;
    request->size = data.m_size;
    request->inProgress = false;
    request->dataReceived = true;
    const u32 fetched = m_currentScreenShotId;
    const bool release = request->releaseRequested;
    m_currentScreenShotId = findScreenshotToProcess();
    if (release)
    {
        // The release asked during the capture, now that it can be done:
        // one reference goes, as with any release.
        request->releaseRequested = false;
        releaseScreenShotData(fetched);
    }
}

bool GameManager::releaseScreenShotData(u32 id)
{
    ScreenShotRequest* request = m_screenShotRequests.getValue(id);
    if (request == nullptr)
        return false;
    if (id == m_currentScreenShotId)
    {
        request->releaseRequested = true;
        return true;
    }
    if (request->refCount > 0)
        --request->refCount;
    if (request->refCount == 0)
    {
        freePixels(*request);
        m_screenShotRequests.erase(id);
    }
    return true;
}

bool GameManager::isScreenShotInProgress(u32 id) const
{
    const ScreenShotRequest* request = m_screenShotRequests.getValue(id);
    return request != nullptr && request->inProgress;
}

const GameManager::ScreenShotRequest* GameManager::getScreenShot(u32 id) const
{
    return m_screenShotRequests.getValue(id);
}

// ---- rich presence

void GameManager::setRichPresenceForAllControllers(u32 state)
{
    NetworkServices* services = networkServices();
    const InputAdapter* input = InputAdapter::getptr();
    if (services != nullptr && input != nullptr)
    {
        for (u32 i = 0; i < input->getControllerCount(); ++i)
        {
            const InputAdapter::Controller* controller = input->getController(i);
            if (controller != nullptr && controller->padCount > 0)
                services->setPresenceInfo_State(m_defaultPresenceState, i);
        }
    }
    m_richPresenceState = state;
}

void GameManager::updateRichPresenceForActivePlayers(u32 state, bool)
{
    NetworkServices* services = networkServices();
    if (services == nullptr || state == m_richPresenceState)
        return;
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        const Player* player = m_players[i];
        if (player != nullptr && player->hasController())
            services->setPresenceInfo_State(state == 0xFFFFFFFFu ? m_richPresenceState : state,
                                            player->getControllerId());
    }
    if (state != 0xFFFFFFFFu)
        m_richPresenceState = state;
}

// ---- subtitles and the level's state

void GameManager::setDisplaySubtitles(bool display)
{
    if (SubtitlesManager* subtitles = SubtitlesManager::getptr())
        subtitles->setDisplayEnabled(display);
}

bool GameManager::getDisplaySubtitles() const
{
    const SubtitlesManager* subtitles = SubtitlesManager::getptr();
    return subtitles != nullptr && subtitles->isDisplayEnabled();
}

void GameManager::emptyCurrentLevelGameState()
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_actorsManager != nullptr)
        Singletons::m_this->m_actorsManager->clearActorsCheckpointData();
    if (Actor* tutorial = ActorRef(m_tutorialTextActor).getActor())
        tutorial->setIsRunning(false);
}

Actor* GameManager::getCheckpointFromPath(const ObjectPath& path) const
{
    Pickable* object = SceneObjectPathUtils::getObjectFromAbsolutePath(path);
    if (object == nullptr || object->getObjectKind() != Actor::ActorObjectKind)
        return nullptr;
    return static_cast<Actor*>(object);
}
} // namespace ZOR
