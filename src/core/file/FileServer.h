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
//
// Cooked folder: "CACHE/ZOR_COOKED/" + platform name + "/", normalised by
// Path (cache/zor_cooked/ios/ for IOS). Cooked file: the source file name
// with ".ckd" added, in the cooked folder + the source's directory.

namespace ZOR
{
class FileServer : public TemplateSingleton<FileServer>
{
public:
    // Caller's path flag: the path was made from a platform text that does
    // not start with the root path and is used without the root.
    static constexpr u32 Flag_NoRoot = 0x1;

    // Becomes the singleton instance: empty root, empty cooked folder, no platform.
    FileServer();
    // Releases its paths and texts; forgets the instance when it is this server.
    ~FileServer();

    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // Cooked folder of the platform, stored as the current one with the platform.
    void rebuildCookDepot(const Platform& platform);

    // Cooked path of a source path for the current platform; a path already
    // inside the cooked folder comes back unchanged. The bool has no effect.
    Path getCookedName(const Path& source, bool unused = false) const;
    // The same for the given platform's cooked folder.
    Path getCookedNamePlatform(const Path& source, const Platform& platform, bool unused = false) const;
    // False when source already lies in the cooked folder; else out = cooked
    // folder + source's directory and true.
    bool getDirectoryFromCookedFolder(Path& out, const Path& source) const;
    bool getDirectoryFromCookedFolderPlatform(Path& out, const Path& source, const Platform& platform) const;
    // "%s.%s" of the path's file name and the extension (the bool and the
    // platform are not used).
    String8 getBaseName(const Path& path, bool unused, const Platform& platform, const String8& extension) const;
    // getCookedName of the singleton (the path itself without a file server).
    static Path getPathNameByContext(const Path& path);

    // Engine path of a platform text: the text after the root path when it
    // starts with it (flags 0), else the whole text with Flag_NoRoot.
    Path pathFromPlatformString8(const String8& text) const;
    // Platform text of an engine path: root + full text (unless the path
    // carries Flag_NoRoot or the root is empty), with '\\' made '/'.
    String8 platformString8FromPath(const Path& path) const;

    // Text that prefixes engine paths to make platform paths (empty on iOS).
    const String8& getRootPath() const { return m_rootPath; }
    // Hosts whose platform paths need a prefix set it once at start-up.
    void setRootPath(const String8& root) { m_rootPath = root; }
    // Cooked folder of the current platform (empty before the platform is set).
    const Path& getCookedFolder() const { return m_cookedFolder; }
    // The current cooked platform (none before the platform is set).
    const Platform& getPlatform() const { return m_platform; }

    // Cooked folder of a platform: "CACHE/ZOR_COOKED/" + name, made a directory.
    static Path buildCookedFolder(const Platform& platform);

    // First flag: the start-up configuration's file-server mode, copied in by
    // the application's start-up.
    bool m_useCookedData = false;
    // Second flag: templates are read in their binary, load-in-place form
    // (the start-up sets the template database's matching load flags).
    bool m_binaryTemplates = true;

private:
    Path cookedNameIn(const Path& folder, const Path& source) const;

    String8 m_rootPath;
    Path m_cookedFolder;
    Platform m_platform;
};
} // namespace ZOR
