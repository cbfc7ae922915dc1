#pragma once

#include "core/types.h"

// File: the engine's abstract file. Opened by Path (or by a text made into a
// Path), read, written, sought and closed through the operations below; the
// platform file (hwFile) and the memory file (FileMemoryShared) implement it.
// The base gives every optional operation a harmless default.

namespace ZOR
{
class Path;

// Kinds of file operations reported to the operation-result callback (the
// system-message manager maps each to a message context).
enum FileOperation : u32
{
    FileOperation_Open = 0,
    FileOperation_Read = 1,
    FileOperation_Write = 2,
    FileOperation_Seek = 3,
    FileOperation_Close = 4,
    FileOperation_Delete = 5,
    FileOperation_Count = 6,
};

using FileOperationResultCallback = int (*)(FileOperation operation, int result);

class File
{
public:
    // Open mode bits (first u32 argument of open).
    static constexpr u32 Mode_Read = 0x2;
    static constexpr u32 Mode_Write = 0x4; // the only bit the platform file looks at

    File() = default;
    virtual ~File();

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the file of that path; the base has nothing to open.
    [[nodiscard]] virtual bool open(const Path& path, u32 mode, u32 flags);
    // Builds a Path from text and opens it with the Path form. A null text
    // or one too long for a Path (it would name another file) fails.
    [[nodiscard]] virtual bool open(const char* text, u32 mode, u32 flags);
    virtual u64 getLastTimeWriteAccess();
    // Reads up to n bytes; got = bytes read.
    [[nodiscard]] virtual bool read(void* dst, u32 n, u32* got) = 0;
    // Reads exactly n bytes.
    [[nodiscard]] virtual bool read(void* dst, u32 n) = 0;
    // Positioned read: the files here read nothing there (got = 0) and
    // answer true.
    [[nodiscard]] virtual bool readFrom(void* dst, i64 offset, u32 n, u32* got);
    // The base writes nothing and answers true (put = 0).
    [[nodiscard]] virtual bool write(const void* src, u32 n, u32* put);
    [[nodiscard]] virtual bool write(const void* src, u32 n);
    // True when the file closed cleanly (or had nothing to close).
    virtual bool close() = 0;
    virtual u64 getLength() = 0;
    // origin 0 start, 1 current position, 2 end; answers the new position.
    virtual u64 seek(i64 offset, u16 origin) = 0;
    virtual void* getHandle();
    virtual u32 getCacheAlignment() const;
    virtual u32 getValidCacheSize(u32 n) const;
    virtual bool setOwnCacheSize(u32 size, u32 alignment, bool own);
    virtual void flush();

    // Stores the callback told the result of file operations and returns the
    // previous one. The files here do not call it; higher layers do.
    static FileOperationResultCallback setOnFileOperationResultCallback(FileOperationResultCallback callback);

    static FileOperationResultCallback ms_onFileOperationResultCallback;
};
} // namespace ZOR
