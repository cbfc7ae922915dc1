#include "core/file/File.h"

#include "core/file/Path.h"
#include "core/log/Log.h"

#include <cstring>

namespace ZOR
{
FileOperationResultCallback File::ms_onFileOperationResultCallback = nullptr;

File::~File() = default;

bool File::open(const Path&, u32, u32)
{
    return false;
}

bool File::open(const char* text, u32 mode, u32 flags)
{
    if (text == nullptr)
    {
        ZOR_LOG_ERROR("File: open without a name");
        return false;
    }
    // A text longer than a path holds would be cut and name another file.
    const std::size_t length = std::strlen(text);
    if (length > Path::MaxTextLength)
    {
        ZOR_LOG_ERROR("File: name of %zu characters is longer than %u, not opened", length, Path::MaxTextLength);
        return false;
    }
    Path path;
    path.set(text, static_cast<u32>(length));
    return open(path, mode, flags);
}

u64 File::getLastTimeWriteAccess()
{
    return 0;
}

bool File::readFrom(void*, i64, u32, u32* got)
{
    if (got)
        *got = 0;
    return true;
}

bool File::write(const void*, u32, u32* put)
{
    if (put)
        *put = 0;
    return true;
}

bool File::write(const void*, u32)
{
    return true;
}

void* File::getHandle()
{
    return nullptr;
}

u32 File::getCacheAlignment() const
{
    return 8;
}

u32 File::getValidCacheSize(u32 n) const
{
    return n;
}

bool File::setOwnCacheSize(u32, u32, bool)
{
    return false;
}

void File::flush() {}

FileOperationResultCallback File::setOnFileOperationResultCallback(FileOperationResultCallback callback)
{
    FileOperationResultCallback previous = ms_onFileOperationResultCallback;
    ms_onFileOperationResultCallback = callback;
    return previous;
}
} // namespace ZOR
