#include "core/file/DeviceFolders.h"

#include "core/log/Log.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"

#include <atomic>
#include <cstring>

namespace ZOR
{
namespace
{
// The folders are set at start-up and read by every file look-up; the texts
// are kept in fixed buffers so that no string memory outlives the thread pools.
struct FolderStore
{
    Mutex m_mutex;
    char m_documents[DeviceFolders::MaxFolderLength] = {};
    char m_applicationSupport[DeviceFolders::MaxFolderLength] = {};
};

FolderStore& store()
{
    static FolderStore s_store;
    return s_store;
}

std::atomic<DeviceFolders::ResourceLookup> s_resourceLookup{nullptr};

bool fits(const char* text)
{
    return text == nullptr || std::strlen(text) < DeviceFolders::MaxFolderLength;
}
} // namespace

namespace DeviceFolders
{
void setFolders(const char* documents, const char* applicationSupport)
{
    FolderStore& folders = store();
    ScopeLock<Mutex> lock(folders.m_mutex);
    folders.m_documents[0] = 0;
    folders.m_applicationSupport[0] = 0;
    if (documents == nullptr || documents[0] == 0)
        return;
    if (!fits(documents) || !fits(applicationSupport))
    {
        ZOR_LOG_ERROR("DeviceFolders: folder text longer than %u characters refused", MaxFolderLength - 1);
        return;
    }
    std::strcpy(folders.m_documents, documents);
    if (applicationSupport != nullptr)
        std::strcpy(folders.m_applicationSupport, applicationSupport);
}

void clearFolders()
{
    setFolders(nullptr, nullptr);
}

bool hasFolders()
{
    FolderStore& folders = store();
    ScopeLock<Mutex> lock(folders.m_mutex);
    return folders.m_documents[0] != 0;
}

void getDocumentsFolder(String8& out)
{
    FolderStore& folders = store();
    ScopeLock<Mutex> lock(folders.m_mutex);
    out.setText(folders.m_documents);
}

void getApplicationSupportFolder(String8& out)
{
    FolderStore& folders = store();
    ScopeLock<Mutex> lock(folders.m_mutex);
    out.setText(folders.m_applicationSupport);
}

ResourceLookup setResourceLookup(ResourceLookup lookup)
{
    return s_resourceLookup.exchange(lookup);
}

ResourceLookup getResourceLookup()
{
    return s_resourceLookup.load();
}
} // namespace DeviceFolders
} // namespace ZOR
