#include "engine/singleton/Singletons.h"

#include "core/file/FileServer.h"
#include "core/memory/Memory.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"

namespace ZOR
{
namespace
{
// Constant-initialised, so the registry exists before any static constructor
// runs and is never destroyed behind the code that shuts it down.
Singletons s_registry;
} // namespace

Singletons* Singletons::m_this = &s_registry;

void Singletons::init()
{
    if (m_initialized)
        return;
    initInternal();
    m_initialized = true;
}

void Singletons::initInternal()
{
    // Each manager becomes its TemplateSingleton instance in its constructor.
    if (!m_idServer)
        m_idServer = new (MemoryId::mId_System) IdServer();
    if (!m_fileServer)
        m_fileServer = new (MemoryId::mId_System) FileServer();
}

void Singletons::preDestroy() {}

void Singletons::destroy()
{
    if (!m_initialized)
        return;
    // Fixed order: the file server (which holds paths and texts) before the
    // id server; the string pools last.
    delete m_fileServer;
    m_fileServer = nullptr;
    delete m_idServer;
    m_idServer = nullptr;
    String8::deleteThreadsData();
    m_initialized = false;
}

void Singletons::fastDestroy()
{
    if (!m_initialized)
        return;
    // The process ends right after a fast exit: the managers keep their memory
    // and the system takes it back.
    m_initialized = false;
}
} // namespace ZOR
