#include "engine/subtitles/SubtitlesManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
SubtitlesManager* SubtitlesManager::create()
{
    if (_instance != nullptr)
        return _instance;
    return new (MemoryId::mId_File) SubtitlesManager();
}

void SubtitlesManager::update(f32)
{
    ++m_updateCount;
}

void SubtitlesManager::render()
{
    ++m_renderCount;
}
} // namespace ZOR
