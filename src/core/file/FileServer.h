#pragma once

#include "core/TemplateSingleton.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "core/types.h"

// The file server maps source paths of the game data to the cooked files the
// device reads, kept in a per-platform cooked folder, and converts between
// engine paths and the texts the platform's file functions take. It is a
// singleton created by the manager registry at start-up.

namespace ZOR
{
class FileServer : public TemplateSingleton<FileServer>
{
public:
    // Becomes the singleton instance: empty root, empty cooked folder, no platform.
    FileServer();
    // Releases its paths and texts; forgets the instance when it is this server.
    ~FileServer();

    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // Text that prefixes engine paths to make platform paths (empty on iOS).
    const String8& getRootPath() const { return m_rootPath; }
    // Cooked folder of the current platform (empty before the platform is set).
    const Path& getCookedFolder() const { return m_cookedFolder; }
    // The current cooked platform (none before the platform is set).
    const Platform& getPlatform() const { return m_platform; }

private:
    String8 m_rootPath;
    Path m_cookedFolder;
    Platform m_platform;
};
} // namespace ZOR
