#include "engine/file/BundleManager.h"

#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/system/Platform.h"
#include "core/thread/Synchronize.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"
#include "engine/file/GlobalFat.h"

#include <algorithm>
#include <cstring>

namespace ZOR
{
namespace
{
u32 currentThread()
{
    return static_cast<u32>(Synchronize::getCurrentThreadId());
}

u64 sortKey(const FilesPosition* position)
{
    return position->globalPosition + position->offset;
}

// The folder a read of the file opens it from (its full path up to the last
// '/', without it), and whether that is the application package; empty
// when no such file opens.
String8 folderOf(const Path& file, bool& inPackage)
{
    String8 fullPath;
    if (!hwFile::locate(file, fullPath, inPackage))
        return String8();
    for (u32 i = fullPath.getLen(); i-- > 0;)
    {
        if (fullPath[i] == '/')
            return fullPath.substr(0, i);
    }
    return String8(".");
}
} // namespace

// ---------------------------------------------------------------------------
// HeaderRegistry

HeaderRegistry::~HeaderRegistry()
{
    clear();
}

void HeaderRegistry::clear()
{
    ScopeLock<Mutex> lock(m_mutex);
    for (HeaderMap::iterator it = m_headers.begin(); it != m_headers.end(); ++it)
        delete it->second;
    m_headers.clear();
}

SharableBundleHeader* HeaderRegistry::acquireHeader(const Path& bundleFile)
{
    ScopeLock<Mutex> lock(m_mutex);
    HeaderMap::iterator it = m_headers.find(bundleFile);
    if (it == m_headers.end() || !it->second)
        return nullptr;
    ++it->second->refCount;
    it->second->toClean = 0;
    return it->second;
}

bool HeaderRegistry::add(const Path& bundleFile, SharableBundleHeader*& header)
{
    ScopeLock<Mutex> lock(m_mutex);
    HeaderMap::iterator it = m_headers.find(bundleFile);
    if (it != m_headers.end() && it->second && it->second != header)
    {
        delete header;
        header = it->second;
        ++header->refCount;
        header->toClean = 0;
        return false;
    }
    if (it != m_headers.end())
        it->second = header;
    else
        m_headers.insert(bundleFile, header);
    ++header->refCount;
    header->toClean = 0;
    return true;
}

void HeaderRegistry::release(const Path& bundleFile)
{
    ScopeLock<Mutex> lock(m_mutex);
    HeaderMap::iterator it = m_headers.find(bundleFile);
    if (it == m_headers.end() || !it->second)
        return;
    SharableBundleHeader* header = it->second;
    if (header->refCount > 0)
        --header->refCount;
    if (header->refCount == 0 && header->toClean && !header->inMemory)
    {
        delete header;
        m_headers.erase(it);
    }
}

void HeaderRegistry::cleanHeader(const Path& bundleFile)
{
    ScopeLock<Mutex> lock(m_mutex);
    HeaderMap::iterator it = m_headers.find(bundleFile);
    if (it == m_headers.end() || !it->second)
        return;
    SharableBundleHeader* header = it->second;
    if (header->inMemory)
        return;
    header->toClean = 1;
    if (header->refCount == 0)
    {
        delete header;
        m_headers.erase(it);
    }
}

Path HeaderRegistry::searchFile(const Path& path)
{
    ScopeLock<Mutex> lock(m_mutex);
    for (u32 pass = 0; pass < 2; ++pass)
    {
        for (i32 priority = 3; priority >= 0; --priority)
        {
            HeaderMap::iterator it = m_headers.end();
            while (it != m_headers.begin())
            {
                --it;
                const SharableBundleHeader* header = it->second;
                if (!header || header->priority != static_cast<u32>(priority))
                    continue;
                if (pass == 0 && header->toClean)
                    continue;
                if (header->fileExists(path))
                    return it->first;
            }
        }
    }
    return Path();
}

bool HeaderRegistry::searchFileInPatch(const Path& path, Path& bundleFile, SharableBundleHeader*& header)
{
    ScopeLock<Mutex> lock(m_mutex);
    HeaderMap::iterator it = m_headers.end();
    while (it != m_headers.begin())
    {
        --it;
        if (it->second && it->second->priority == 4 && it->second->fileExists(path))
        {
            bundleFile = it->first;
            header = it->second;
            return true;
        }
    }
    return false;
}

SharableBundleHeader* HeaderRegistry::findHeader(const Path& bundleFile)
{
    ScopeLock<Mutex> lock(m_mutex);
    HeaderMap::iterator it = m_headers.find(bundleFile);
    return it == m_headers.end() ? nullptr : it->second;
}

u32 HeaderRegistry::getHeaderCount()
{
    ScopeLock<Mutex> lock(m_mutex);
    return m_headers.size();
}

// ---------------------------------------------------------------------------
// BundleManager

BundleManager::BundleManager() = default;

BundleManager::~BundleManager()
{
    // Bundles held in memory are turned into ordinary ones so that they can
    // be unregistered like the others.
    {
        ScopeLock<Mutex> lock(m_mainLock);
        for (u32 i = 0; i < m_bundles.size(); ++i)
        {
            if (m_bundles[i].type != BundleType_Memory)
                continue;
            m_bundles[i].type = BundleType_Default;
            for (u32 k = 0; k < m_openBundles.size(); ++k)
            {
                BundleFile* handle = m_openBundles[k].handle;
                if (handle->getPath() == m_bundles[i].bundleFile)
                    handle->setType(BundleType_Default);
            }
            if (SharableBundleHeader* header = m_registry.findHeader(m_bundles[i].bundleFile))
                header->inMemory = 0;
        }
    }
    while (m_bundles.size() != 0)
    {
        const u32 last = m_bundles.size() - 1;
        m_bundles[last].refCount = 1;
        unregisterBundle(last);
    }
    flushSecureBundles();
    // Handles still open (files not yet destroyed) are let go of now: their
    // packed files must not outlive the manager.
    {
        ScopeLock<Mutex> lock(m_mainLock);
        for (u32 i = 0; i < m_openBundles.size(); ++i)
        {
            m_openBundles[i].handle->setManager(nullptr);
            m_openBundles[i].handle->requestDeletion();
        }
        m_openBundles.clear();
    }
    delete m_globalFat;
    m_globalFat = nullptr;
    m_registry.clear();
}

bool BundleManager::loadSecureFat()
{
    ScopeLock<Mutex> lock(m_tableLock);
    if (m_globalFat)
        return true;
    const Path table(SecureFatName);
    bool inPackage = false;
    const String8 folder = folderOf(table, inPackage);
    if (folder.isEmpty())
    {
        // The table is an index over the bundles: without it every file is
        // still served by the bundle registered for it.
        ZOR_LOG_WARNING("no global file table %s: files are found in the registered bundles only", SecureFatName);
        return false;
    }
    m_globalFat = new (MemoryId::mId_System) GlobalFat();
    if (!m_globalFat)
        return false;
    if (!m_globalFat->load(table))
    {
        delete m_globalFat;
        m_globalFat = nullptr;
        keepProblem(String8("the global file table ") + SecureFatName + " is damaged", folder);
        return false;
    }
    return true;
}

bool BundleManager::appendSecureFat(const Path& path)
{
    ScopeLock<Mutex> lock(m_tableLock);
    return m_globalFat && m_globalFat->load(path);
}

void BundleManager::FmtBundleFilename(Path& path)
{
    String8 text;
    path.toString8(text);
    text += "_";
    text += Platform::current().getString();
    text += ".ipk";
    path = Path(text);
}

i32 BundleManager::findRegistration(const Path& name)
{
    for (u32 i = 0; i < m_bundles.size(); ++i)
    {
        if (m_bundles[i].name == name)
            return static_cast<i32>(i);
    }
    return -1;
}

bool BundleManager::registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                                   HddCachingPriority cachingPriority)
{
    ScopeLock<Mutex> lock(m_mainLock);
    const i32 existing = findRegistration(name);
    if (existing >= 0)
    {
        ++m_bundles[static_cast<u32>(existing)].refCount;
        return true;
    }

    Path bundleFile = name;
    FmtBundleFilename(bundleFile);
    if (!hwFile::exists(bundleFile))
        return false;
    registerGlobalPositionBundle(bundleFile);

    BundleInfo info;
    info.refCount = 1;
    info.bundleFile = bundleFile;
    info.name = name;
    if (tag && tag[0])
        info.tag = tag;
    info.type = type;
    info.priority = priority;
    if (!m_bundles.push_back(info))
        return false;

    BundleFile* handle = openBundle(info, true, true);
    if (!handle)
    {
        // A bundle that cannot be opened serves nothing: no registration.
        const i32 index = findRegistration(name);
        if (index >= 0)
            m_bundles.erase(m_bundles.begin() + index);
        return false;
    }
    clearOpenFailure(bundleFile);
    if (priority == 2 || priority == 4)
    {
        ScopeLock<Mutex> tableLock(m_tableLock);
        if (m_globalFat)
            m_globalFat->appendBundle(name, handle);
    }
    if (cachingPriority != HddCachingPriority_None)
    {
        if (FileManager* manager = FileManager::getptr())
            manager->cacheFileOnHdd(bundleFile, cachingPriority);
    }
    ++m_changeCount;
    return true;
}

bool BundleManager::unregisterBundle(const Path& name)
{
    ScopeLock<Mutex> lock(m_mainLock);
    const i32 index = findRegistration(name);
    if (index < 0)
        return false;
    return unregisterBundle(static_cast<u32>(index));
}

bool BundleManager::unregisterBundle(u32 index)
{
    ScopeLock<Mutex> lock(m_mainLock);
    if (index >= m_bundles.size())
        return false;
    BundleInfo& info = m_bundles[index];
    if (info.type == BundleType_Memory)
        return true;
    if (info.refCount > 1)
    {
        --info.refCount;
        return true;
    }
    const Path bundleFile = info.bundleFile;
    m_registry.cleanHeader(bundleFile);
    for (u32 i = m_openBundles.size(); i-- > 0;)
    {
        BundleFile* handle = m_openBundles[i].handle;
        if (!(handle->getPath() == bundleFile))
            continue;
        m_openBundles.erase(m_openBundles.begin() + i);
        // Flagged and checked in one step: a packed file destroyed meanwhile
        // on another thread either sees the flag (and deletes the handle) or
        // leaves the deletion to this call, never both, never neither.
        if (handle->flagForDeletion())
        {
            m_registry.release(bundleFile);
            delete handle;
        }
    }
    m_bundles.erase(m_bundles.begin() + index);
    ++m_changeCount;
    return true;
}

void BundleManager::unregisterBundleTag(const char* tag)
{
    if (!tag || !tag[0])
        return;
    ScopeLock<Mutex> lock(m_mainLock);
    u32 i = 0;
    while (i < m_bundles.size())
    {
        const u32 before = m_bundles.size();
        if (m_bundles[i].tag == tag)
        {
            unregisterBundle(i);
            // The registration went away: the next one moved to this index.
            if (m_bundles.size() < before)
                continue;
        }
        ++i;
    }
}

bool BundleManager::isRegistered(const Path& name)
{
    ScopeLock<Mutex> lock(m_mainLock);
    return findRegistration(name) >= 0;
}

u32 BundleManager::getBundleCount()
{
    ScopeLock<Mutex> lock(m_mainLock);
    return m_bundles.size();
}

BundleInfo BundleManager::getBundleInfo(u32 index)
{
    ScopeLock<Mutex> lock(m_mainLock);
    return index < m_bundles.size() ? m_bundles[index] : BundleInfo();
}

u32 BundleManager::getTrackedHandleCount()
{
    ScopeLock<Mutex> lock(m_mainLock);
    return m_openBundles.size();
}

u32 BundleManager::getTableHandleCount()
{
    ScopeLock<Mutex> lock(m_tableLock);
    return m_tableBundles.size();
}

String8 BundleManager::getOpenProblem()
{
    ScopeLock<Mutex> lock(m_problemLock);
    return m_openProblem;
}

String8 BundleManager::getOpenProblemFolder()
{
    ScopeLock<Mutex> lock(m_problemLock);
    return m_openProblemFolder;
}

void BundleManager::keepProblem(const String8& problem, const String8& folder)
{
    ScopeLock<Mutex> lock(m_problemLock);
    if (!m_openProblem.isEmpty())
        return;
    m_openProblem = problem;
    m_openProblemFolder = folder;
}

void BundleManager::noteOpenFailure(const Path& bundleFile, const BundleFile* handle, u32 priority)
{
    {
        ScopeLock<Mutex> lock(m_problemLock);
        for (u32 i = 0; i < m_failedBundles.size(); ++i)
        {
            if (m_failedBundles[i] == bundleFile)
                return;
        }
        m_failedBundles.push_back(bundleFile);
    }
    String8 problem = String8("the bundle ") + bundleFile.getBasename();
    if (handle && !handle->getProblemPart().isEmpty())
        problem += String8(" is damaged at its ") + handle->getProblemPart();
    else
        problem += " cannot be opened";
    keepOrLeaveOut(problem, bundleFile, priority, "not registered");
}

void BundleManager::noteDamagedEntry(const Path& bundleFile, const Path& entry, u32 priority)
{
    keepOrLeaveOut(String8("the bundle ") + bundleFile.getBasename() + " is damaged at its entry " +
                       entry.getBasename(),
                   bundleFile, priority, "the entry is not read");
}

void BundleManager::keepOrLeaveOut(const String8& problem, const Path& bundleFile, u32 priority, const char* leftOut)
{
    bool inPackage = false;
    const String8 folder = folderOf(bundleFile, inPackage);
    // An episode downloaded into the device folders is content the game can
    // do without: the run goes on without it. The application's own data
    // cannot be done without: the problem is kept for the run to tell.
    if (priority == EpisodePriority && !folder.isEmpty() && !inPackage)
    {
        ZOR_LOG_WARNING("downloaded episode: %s, in the folder %s: %s, the game goes on without it", problem.cStr(),
                        folder.cStr(), leftOut);
        return;
    }
    keepProblem(problem, folder);
}

void BundleManager::clearOpenFailure(const Path& bundleFile)
{
    ScopeLock<Mutex> lock(m_problemLock);
    for (u32 i = 0; i < m_failedBundles.size(); ++i)
    {
        if (m_failedBundles[i] == bundleFile)
        {
            m_failedBundles.erase(m_failedBundles.begin() + i);
            return;
        }
    }
}

bool BundleManager::hasOpenFailed(const Path& bundleFile)
{
    ScopeLock<Mutex> lock(m_problemLock);
    for (u32 i = 0; i < m_failedBundles.size(); ++i)
    {
        if (m_failedBundles[i] == bundleFile)
            return true;
    }
    return false;
}

BundleFile* BundleManager::openBundle(const BundleInfo& info, bool track, bool share)
{
    SharableBundleHeader* header = m_registry.acquireHeader(info.bundleFile);
    const bool isNew = header == nullptr;
    if (isNew)
    {
        header = new (MemoryId::mId_File) SharableBundleHeader();
        if (!header)
            return nullptr;
    }
    BundleFile* handle = new (MemoryId::mId_File) BundleFile();
    u32 buildNumber = 0;
    if (handle)
        handle->setManager(this);
    if (!handle || !handle->openBundle(info.bundleFile, info.type, header, isNew, buildNumber))
    {
        noteOpenFailure(info.bundleFile, handle, info.priority);
        delete handle;
        if (isNew)
            delete header;
        else
            m_registry.release(info.bundleFile);
        return nullptr;
    }
    handle->setPriority(info.priority);
    header->priority = info.priority;
    if (isNew && share)
    {
        SharableBundleHeader* shared = header;
        if (!m_registry.add(info.bundleFile, shared))
        {
            // Another thread shared a header for this bundle first.
            handle->setHeader(shared);
        }
    }
    m_lastBuildNumber = buildNumber;
    if (track)
    {
        ScopeLock<Mutex> lock(m_mainLock);
        OpenBundleRef ref;
        ref.handle = handle;
        ref.threadId = currentThread();
        m_openBundles.push_back(ref);
    }
    return handle;
}

BundleFile* BundleManager::openBundle(const Path& bundleFile)
{
    BundleInfo info;
    {
        ScopeLock<Mutex> lock(m_mainLock);
        u32 i = 0;
        for (; i < m_bundles.size(); ++i)
        {
            if (m_bundles[i].bundleFile == bundleFile)
                break;
        }
        if (i == m_bundles.size())
            return nullptr;
        info = m_bundles[i];
    }
    return openBundle(info, true, true);
}

void BundleManager::deleteBundle(BundleFile* handle)
{
    if (!handle)
        return;
    {
        ScopeLock<Mutex> lock(m_mainLock);
        for (u32 i = 0; i < m_openBundles.size(); ++i)
        {
            if (m_openBundles[i].handle == handle)
            {
                m_openBundles.erase(m_openBundles.begin() + i);
                break;
            }
        }
    }
    {
        ScopeLock<Mutex> lock(m_tableLock);
        for (u32 i = 0; i < m_tableBundles.size(); ++i)
        {
            if (m_tableBundles[i].handle == handle)
            {
                m_tableBundles.erase(m_tableBundles.begin() + i);
                break;
            }
        }
    }
    m_registry.release(handle->getPath());
    delete handle;
}

BundleFile* BundleManager::findTrackedHandle(const Path& bundleFile, u32 threadId)
{
    ScopeLock<Mutex> lock(m_mainLock);
    for (u32 i = m_openBundles.size(); i-- > 0;)
    {
        const OpenBundleRef& ref = m_openBundles[i];
        if (ref.threadId == threadId && ref.handle->getPath() == bundleFile)
            return ref.handle;
    }
    return nullptr;
}

BundleFile* BundleManager::getBundle(const Path& path)
{
    const u32 thread = currentThread();

    // The patch comes first.
    Path patchFile;
    SharableBundleHeader* patchHeader = nullptr;
    if (m_registry.searchFileInPatch(path, patchFile, patchHeader))
    {
        {
            ScopeLock<Mutex> lock(m_mainLock);
            for (u32 i = m_openBundles.size(); i-- > 0;)
            {
                const OpenBundleRef& ref = m_openBundles[i];
                if (ref.threadId == thread && ref.handle->getHeader() == patchHeader)
                    return ref.handle;
            }
        }
        if (BundleFile* handle = openBundle(patchFile))
            return handle;
    }

    {
        ScopeLock<Mutex> lock(m_mainLock);
        for (i32 priority = 4; priority >= 0; --priority)
        {
            for (u32 i = m_openBundles.size(); i-- > 0;)
            {
                const OpenBundleRef& ref = m_openBundles[i];
                BundleFile* handle = ref.handle;
                const bool usable = handle->getType() == BundleType_Memory ||
                                    (ref.threadId == thread && handle->getPriority() == static_cast<u32>(priority));
                if (usable && handle->fileExists(path))
                    return handle;
            }
        }
    }

    const Path registered = m_registry.searchFile(path);
    if (!registered.isEmpty())
    {
        if (BundleFile* handle = openBundle(registered))
            return handle;
    }

    Path tableName;
    {
        ScopeLock<Mutex> lock(m_tableLock);
        if (!m_globalFat)
            return nullptr;
        tableName = m_globalFat->findBundleContaining(path);
    }
    if (tableName.isEmpty())
        return nullptr;
    Path bundleFile = tableName;
    FmtBundleFilename(bundleFile);

    ScopeLock<Mutex> lock(m_tableLock);
    for (u32 i = 0; i < m_tableBundles.size(); ++i)
    {
        const OpenBundleRef& ref = m_tableBundles[i];
        if (ref.threadId == thread && ref.handle->getPath() == bundleFile)
            return ref.handle;
    }
    // A bundle that failed to open has logged why: not again for each file.
    if (hasOpenFailed(bundleFile))
        return nullptr;
    BundleInfo info;
    info.bundleFile = bundleFile;
    info.type = BundleType_Default;
    info.priority = 0;
    BundleFile* handle = openBundle(info, false, true);
    if (!handle)
        return nullptr;
    OpenBundleRef ref;
    ref.handle = handle;
    ref.threadId = thread;
    m_tableBundles.push_back(ref);
    return handle;
}

Filepack* BundleManager::fileOpen(const Path& path, u32 mode)
{
    if (FileManager* manager = FileManager::getptr())
    {
        if (Filepack* cached = manager->openCachedFile(path))
        {
            if (mode != FilepackMode_Stored && !cached->readFileToBuffer(FilepackMode_Content))
            {
                delete cached;
                return nullptr;
            }
            return cached;
        }
    }
    BundleFile* bundle = getBundle(path);
    return bundle ? bundle->fileOpen(path, mode) : nullptr;
}

bool BundleManager::fileExists(const Path& path)
{
    {
        ScopeLock<Mutex> lock(m_tableLock);
        if (m_globalFat)
            return !m_globalFat->findBundleContaining(path).isEmpty();
    }
    ScopeLock<Mutex> lock(m_mainLock);
    for (u32 i = 0; i < m_openBundles.size(); ++i)
    {
        if (m_openBundles[i].handle->fileExists(path))
            return true;
    }
    return false;
}

u32 BundleManager::fileGetSize(const Path& path)
{
    BundleFile* bundle = getBundle(path);
    if (!bundle)
        return 0;
    const u32 value = bundle->fileGetSize(path);
    bundle->checkNeedDeletion();
    return value;
}

u32 BundleManager::fileGetCompressedSize(const Path& path)
{
    BundleFile* bundle = getBundle(path);
    if (!bundle)
        return 0;
    const u32 value = bundle->fileGetCompressedSize(path);
    bundle->checkNeedDeletion();
    return value;
}

u64 BundleManager::fileGetLastTimeWriteAccess(const Path& path)
{
    BundleFile* bundle = getBundle(path);
    if (!bundle)
        return 0;
    const u64 value = bundle->fileGetLastTimeWriteAccess(path);
    bundle->checkNeedDeletion();
    return value;
}

bool BundleManager::getBundleContaining(const Path& path, Path& name)
{
    ScopeLock<Mutex> lock(m_tableLock);
    if (!m_globalFat)
        return false;
    name = m_globalFat->findBundleContaining(path);
    return !name.isEmpty();
}

u64 BundleManager::registerGlobalPositionBundle(const Path& bundleFile)
{
    // Looked up and inserted under one lock, so that two threads registering
    // the same new bundle file get one position.
    ScopeLock<Mutex> lock(m_positionLock);
    map<Path, u64>::iterator it = m_globalPositions.find(bundleFile);
    if (it != m_globalPositions.end())
        return it->second;
    m_positionCounter += GlobalPositionStep;
    m_globalPositions.insert(bundleFile, m_positionCounter);
    return m_positionCounter;
}

u64 BundleManager::getGlobalPositionForBundle(const Path& bundleFile)
{
    ScopeLock<Mutex> lock(m_positionLock);
    map<Path, u64>::iterator it = m_globalPositions.find(bundleFile);
    return it == m_globalPositions.end() ? 0 : it->second;
}

bool BundleManager::getPositionInBundle(const Path& path, FilesPosition* position)
{
    if (!position)
        return false;
    // The text on the stack: placing a batch's files allocates nothing.
    char text[Path::TextBufferSize];
    path.toBuffer(text);
    if (std::strstr(text, "bnk.ckd"))
    {
        position->offset = FilesPosition::UnknownOffset;
        return false;
    }
    BundleFile* bundle = getBundle(path);
    if (!bundle)
    {
        position->offset = FilesPosition::UnknownOffset;
        return false;
    }
    position->bundle = bundle;
    bundle->fileGetPosition(path, position);
    return true;
}

void BundleManager::orderLoad(vector<FilesPosition*, MemoryId::mId_Vector>& positions)
{
    for (u32 i = 0; i < positions.size(); ++i)
        getPositionInBundle(positions[i]->cookedPath, positions[i]);
    std::sort(positions.begin(), positions.end(),
              [](const FilesPosition* a, const FilesPosition* b) { return sortKey(a) < sortKey(b); });
}

void BundleManager::flushSecureBundles()
{
    vector<BundleFile*, MemoryId::mId_Vector> handles;
    {
        ScopeLock<Mutex> lock(m_tableLock);
        for (u32 i = 0; i < m_tableBundles.size(); ++i)
            handles.push_back(m_tableBundles[i].handle);
        m_tableBundles.clear();
    }
    for (u32 i = 0; i < handles.size(); ++i)
        handles[i]->requestDeletion();
}
} // namespace ZOR
