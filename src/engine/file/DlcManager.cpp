#include "engine/file/DlcManager.h"

#include "core/log/Log.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/display/UVAtlasManager.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"
#include "engine/hooks/DlcHooks.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>

namespace ZOR
{
namespace
{
// Outside the engine's thread table: engine index and system id -1.
const ThreadSettings DlCThreadSettings("Dlc Manager", 3, 3, 4, 4, 65536, 0xFFFFFFFF, true, true);
} // namespace

const ThreadSettings& DlcManager::getThreadSettings()
{
    return DlCThreadSettings;
}

DlcManager::DlcManager()
{
    _instance = this;
    initThread();
}

DlcManager::~DlcManager()
{
    destroyThread(false);
    if (m_stopPending && m_eventsCreated)
        Synchronize::waitEvent(m_stoppedEvent);
    if (m_eventsCreated)
    {
        Synchronize::destroyEvent(m_stoppedEvent);
        Synchronize::destroyEvent(m_wakeEvent);
    }
    m_knownContents.clear();
}

void DlcManager::initThread()
{
    if (!m_eventsCreated)
    {
        Synchronize::createEvent(m_wakeEvent, nullptr, true);
        Synchronize::createEvent(m_stoppedEvent, nullptr, true);
        m_eventsCreated = true;
    }
    if (m_thread)
        return;
    ThreadManager* threads = TemplateSingleton<ThreadManager>::_instance;
    if (!threads)
    {
        ZOR_LOG_WARNING("Dlc Manager: no thread manager, downloaded content is not enumerated");
        return;
    }
    m_stopRequested = false;
    // The thread gets this object: a second manager never drives the first.
    m_thread = threads->createThread(&DlcManager::enumerationThreadProxy, this, DlCThreadSettings);
    if (!m_thread)
        ZOR_LOG_ERROR("Dlc Manager: the enumeration thread could not be started");
}

u32 DlcManager::enumerationThreadProxy(void* manager)
{
    DlcManager* self = manager ? static_cast<DlcManager*>(manager) : _instance;
    if (self)
        self->enumerateLoop();
    return 0;
}

void DlcManager::startEnumeration()
{
    if (m_eventsCreated)
        Synchronize::setEvent(m_wakeEvent);
}

void DlcManager::enumerateLoop()
{
    while (true)
    {
        Synchronize::waitEvent(m_wakeEvent);
        if (m_stopRequested.load())
            break;

        FileManager* files = TemplateSingleton<FileManager>::_instance;
        vector<Path> fresh;
        if (!files || !files->enumerateDownloadContents(fresh))
            continue;
        std::sort(fresh.begin(), fresh.end(), [](const Path& a, const Path& b) { return a.isLessThan(b); });

        ScopeLock<Mutex> lock(m_listLock);
        u32 k = 0;
        u32 f = 0;
        while (k < m_knownContents.size() && f < fresh.size())
        {
            const Path& known = m_knownContents[k];
            const Path& found = fresh[f];
            if (known == found)
            {
                ++k;
                ++f;
            }
            else if (known.isLessThan(found))
            {
                m_closedCallback(known);
                ++k;
            }
            else
            {
                openDlc(found);
                ++f;
            }
        }
        for (; f < fresh.size(); ++f)
            openDlc(fresh[f]);
        for (; k < m_knownContents.size(); ++k)
            m_closedCallback(m_knownContents[k]);
        m_knownContents = std::move(fresh);
    }
    Synchronize::setEvent(m_stoppedEvent);
}

void DlcManager::openDlc(const Path& path)
{
    if (path.getBasename()[0] != 0)
        return;
    String8 folder;
    path.toString8(folder);
    // The directory text ends with a separator: drop it before appending.
    if (folder.getLen() > 0 && folder[folder.getLen() - 1] == '/')
        folder.setText(folder.cStr(), folder.getLen() - 1);

    if (Singletons::m_this && Singletons::m_this->m_bundleManager)
        Singletons::m_this->m_bundleManager->appendSecureFat(Path(folder + "/secure_fat.gf"));
    if (UVAtlasManager* atlases = TemplateSingleton<UVAtlasManager>::_instance)
        atlases->load(Path(folder + "/atlascontainer"), true);
    if (auto loadSceneConfig = ZOR_HOOK(dlcHooks(), loadSceneConfig))
        loadSceneConfig(Path(folder + "/sgscontainer"), true);
    m_openedCallback(path);
}

vector<Path> DlcManager::getKnownContents()
{
    ScopeLock<Mutex> lock(m_listLock);
    return m_knownContents;
}

void DlcManager::destroyThread(bool noWait)
{
    if (!m_thread)
        return;
    m_stopRequested = true;
    Synchronize::setEvent(m_wakeEvent);
    if (noWait)
        m_stopPending = true;
    else
    {
        Synchronize::waitEvent(m_stoppedEvent);
        m_stopPending = false;
    }
    m_thread = nullptr;
}

void DlcManager::stopThread()
{
    if (!m_thread)
        return;
    m_stopRequested = true;
    Synchronize::setEvent(m_wakeEvent);
    m_stopPending = true;
    m_thread = nullptr;
}
} // namespace ZOR
