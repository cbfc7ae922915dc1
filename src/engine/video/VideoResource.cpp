#include "engine/video/VideoResource.h"

#include "core/file/File.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/file/FileManager.h"

namespace ZOR
{
namespace
{
// Reads the file whole into a new aligned buffer, with a zero byte after the
// data when 'terminate' is set. Null when the file is missing (quietly when
// 'optional'), cannot be read whole or memory is short.
u8* readWhole(const Path& path, bool terminate, bool optional, u32& size)
{
    size = 0;
    FileManager* files = FileManager::getptr();
    File* file = files ? files->openFile(path, FileManager::OpenMode_Read) : nullptr;
    String8 name;
    if (file == nullptr)
    {
        if (!optional)
        {
            path.toString8(name);
            ZOR_LOG_ERROR("[VideoResource] cannot open \"%s\"", name.cStr());
        }
        return nullptr;
    }
    const u64 length = file->getLength();
    if (length >= 0xFFFFFFF0u)
    {
        path.toString8(name);
        ZOR_LOG_ERROR("[VideoResource] \"%s\": %llu bytes is too large", name.cStr(),
                      static_cast<unsigned long long>(length));
        files->closeFile(file);
        return nullptr;
    }
    const u32 bytes = static_cast<u32>(length);
    const u32 allocation = bytes + (terminate ? 1u : 0u);
    u8* data = static_cast<u8*>(Memory::alignedMallocCategory(allocation == 0 ? 1 : allocation,
                                                              VideoResource::BufferAlignment, MemoryId::mId_Texture));
    if (data == nullptr)
    {
        path.toString8(name);
        ZOR_LOG_ERROR("[VideoResource] \"%s\": no memory for %u bytes", name.cStr(), bytes);
        files->closeFile(file);
        return nullptr;
    }
    u32 got = 0;
    const bool read = bytes == 0 || (file->read(data, bytes, &got) && got == bytes);
    files->closeFile(file);
    if (!read)
    {
        path.toString8(name);
        ZOR_LOG_ERROR("[VideoResource] \"%s\": read %u of %u bytes", name.cStr(), got, bytes);
        Memory::alignedFree(data);
        return nullptr;
    }
    if (terminate)
        data[bytes] = 0;
    size = bytes;
    return data;
}
} // namespace

VideoResource::~VideoResource()
{
    flushPhysicalData();
}

Path VideoResource::getVideoFilePath() const
{
    const String8 extension = getPath().getExtension();
    if (extension.getLen() == 0 || extension == "video")
        return getPath().copyAndChangeExtension(String8("bik"));
    return getPath();
}

bool VideoResource::tryLoadFile()
{
    if (isPhysicallyLoaded())
        return true;
    flushPhysicalData();
    m_videoData = readWhole(getVideoFilePath(), false, false, m_videoSize);
    if (m_videoData == nullptr)
        return false;
    // Subtitles are optional: a missing file is not an error.
    u32 subtitleSize = 0;
    m_subtitles =
        reinterpret_cast<char*>(readWhole(getPath().copyAndChangeExtension(String8("srt")), true, true, subtitleSize));
    return true;
}

void VideoResource::flushPhysicalData()
{
    Memory::alignedFree(m_videoData);
    Memory::alignedFree(m_subtitles);
    m_videoData = nullptr;
    m_subtitles = nullptr;
    m_videoSize = 0;
}
} // namespace ZOR
