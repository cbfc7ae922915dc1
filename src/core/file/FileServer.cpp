#include "core/file/FileServer.h"

#include "core/log/Log.h"

#include <cctype>

namespace ZOR
{
namespace
{
// True when text starts with root, compared without regard to case and with
// '/' and '\\' taken as the same separator.
bool startsWithRoot(const String8& text, const String8& root)
{
    if (text.getLen() < root.getLen())
        return false;
    for (u32 i = 0; i < root.getLen(); ++i)
    {
        char a = text[i];
        char b = root[i];
        if (a == '\\')
            a = '/';
        if (b == '\\')
            b = '/';
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b)))
            return false;
    }
    return true;
}
} // namespace

FileServer::FileServer()
{
    _instance = this;
}

// The members release their texts and the cooked folder's directory entry;
// the base forgets the instance when it is this server.
FileServer::~FileServer() = default;

Path FileServer::buildCookedFolder(const Platform& platform)
{
    String8 text("CACHE/ZOR_COOKED/");
    text += platform.getString();
    Path folder(text);
    folder.setDirectory();
    return folder;
}

void FileServer::rebuildCookDepot(const Platform& platform)
{
    m_cookedFolder = buildCookedFolder(platform);
    m_platform = platform;
}

String8 FileServer::getBaseName(const Path& path, bool, const Platform&, const String8& extension) const
{
    String8 name;
    name.setTextFormat("%s.%s", path.getBasename(), extension.cStr());
    return name;
}

Path FileServer::cookedNameIn(const Path& folder, const Path& source) const
{
    Path cooked = folder.copyAndAppendPath(source.getDirectory());
    if ((cooked.getFlags() & Path::Flag_TextCut) != 0)
        ZOR_LOG_ERROR("FileServer: cooked folder of '%s' is longer than %u characters and is cut",
                      source.getDirectoryText(), Path::MaxTextLength);
    const String8 name = getBaseName(source, false, m_platform, String8("ckd"));
    if (name.getLen() > Path::MaxBasenameLength)
        ZOR_LOG_ERROR("FileServer: cooked name '%s' is longer than %u characters and is cut", name.cStr(),
                      Path::MaxBasenameLength);
    cooked.changeBasename(name);
    return cooked;
}

Path FileServer::getCookedName(const Path& source, bool) const
{
    if (source.isInsideDirectory(m_cookedFolder))
        return source;
    return cookedNameIn(m_cookedFolder, source);
}

Path FileServer::getCookedNamePlatform(const Path& source, const Platform& platform, bool) const
{
    const Path folder = buildCookedFolder(platform);
    if (source.isInsideDirectory(folder))
        return source;
    return cookedNameIn(folder, source);
}

bool FileServer::getDirectoryFromCookedFolder(Path& out, const Path& source) const
{
    if (source.isInsideDirectory(m_cookedFolder))
        return false;
    out = m_cookedFolder.copyAndAppendPath(source.getDirectory());
    return true;
}

bool FileServer::getDirectoryFromCookedFolderPlatform(Path& out, const Path& source, const Platform& platform) const
{
    const Path folder = buildCookedFolder(platform);
    if (source.isInsideDirectory(folder))
        return false;
    out = folder.copyAndAppendPath(source.getDirectory());
    return true;
}

Path FileServer::getPathNameByContext(const Path& path)
{
    const FileServer* server = getptr();
    return server ? server->getCookedName(path) : path;
}

Path FileServer::pathFromPlatformString8(const String8& text) const
{
    Path path;
    if (!m_rootPath.isEmpty() && startsWithRoot(text, m_rootPath))
        path.fromString8(text.substr(m_rootPath.getLen(), text.getLen()), 0);
    else
        path.fromString8(text, Flag_NoRoot);
    return path;
}

String8 FileServer::platformString8FromPath(const Path& path) const
{
    String8 full;
    path.toString8(full);
    String8 text;
    if ((path.getFlags() & Flag_NoRoot) == 0 && !m_rootPath.isEmpty())
        text = m_rootPath + full;
    else
        text = full;
    text.replace('\\', '/');
    return text;
}
} // namespace ZOR
