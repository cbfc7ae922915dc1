#include "engine/AdaptersInterfaces/VideoAdapter.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/videoHandle.h"

#include <atomic>

namespace ZOR
{
namespace
{
// Handle ids, shared by every adapter so that none is given twice; 0 is
// never given.
std::atomic<u32> s_lastHandleId{0};

u32 nextHandleId()
{
    u32 id = s_lastHandleId.fetch_add(1) + 1;
    while (id == 0)
        id = s_lastHandleId.fetch_add(1) + 1;
    return id;
}
} // namespace

VideoAdapter::~VideoAdapter()
{
    // The lists are freed; their elements belong to destroy().
    m_handles.clear();
    m_preloaded.clear();
    if (_instance == this)
        _instance = nullptr;
}

VideoAdapter* VideoAdapter::create()
{
    VideoAdapter* adapter = new (MemoryId::mId_File) VideoAdapter();
    if (adapter)
        _instance = adapter;
    else
        ZOR_LOG_ERROR("[VideoAdapter] no memory for the video adapter");
    return adapter;
}

u32 VideoAdapter::indexOf(const videoHandle* handle) const
{
    for (u32 i = 0; i < m_handles.size(); ++i)
    {
        if (m_handles[i] == handle)
            return i;
    }
    return m_handles.size();
}

videoHandle* VideoAdapter::findHandle(u32 id) const
{
    if (id == 0)
        return nullptr;
    for (u32 i = 0; i < m_handles.size(); ++i)
    {
        if (m_handles[i]->m_id == id)
            return m_handles[i];
    }
    return nullptr;
}

videoHandle* VideoAdapter::keepIfOpened(videoHandle* handle, bool opened)
{
    if (!opened || !m_handles.push_back(handle))
    {
        delete handle;
        return nullptr;
    }
    handle->m_id = nextHandleId();
    return handle;
}

videoHandle* VideoAdapter::createHandle(bool toTexture)
{
    return toTexture ? new videoHandle() : new (MemoryId::mId_File) videoHandle();
}

videoHandle* VideoAdapter::openHandle(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& id,
                                      bool toTexture)
{
    videoHandle* handle = createHandle(toTexture);
    if (!handle)
    {
        ZOR_LOG_ERROR("[VideoAdapter] no memory for a video handle");
        return nullptr;
    }
    handle->setFlag(flag);
    handle->attachResource(id);
    return keepIfOpened(handle, handle->open(path, audioTrack, videoTrack, toTexture));
}

videoHandle* VideoAdapter::open(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& id)
{
    return openHandle(path, audioTrack, videoTrack, flag, id, false);
}

videoHandle* VideoAdapter::openToTexture(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& id)
{
    return openHandle(path, audioTrack, videoTrack, flag, id, true);
}

void VideoAdapter::close(videoHandle* handle)
{
    const u32 index = indexOf(handle);
    if (index >= m_handles.size())
        return;
    handle->close(false);
    delete handle;
    m_handles.erase(m_handles.begin() + index);
}

void VideoAdapter::update(f32 dt)
{
    for (u32 i = 0; i < m_handles.size(); ++i)
        m_handles[i]->update(dt);
}

void VideoAdapter::render()
{
    for (u32 i = 0; i < m_handles.size(); ++i)
        m_handles[i]->render();
}

bool VideoAdapter::isPlaying() const
{
    for (u32 i = 0; i < m_handles.size(); ++i)
    {
        if (!m_handles[i]->isStopped())
            return true;
    }
    return false;
}

bool VideoAdapter::isPlaying(const videoHandle* handle) const
{
    const u32 index = indexOf(handle);
    return index < m_handles.size() && !handle->isStopped();
}

bool VideoAdapter::isPlayingFromTexture() const
{
    for (u32 i = 0; i < m_handles.size(); ++i)
    {
        if (m_handles[i]->hasTextureTarget())
            return true;
    }
    return false;
}

bool VideoAdapter::getCurrentTime(const videoHandle* handle, f32& time) const
{
    if (indexOf(handle) >= m_handles.size())
        return false;
    return handle->getCurrentTime(time);
}

void VideoAdapter::destroy()
{
    for (u32 i = 0; i < m_handles.size(); ++i)
    {
        m_handles[i]->close(false);
        delete m_handles[i];
    }
    m_handles.clear();
    for (u32 i = 0; i < m_preloaded.size(); ++i)
    {
        delete m_preloaded[i]->archive;
        delete m_preloaded[i];
    }
    m_preloaded.clear();
}

void VideoAdapter::fastDestroy()
{
    for (u32 i = 0; i < m_handles.size(); ++i)
        m_handles[i]->close(true);
}

bool VideoAdapter::addPreloaded(VideoPreloaded* record)
{
    return record && m_preloaded.push_back(record);
}
} // namespace ZOR
