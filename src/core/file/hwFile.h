#pragma once

#include "core/file/File.h"

#include <cstdio>

// hwFile: the platform's disk file, a thin layer over C stdio that decides
// where a game path lives on the device: first among the resources of the
// application package (read-only), then in the Documents folder, then in the
// Application Support folder. Writes always go to Documents.
//
// Game paths come from data and options, so the file guards the device
// folders: a name holding a ".." component or written as an absolute path is
// never written, deleted or looked up in the device folders, and deleting
// removes files from Documents only, never from the package.

namespace ZOR
{
class Path;
class String8;

class hwFile : public File
{
public:
    // The C functions the file calls. Tests replace them to make an open, a
    // read or a write fail where file permissions cannot.
    struct Stdio
    {
        FILE* (*open)(const char* path, const char* mode);
        size_t (*read)(void* dst, size_t size, size_t count, FILE* stream);
        size_t (*write)(const void* src, size_t size, size_t count, FILE* stream);
        int (*close)(FILE* stream);
        int (*seek)(FILE* stream, i64 offset, int origin);
        i64 (*tell)(FILE* stream);
        int (*unlink)(const char* path);
    };
    // Installs the functions (copied); null restores the C library's.
    static void setStdio(const Stdio* stdio);
    static const Stdio& getStdio();

    // Where a downloaded copy of a game path lives, when there is one
    // (answered by the file manager above the core; without it there is none).
    using DownloadContentLookup = bool (*)(const Path& path, String8& location);
    static DownloadContentLookup setDownloadContentLookup(DownloadContentLookup lookup);

    hwFile() = default;
    // Closes the stream.
    ~hwFile() override;

    using File::open;
    // Mode bit 4 writes (to Documents only), otherwise reads from the package,
    // then Documents, then Application Support. True when a stream is open.
    [[nodiscard]] bool open(const Path& path, u32 mode, u32 flags) override;
    // Reads up to n bytes; true when at least one byte was read. False
    // without stream.
    [[nodiscard]] bool read(void* dst, u32 n, u32* got) override;
    // True when exactly n bytes were read; false without stream.
    [[nodiscard]] bool read(void* dst, u32 n) override;
    // False without stream; true when all n bytes were written.
    [[nodiscard]] bool write(const void* src, u32 n, u32* put) override;
    [[nodiscard]] bool write(const void* src, u32 n) override;
    // Closes the stream; true when the close succeeded or nothing was open.
    bool close() override;
    // Size of the open file (position unchanged); 0 without stream.
    u64 getLength() override;
    // C fseek; answers the new position; 0 without stream.
    u64 seek(i64 offset, u16 origin) override;
    void* getHandle() override;

    // The package resource, or a file that opens for reading in Documents or
    // else Application Support. False before the device folders are known.
    static bool exists(const Path& path);
    // The file a read of the path opens (a downloaded copy first, then the
    // package, Documents, Application Support): its full path, and whether it
    // is a resource of the application package (false: it lies in a device
    // folder, where downloads land). False, fullPath empty, when none opens.
    static bool locate(const Path& path, String8& fullPath, bool& inPackage);
    // Size of the file found in the same order; 0 when none opens.
    static u64 getFileSize(const Path& path);
    // Removes Documents + name. Package resources are never removed; names
    // with a ".." component are refused. True when a file was removed.
    static bool deleteFile(const Path& path);
    static u64 getLastTimeWriteAccess(const Path& path);
    static void flushTimeWriteAccess(const Path& path, u64 time);

    // The resource lookup asked of the application package: the extension is
    // the text after the first '.' of name, the subdirectory the text before
    // the last '/'. True and fullPath set when the package has it; false and
    // fullPath emptied otherwise.
    static bool getFileResourcePath(const String8& name, String8& fullPath);

    // A name that may be placed in a device folder: not empty and without a
    // ".." component (a leading '/' still names a file inside the folder).
    static bool isSafeDeviceName(const char* name);

private:
    // The name a read of the path opens: a downloaded copy's location, else
    // the path's platform text.
    static String8 openName(const Path& path);
    [[nodiscard]] bool openStream(const char* fullPath, const char* mode);

    FILE* m_handle = nullptr;
};
} // namespace ZOR
