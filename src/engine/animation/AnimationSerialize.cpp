#include "engine/animation/AnimationSerialize.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/resources/ResourceFileData.h"

namespace ZOR
{
void AnimationSerialize::postProcess(const Path&, const Platform&, bool) {}

bool AnimationSerialize::readFromArchive(ArchiveMemory& archive, bool compressed)
{
    archive.createLinker();
    serialize(archive, compressed);
    bool read = !archive.hasFailed();
    if (read)
        read = link() && !archive.hasFailed();
    if (!read)
        clear();
    return read;
}

bool AnimationSerialize::openBinary(const Path& path, bool skipExistenceCheck, bool compressed)
{
    // Missing, unreadable, short or empty files fail here (a short read is
    // logged).
    ResourceFileData data;
    if (!data.loadCooked(path, skipExistenceCheck, MemoryId::mId_Animation))
        return false;
    if (data.getSize() > 0x7FFFFFFFu)
    {
        String8 name;
        path.toString8(name);
        ZOR_LOG_ERROR("animation archive \"%s\": %u bytes is too large", name.cStr(), data.getSize());
        return false;
    }
    u32 size = 0;
    u8* bytes = data.take(size);
    ArchiveMemory archive;
    archive.adoptBuffer(bytes, static_cast<i32>(size));
    archive.rewindForReading();
    if (readFromArchive(archive, compressed))
        return true;
    String8 name;
    path.toString8(name);
    ZOR_LOG_ERROR("animation archive \"%s\" is damaged and was not loaded", name.cStr());
    return false;
}

bool AnimationSerialize::loadFile(const Path& path, const Platform& platform, bool flag)
{
    const FileServer* server = FileServer::getptr();
    const Path cooked = server != nullptr ? server->getCookedNamePlatform(path, platform) : path;
    if (!openBinary(cooked, true, false))
        return false;
    postProcess(path, platform, flag);
    return true;
}
} // namespace ZOR
