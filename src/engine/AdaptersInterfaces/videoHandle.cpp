#include "engine/AdaptersInterfaces/videoHandle.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/hooks/EngineDriverHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceManager.h"

namespace ZOR
{
namespace
{
// Pause level from which the game holds movies back (system messages).
constexpr u32 kGamePauseLevel = 2;
} // namespace

videoHandle::~videoHandle()
{
    close(false);
    releaseResource();
}

void videoHandle::attachResource(const ResourceID& id)
{
    releaseResource();
    m_resource = id;
    if (!id.isValid())
        return;
    const Resource::ResourceType type = id.getResource()->getType();
    if (type == Resource::ResourceType_Video || type == Resource::ResourceType_VideoStreamed)
        m_videoResource = id.getResource();
    if (ResourceManager* resources = ResourceManager::getptr())
    {
        resources->newResourceRequest(id);
        resources->loadResource(id);
        m_resourceHeld = true;
    }
}

void videoHandle::releaseResource()
{
    if (m_resourceHeld)
    {
        if (ResourceManager* resources = ResourceManager::getptr())
        {
            resources->unloadResource(m_resource);
            resources->releaseResource(m_resource);
        }
    }
    m_resourceHeld = false;
    m_resource = ResourceID();
    m_videoResource = nullptr;
}

bool videoHandle::open(const Path& path, int audioTrack, int videoTrack, bool toTexture)
{
    (void)audioTrack, (void)videoTrack;
    close(false);
    const Path& moviePath = m_videoResource ? m_videoResource->getPath() : path;
    moviePath.toString8(m_pathText);
    if (!moviePath.getExtension().equals(String8("mp4"), true))
    {
        ZOR_LOG_WARNING("[video] only mp4 movies can be played: \"%s\" not played", m_pathText.cStr());
        return false;
    }
    m_toTexture = toTexture;
    const String8 name = moviePath.getBasenameWithoutExtension();
    // The driver's player (none in a program without the driver: nothing
    // plays).
    if (auto playMovie = engineDriverHooks().playMovie)
        playMovie(name.cStr());
    else
        ZOR_LOG_WARNING("[video] no movie player is installed: \"%s\" not played", name.cStr());
    m_stopped = false;
    m_open = true;
    if (GFXAdapter* gfx = GFXAdapter::getptr())
    {
        if (!m_keepScreenProtection)
            gfx->setScreenProtection(false);
        gfx->seForceWriteAplha(true);
    }
    return true;
}

bool videoHandle::getCurrentTime(f32& time) const
{
    time = 0.0f;
    return false;
}

void videoHandle::update(f32)
{
    if (m_stopped)
        return;
    const auto getCurrentPauseLevel = ZOR_HOOK(trcGameManagerHooks(), getCurrentPauseLevel);
    const u32 level = getCurrentPauseLevel ? getCurrentPauseLevel() : 0;
    if (level >= kGamePauseLevel)
    {
        if (!m_paused && !m_pausedByGame)
        {
            m_paused = true;
            m_pausedByGame = true;
        }
    }
    else if (m_pausedByGame)
    {
        m_paused = false;
        m_pausedByGame = false;
    }
}

void videoHandle::restoreDisplay()
{
    if (GFXAdapter* gfx = GFXAdapter::getptr())
    {
        if (!m_keepScreenProtection)
            gfx->setScreenProtection(true);
        gfx->seForceWriteAplha(false);
    }
}

void videoHandle::render()
{
    if (m_stopped)
        return;
    if (auto isMoviePlaying = engineDriverHooks().isMoviePlaying; isMoviePlaying && isMoviePlaying())
        return;
    if (m_open)
    {
        restoreDisplay();
        releaseResource();
    }
    m_stopped = true;
    m_open = false;
}

void videoHandle::close(bool keepResource)
{
    if (m_open)
    {
        restoreDisplay();
        if (!keepResource)
            releaseResource();
    }
    m_stopped = true;
    m_open = false;
}

void videoHandle::stop()
{
    if (auto stopMovie = engineDriverHooks().stopMovie)
        stopMovie();
    m_stopped = true;
}
} // namespace ZOR
