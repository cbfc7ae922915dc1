#include "cook/AnimArchiveWriter.h"

#include "core/archive/ArchiveLinker.h"
#include "core/archive/ArchiveMemory.h"
#include "engine/animation/AnimationSerialize.h"

#include <fstream>

namespace ZOR
{
namespace Cook
{
bool writeAnimArchive(AnimationSerialize& object, std::vector<u8>& bytes, bool compressed)
{
    bytes.clear();
    ArchiveMemory archive;
    archive.createLinker();
    if (archive.getLinker() == nullptr)
        return false;
    archive.getLinker()->useIndexKeys();
    object.serialize(archive, compressed);
    if (archive.hasFailed())
        return false;
    const u8* data = archive.getData();
    bytes.assign(data, data + archive.getLength());
    return true;
}

bool writeAnimArchiveFile(AnimationSerialize& object, const std::string& outFile, std::string& error, bool compressed)
{
    std::vector<u8> bytes;
    if (!writeAnimArchive(object, bytes, compressed))
    {
        error = outFile + ": the animation archive could not be written";
        return false;
    }
    std::ofstream out(outFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        error = outFile + ": cannot write the file";
        return false;
    }
    return true;
}
} // namespace Cook
} // namespace ZOR
