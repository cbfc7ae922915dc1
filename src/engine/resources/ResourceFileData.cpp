#include "engine/resources/ResourceFileData.h"

#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/FileManager.h"

namespace ZOR
{
bool ResourceFileData::load(const Path& path, MemoryId::ZOR_ALLOCATOR_IDS category, bool terminate)
{
    release();
    FileManager* files = FileManager::getptr();
    if (files == nullptr)
        return false;

    // A file inflated ahead of the load (decompression thread) waits in a
    // cache with its whole content: its buffer is taken over rather than
    // copied, so the inflated bytes are written once, on the thread that
    // inflated them.
    File* file = nullptr;
    if (Filepack* cached = files->openCachedFile(path))
    {
        // A cached copy that still holds stored bytes is inflated here, as
        // an open of the file would.
        if (!cached->readFileToBuffer(FilepackMode_Content))
        {
            files->closeFile(cached);
            return false;
        }
        u32 size = 0;
        if (u8* content = terminate ? nullptr : cached->takeContent(size))
        {
            files->closeFile(cached);
            m_data = content;
            m_size = size;
            return true;
        }
        cached->seek(0, 0);
        file = cached;
    }
    else
    {
        file = files->openFile(path, FileManager::OpenMode_Read);
        // A packed file opened for its content holds a compressed file's
        // inflated bytes in a block of its own: taken over in the same way.
        Filepack* packed = terminate ? nullptr : dynamic_cast<Filepack*>(file);
        u32 size = 0;
        if (u8* content = packed != nullptr ? packed->takeContent(size) : nullptr)
        {
            files->closeFile(file);
            m_data = content;
            m_size = size;
            return true;
        }
    }
    if (file == nullptr)
        return false;
    const u64 length = file->getLength();
    // One extra byte for the terminator must still fit a u32 read.
    if (length >= 0xFFFFFFF0u)
    {
        String8 name;
        path.toString8(name);
        ZOR_LOG_ERROR("resource file \"%s\": %llu bytes is too large", name.cStr(),
                      static_cast<unsigned long long>(length));
        files->closeFile(file);
        return false;
    }
    const u32 size = static_cast<u32>(length);
    const u32 allocation = size + (terminate ? 1u : 0u);
    u8* data = static_cast<u8*>(Memory::mallocCategory(allocation == 0 ? 1 : allocation, category));
    if (data == nullptr)
    {
        String8 name;
        path.toString8(name);
        ZOR_LOG_ERROR("resource file \"%s\": no memory for %u bytes", name.cStr(), size);
        files->closeFile(file);
        return false;
    }
    u32 got = 0;
    const bool read = size == 0 || (file->read(data, size, &got) && got == size);
    files->closeFile(file);
    if (!read)
    {
        String8 name;
        path.toString8(name);
        ZOR_LOG_ERROR("resource file \"%s\": read %u of %u bytes", name.cStr(), got, size);
        Memory::free(data);
        return false;
    }
    if (terminate)
        data[size] = 0;
    m_data = data;
    m_size = size;
    return true;
}

bool ResourceFileData::loadCooked(const Path& path, bool skipExistenceCheck, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    release();
    FileManager* files = FileManager::getptr();
    if (files == nullptr)
        return false;
    if (!skipExistenceCheck && !files->fileExists(path))
        return false;
    if (load(path, category) && m_size != 0)
        return true;
    release();
    return false;
}

void ResourceFileData::release()
{
    Memory::free(m_data);
    m_data = nullptr;
    m_size = 0;
}
} // namespace ZOR
