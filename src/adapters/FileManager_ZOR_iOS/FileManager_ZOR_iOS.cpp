#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"

#include "adapters/AdapterEngineHooks.h"
#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"
#include "platform/files/FolderItems.h"

#include <cstring>
#include <strings.h>

namespace ZOR
{
namespace
{
bool endsWith(const String8& text, const char* suffix)
{
    const u32 length = static_cast<u32>(std::strlen(suffix));
    return text.getLen() >= length && std::strcmp(text.cStr() + text.getLen() - length, suffix) == 0;
}

// folder + name with exactly one separator between them.
String8 joinPath(const char* folder, const char* name)
{
    String8 result(folder ? folder : "");
    if (result.getLen() > 0 && result[result.getLen() - 1] != '/')
        result += '/';
    result += name ? name : "";
    return result;
}

// Whether a relative text has a "." or ".." step.
bool hasDotStep(const char* text)
{
    const char* step = text;
    while (true)
    {
        const char* end = step;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        const uPtr length = static_cast<uPtr>(end - step);
        if ((length == 1 && step[0] == '.') || (length == 2 && step[0] == '.' && step[1] == '.'))
            return true;
        if (!*end)
            return false;
        step = end + 1;
    }
}

// Mobile file managers alive: the adapters' tables stay installed until the
// last one goes.
u32 s_liveManagers = 0;
} // namespace

FileManager_ZOR_iOS::FileManager_ZOR_iOS()
{
    startup();
    // The adapters' tables: episode files failing their checks are fetched
    // again through our downloads.
    installAdapterEngineHooks();
    ++s_liveManagers;
}

FileManager_ZOR_iOS::~FileManager_ZOR_iOS()
{
    shutdown();
    releaseAsyncDownload();
    if (--s_liveManagers == 0)
        removeAdapterEngineHooks();
}

void FileManager_ZOR_iOS::startup()
{
    shutdown();
    m_downloader =
        FileDownloader::s_creator ? FileDownloader::s_creator(*this) : FileDownloader::createPlatformDownloader(*this);
}

void FileManager_ZOR_iOS::shutdown()
{
    delete m_downloader;
    m_downloader = nullptr;
}

bool FileManager_ZOR_iOS::isPlainName(const char* name)
{
    // Names below the folder ("maps/ep3.ipk") are fine; a "." or ".." step or
    // a leading '/' could name something outside it.
    if (!name || !name[0] || name[0] == '/')
        return false;
    return !hasDotStep(name);
}

void FileManager_ZOR_iOS::setDownloadFolder(const String8& folder)
{
    m_downloadFolder = folder;
    if (m_downloadFolder.getLen() > 0 && m_downloadFolder[m_downloadFolder.getLen() - 1] != '/')
        m_downloadFolder += '/';
}

String8 FileManager_ZOR_iOS::getDownloadFolder() const
{
    if (m_downloadFolder.getLen() > 0)
        return m_downloadFolder;
    if (Singletons::m_this && Singletons::m_this->m_systemAdapter)
        return Singletons::m_this->m_systemAdapter->getDeviceInfo().applicationSupportDirectory;
    return gDeviceInfo.applicationSupportDirectory;
}

bool FileManager_ZOR_iOS::resolveInDownloadFolder(const String8& text, String8& real) const
{
    const String8 folder = getDownloadFolder();
    if (folder.getLen() == 0 || text.getLen() <= folder.getLen())
        return false;
    // Engine paths are lower case: the folder part is matched without case,
    // and the item is reached under the folder's real spelling.
    if (strncasecmp(text.cStr(), folder.cStr(), folder.getLen()) != 0)
        return false;
    const char* rest = text.cStr() + folder.getLen();
    // A "." or ".." step could lead back out of the folder.
    if (hasDotStep(rest))
        return false;
    real = folder + rest;
    return true;
}

bool FileManager_ZOR_iOS::enumerateDownloadContents(vector<Path>& contents)
{
    const String8 folder = getDownloadFolder();
    vector<String8> entries;
    if (!FolderItems::listTree(folder.cStr(), entries))
        return false;
    bool found = false;
    for (const String8& entry : entries)
    {
        ZOR_LOG_INFO("Dlc Content Found : %s", entry.cStr());
        if (endsWith(entry, ".ipk"))
        {
            contents.push_back(Path(entry));
            found = true;
        }
    }
    return found;
}

bool FileManager_ZOR_iOS::deleteDownloadContent(const Path& path)
{
    String8 text;
    path.toString8(text);
    String8 real;
    if (!resolveInDownloadFolder(text, real))
    {
        ZOR_LOG_WARNING("Refusing to delete %s: not inside the download folder", text.cStr());
        return false;
    }
    String8 error;
    if (!FolderItems::removeItem(real.cStr(), error))
        ZOR_LOG_ERROR("removeItemAtPath failed on %s ! Error - %s", real.cStr(), error.cStr());
    forgetExistingUnder(real);
    return true;
}

bool FileManager_ZOR_iOS::prepareDownloadContentFile(const Path&, String8&)
{
    return false;
}

bool FileManager_ZOR_iOS::isDownloadContentFile(const Path& path)
{
    String8 text;
    path.toString8(text);
    const String8 folder = getDownloadFolder();
    if (folder.getLen() == 0)
        return false;
    // Anywhere in the text: the same folder may be reached under a longer
    // path (a link above the home folder). Engine paths are lower case.
    for (const char* at = text.cStr(); *at; ++at)
        if (strncasecmp(at, folder.cStr(), folder.getLen()) == 0)
            return true;
    return false;
}

void FileManager_ZOR_iOS::asynchUrlDownload(const char* url, const char* localName, const char*, i32)
{
    if (localName && localName[0] && !isPlainName(localName))
    {
        ZOR_LOG_ERROR("Download of %s refused: local name \"%s\" is not a plain file name", url ? url : "", localName);
        m_currentDownloadId = -1;
        completeDownload(-1, nullptr);
        return;
    }
    if (!m_downloader)
    {
        m_currentDownloadId = -1;
        completeDownload(-1, nullptr);
        return;
    }
    m_downloader->setDestFilename(String8(localName ? localName : ""));
    m_currentDownloadId = m_downloader->downloadFileAsynchronously(url ? url : "");
}

bool FileManager_ZOR_iOS::isAsyncDownloadComplete(const char* name)
{
    return m_downloader && m_downloader->getCompletion(name ? name : "") == 100;
}

void* FileManager_ZOR_iOS::completeAndRetrieveAsyncDownload(i32, i32& size)
{
    size = m_completedSize;
    return m_completedBytes;
}

bool FileManager_ZOR_iOS::isSilentDownloadComplete(i32 index)
{
    return m_downloader && m_downloader->getCompletion(index) == 100;
}

void FileManager_ZOR_iOS::releaseAsyncDownload()
{
    Memory::free(m_completedBytes);
    m_completedBytes = nullptr;
    m_currentDownloadId = -1;
    m_completedSize = 0;
}

u32 FileManager_ZOR_iOS::updateDownloads()
{
    return m_downloader ? m_downloader->update() : 0;
}

void FileManager_ZOR_iOS::completeDownload(i32 size, const u8* bytes)
{
    // A completion that arrives before the previous one was released replaces
    // it: its copy is freed here, not leaked.
    Memory::free(m_completedBytes);
    m_completedBytes = nullptr;
    if (size > 0 && !bytes)
    {
        ZOR_LOG_ERROR("Download completed with %d bytes but no data: treated as failed", size);
        size = -1;
    }
    m_completedSize = size;
    if (size > 0)
    {
        m_completedBytes = static_cast<u8*>(Memory::mallocCategory(static_cast<uPtr>(size), MemoryId::mId_File));
        if (!m_completedBytes)
        {
            ZOR_LOG_ERROR("Out of memory keeping a downloaded file of %d bytes", size);
            m_completedSize = -1;
            return;
        }
        std::memcpy(m_completedBytes, bytes, static_cast<size_t>(size));
    }
}

i32 FileManager_ZOR_iOS::getFileDownloadProgression(const char* name)
{
    return m_downloader ? m_downloader->getCompletion(name ? name : "") : 0;
}

i32 FileManager_ZOR_iOS::getFileDownloadProgression(i32 index)
{
    return m_downloader ? m_downloader->getCompletion(index) : 0;
}

bool FileManager_ZOR_iOS::fileExistIn(const char* folder, const char* name)
{
    if (!isPlainName(name))
        return false;
    return FolderItems::isFile(joinPath(folder, name).cStr());
}

bool FileManager_ZOR_iOS::fileExist(const char* path)
{
    if (!path || !path[0])
        return false;
    // Only the very path found earlier answers from the cache: a cached path
    // that merely contains this one ("a.ipk" in "data.ipk") says nothing of
    // it, and removals and renames drop their answers, so that a deleted
    // download is not taken for present.
    for (const String8& known : m_existingFiles)
        if (known == path)
            return true;
    if (!FolderItems::exists(path))
        return false;
    m_existingFiles.push_back(String8(path));
    return true;
}

void FileManager_ZOR_iOS::forgetExistingUnder(const String8& path)
{
    const u32 length = path.getLen();
    for (u32 i = m_existingFiles.size(); i-- > 0;)
    {
        const String8& known = m_existingFiles[i];
        const bool same = known == path;
        const bool under = known.getLen() > length && std::strncmp(known.cStr(), path.cStr(), length) == 0 &&
                           (known[length] == '/' || path[length - 1] == '/');
        if (same || under)
            m_existingFiles.erase(m_existingFiles.begin() + i);
    }
}

void FileManager_ZOR_iOS::renameFile(const char* folder, const char* oldName, const char* newName)
{
    if (!isPlainName(oldName) || !isPlainName(newName))
    {
        ZOR_LOG_ERROR("Rename refused: \"%s\" to \"%s\" are not plain file names", oldName ? oldName : "",
                      newName ? newName : "");
        return;
    }
    const String8 from = joinPath(folder, oldName);
    const String8 to = joinPath(folder, newName);
    String8 error;
    FolderItems::moveItem(from.cStr(), to.cStr(), error);
    // Whatever happened, neither path may keep a stale answer.
    forgetExistingUnder(from);
    forgetExistingUnder(to);
}

i32 FileManager_ZOR_iOS::checkDownloadErrorFor(const char* name)
{
    return m_downloader && m_downloader->getErrorText(name ? name : "").getLen() > 0 ? 1 : 0;
}

i32 FileManager_ZOR_iOS::checkDownloadErrorFor(i32 index)
{
    return m_downloader && m_downloader->getErrorText(index).getLen() > 0 ? 1 : 0;
}

i32 FileManager_ZOR_iOS::checkDomaineErrorFor(i32 index)
{
    return m_downloader && m_downloader->getErrorText(index) == "Disk error" ? 1 : 0;
}

i32 FileManager_ZOR_iOS::getDownloadingIdxFromFileName(const char* name)
{
    return m_downloader ? m_downloader->getIndexFromFileName(name ? name : "") : -1;
}

bool FileManager_ZOR_iOS::isFreeSpaceIncreased()
{
    return m_downloader && m_downloader->isFreeSpaceIncreased();
}

void FileManager_ZOR_iOS::resetSession()
{
    if (m_downloader)
        m_downloader->resetSession();
}

void FileManager_ZOR_iOS::clean()
{
    if (m_downloader)
        m_downloader->clean();
}

bool FileManager_ZOR_iOS::isResetSessionComplete()
{
    return m_downloader && m_downloader->isResetSessionComplete();
}
} // namespace ZOR
