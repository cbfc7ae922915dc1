#include "core/file/hwFile.h"

#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/file/RelativeName.h"
#include "core/log/Log.h"
#include "core/string/String8.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace ZOR
{
namespace
{
FILE* stdioOpen(const char* path, const char* mode)
{
    return std::fopen(path, mode);
}

int stdioSeek(FILE* stream, i64 offset, int origin)
{
    return fseeko(stream, static_cast<off_t>(offset), origin);
}

i64 stdioTell(FILE* stream)
{
    return static_cast<i64>(ftello(stream));
}

const hwFile::Stdio s_defaultStdio = {&stdioOpen, &std::fread, &std::fwrite, &std::fclose,
                                      &stdioSeek, &stdioTell,  &::unlink};
hwFile::Stdio s_stdio = s_defaultStdio;

std::atomic<hwFile::DownloadContentLookup> s_downloadContentLookup{nullptr};

// Platform text of a path: the file server's mapping, or the path's own text
// (with '/' separators) while no file server exists.
String8 platformName(const Path& path)
{
    if (FileServer* server = FileServer::getptr())
        return server->platformString8FromPath(path);
    String8 text;
    path.toString8(text);
    text.replace('\\', '/');
    return text;
}

// A name that can be placed in a device folder at all: not empty and not a
// directory.
bool isFileName(const String8& name)
{
    if (name.isEmpty())
        return false;
    const char last = name[name.getLen() - 1];
    return last != '/' && last != '\\';
}

// Opens the first of Documents + name, Application Support + name that opens
// for reading (its full path into opened when given); null when none does.
FILE* openInDeviceFolders(const String8& name, String8* opened = nullptr)
{
    if (!DeviceFolders::hasFolders() || !isFileName(name))
        return nullptr;
    if (RelativeName::hasDotDotComponent(name.cStr()))
    {
        ZOR_LOG_ERROR("hwFile: '%s' leaves the device folders, not read", name.cStr());
        return nullptr;
    }
    String8 folder;
    DeviceFolders::getDocumentsFolder(folder);
    String8 fullPath = folder + name;
    FILE* stream = s_stdio.open(fullPath.cStr(), "rb");
    if (!stream)
    {
        DeviceFolders::getApplicationSupportFolder(folder);
        if (folder.isEmpty())
            return nullptr;
        fullPath = folder + name;
        stream = s_stdio.open(fullPath.cStr(), "rb");
    }
    if (stream && opened)
        *opened = fullPath;
    return stream;
}

// Size of an open stream, its position left as it was; 0 with a log line
// when the stream cannot be measured.
u64 streamSize(FILE* stream)
{
    const i64 position = s_stdio.tell(stream);
    if (position < 0 || s_stdio.seek(stream, 0, SEEK_END) != 0)
    {
        ZOR_LOG_ERROR("hwFile: cannot measure the file");
        return 0;
    }
    const i64 size = s_stdio.tell(stream);
    if (s_stdio.seek(stream, position, SEEK_SET) != 0)
        ZOR_LOG_ERROR("hwFile: cannot restore the position after measuring the file");
    if (size < 0)
    {
        ZOR_LOG_ERROR("hwFile: cannot measure the file");
        return 0;
    }
    return static_cast<u64>(size);
}

// Opens the file of name for reading in the search order: package resource,
// Documents, Application Support.
FILE* openForReading(const String8& name)
{
    String8 resourcePath;
    if (hwFile::getFileResourcePath(name, resourcePath))
        return s_stdio.open(resourcePath.cStr(), "rb");
    return openInDeviceFolders(name);
}
} // namespace

void hwFile::setStdio(const Stdio* stdio)
{
    s_stdio = stdio ? *stdio : s_defaultStdio;
}

const hwFile::Stdio& hwFile::getStdio()
{
    return s_stdio;
}

hwFile::DownloadContentLookup hwFile::setDownloadContentLookup(DownloadContentLookup lookup)
{
    return s_downloadContentLookup.exchange(lookup);
}

hwFile::~hwFile()
{
    close();
}

bool hwFile::openStream(const char* fullPath, const char* mode)
{
    m_handle = s_stdio.open(fullPath, mode);
    return m_handle != nullptr;
}

String8 hwFile::openName(const Path& path)
{
    String8 name;
    DownloadContentLookup download = s_downloadContentLookup.load();
    if (!(download && download(path, name)))
        name = platformName(path);
    return name;
}

bool hwFile::open(const Path& path, u32 mode, u32)
{
    const String8 name = openName(path);

    // A stream still open from an earlier open is closed, not dropped.
    close();

    const bool writing = (mode & Mode_Write) != 0;
    String8 resourcePath;
    if (getFileResourcePath(name, resourcePath))
    {
        if (writing)
        {
            ZOR_LOG_ERROR("hwFile: '%s' is a package resource and cannot be written", name.cStr());
            return false;
        }
        return openStream(resourcePath.cStr(), "rb");
    }

    if (!DeviceFolders::hasFolders())
        return false;
    if (!isFileName(name))
    {
        ZOR_LOG_ERROR("hwFile: '%s' names no file", name.cStr());
        return false;
    }

    if (writing)
    {
        if (!isSafeDeviceName(name.cStr()))
        {
            ZOR_LOG_ERROR("hwFile: '%s' leaves the Documents folder, not written", name.cStr());
            return false;
        }
        String8 fullPath;
        DeviceFolders::getDocumentsFolder(fullPath);
        fullPath += name;
        if (!openStream(fullPath.cStr(), "wb"))
        {
            ZOR_LOG_ERROR("hwFile: cannot open '%s' for writing", fullPath.cStr());
            return false;
        }
        return true;
    }

    m_handle = openInDeviceFolders(name);
    return m_handle != nullptr;
}

bool hwFile::read(void* dst, u32 n, u32* got)
{
    if (got)
        *got = 0;
    if (!m_handle)
    {
        ZOR_LOG_ERROR("hwFile: read on a closed file");
        return false;
    }
    if (n == 0)
        return false;
    if (dst == nullptr)
    {
        ZOR_LOG_ERROR("hwFile: read into no buffer");
        return false;
    }
    const size_t count = s_stdio.read(dst, 1, n, m_handle);
    const u32 bytes = count > n ? n : static_cast<u32>(count);
    if (got)
        *got = bytes;
    return bytes > 0;
}

bool hwFile::read(void* dst, u32 n)
{
    if (!m_handle)
        return false;
    if (n == 0)
        return true;
    if (dst == nullptr)
    {
        ZOR_LOG_ERROR("hwFile: read into no buffer");
        return false;
    }
    const size_t count = s_stdio.read(dst, 1, n, m_handle);
    if (count != n)
    {
        ZOR_LOG_ERROR("hwFile: read %zu of %u bytes", count, n);
        return false;
    }
    return true;
}

bool hwFile::write(const void* src, u32 n, u32* put)
{
    if (put)
        *put = 0;
    if (!m_handle)
        return false;
    if (n == 0)
        return true;
    if (src == nullptr)
    {
        ZOR_LOG_ERROR("hwFile: write from no buffer");
        return false;
    }
    const size_t count = s_stdio.write(src, 1, n, m_handle);
    const u32 bytes = count > n ? n : static_cast<u32>(count);
    if (put)
        *put = bytes;
    if (bytes != n)
    {
        ZOR_LOG_ERROR("hwFile: wrote %u of %u bytes", bytes, n);
        return false;
    }
    return true;
}

bool hwFile::write(const void* src, u32 n)
{
    u32 put = 0;
    return write(src, n, &put);
}

bool hwFile::close()
{
    if (!m_handle)
        return true;
    const int result = s_stdio.close(m_handle);
    m_handle = nullptr;
    if (result != 0)
    {
        ZOR_LOG_ERROR("hwFile: close failed");
        return false;
    }
    return true;
}

u64 hwFile::getLength()
{
    return m_handle ? streamSize(m_handle) : 0;
}

u64 hwFile::seek(i64 offset, u16 origin)
{
    if (!m_handle)
        return 0;
    int whence = SEEK_SET;
    if (origin == 1)
        whence = SEEK_CUR;
    else if (origin == 2)
        whence = SEEK_END;
    else if (origin != 0)
        ZOR_LOG_ERROR("hwFile: seek origin %u unknown, position kept", static_cast<u32>(origin));
    if (origin <= 2 && s_stdio.seek(m_handle, offset, whence) != 0)
        ZOR_LOG_ERROR("hwFile: seek to %lld (origin %u) failed", static_cast<long long>(offset),
                      static_cast<u32>(origin));
    const i64 position = s_stdio.tell(m_handle);
    return position < 0 ? 0 : static_cast<u64>(position);
}

void* hwFile::getHandle()
{
    return m_handle;
}

bool hwFile::exists(const Path& path)
{
    if (!DeviceFolders::hasFolders())
        return false;
    const String8 name = platformName(path);
    String8 resourcePath;
    if (getFileResourcePath(name, resourcePath))
        return true;
    FILE* stream = openInDeviceFolders(name);
    if (!stream)
        return false;
    s_stdio.close(stream);
    return true;
}

bool hwFile::locate(const Path& path, String8& fullPath, bool& inPackage)
{
    inPackage = false;
    const String8 name = openName(path);
    if (getFileResourcePath(name, fullPath))
    {
        inPackage = true;
        return true;
    }
    FILE* stream = openInDeviceFolders(name, &fullPath);
    if (!stream)
    {
        fullPath.clear();
        return false;
    }
    s_stdio.close(stream);
    return true;
}

u64 hwFile::getFileSize(const Path& path)
{
    FILE* stream = openForReading(platformName(path));
    if (!stream)
        return 0;
    const u64 size = streamSize(stream);
    s_stdio.close(stream);
    return size;
}

bool hwFile::deleteFile(const Path& path)
{
    const String8 name = platformName(path);
    if (!DeviceFolders::hasFolders() || !isFileName(name))
        return false;
    if (!isSafeDeviceName(name.cStr()))
    {
        ZOR_LOG_ERROR("hwFile: '%s' leaves the Documents folder, not deleted", name.cStr());
        return false;
    }
    // A name the package holds names the package's file, which is read-only:
    // it is never removed, and neither is a Documents file of that name.
    String8 fullPath;
    if (getFileResourcePath(name, fullPath))
    {
        ZOR_LOG_WARNING("hwFile: cannot delete '%s'", fullPath.cStr());
        return false;
    }
    DeviceFolders::getDocumentsFolder(fullPath);
    fullPath += name;
    if (s_stdio.unlink(fullPath.cStr()) != 0)
    {
        ZOR_LOG_WARNING("hwFile: cannot delete '%s'", fullPath.cStr());
        return false;
    }
    return true;
}

u64 hwFile::getLastTimeWriteAccess(const Path&)
{
    return 0;
}

void hwFile::flushTimeWriteAccess(const Path&, u64) {}

bool hwFile::getFileResourcePath(const String8& name, String8& fullPath)
{
    fullPath.clear();
    DeviceFolders::ResourceLookup lookup = DeviceFolders::getResourceLookup();
    if (!lookup || name.isEmpty())
        return false;
    // The package is asked in ASCII; other names are no package resources.
    if (!String8::isAscii(name.cStr()))
        return false;

    // Extension: after the first '.' anywhere, directories included.
    const i32 dot = name.find('.');
    const String8 base = dot >= 0 ? name.substr(0, static_cast<u32>(dot)) : name;
    const String8 extension = dot >= 0 ? name.substr(static_cast<u32>(dot) + 1, name.getLen()) : String8();

    // Subdirectory: before the last '/'.
    i32 slash = -1;
    for (i32 i = static_cast<i32>(base.getLen()) - 1; i >= 0; --i)
    {
        if (base[static_cast<u32>(i)] == '/')
        {
            slash = i;
            break;
        }
    }
    const String8 subdirectory = slash >= 0 ? base.substr(0, static_cast<u32>(slash)) : String8();
    const String8 resource = slash >= 0 ? base.substr(static_cast<u32>(slash) + 1, base.getLen()) : base;

    String8 found;
    if (!lookup(resource.cStr(), extension.cStr(), subdirectory.cStr(), found) || found.isEmpty())
        return false;
    if (found.getLen() >= DeviceFolders::MaxFolderLength)
    {
        ZOR_LOG_ERROR("hwFile: resource path of %u characters is too long", found.getLen());
        return false;
    }
    fullPath = found;
    return true;
}

bool hwFile::isSafeDeviceName(const char* name)
{
    // The name is appended to the folder's path, so a leading '/' stays
    // inside it ("/x.sav" is Documents/x.sav); only a ".." step climbs out.
    return name != nullptr && name[0] != 0 && !RelativeName::hasDotDotComponent(name);
}
} // namespace ZOR
