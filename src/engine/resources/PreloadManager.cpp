#include "engine/resources/PreloadManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
void PreloadManager::create()
{
    if (!s_instance)
        s_instance = new (MemoryId::mId_System) PreloadManager();
}

void PreloadManager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

void PreloadManager::stopThread(bool)
{
    if (s_instance)
        s_instance->m_threadStopped = true;
}

void PreloadManager::initPersistentResources()
{
    m_persistentDescription = Path(PersistentDescriptionFile);
}

void PreloadManager::startLoadPersistentResources()
{
    m_persistentLoadStarted = true;
}
} // namespace ZOR
