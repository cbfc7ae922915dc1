#include "cook/Animation3DWriter.h"

#include "core/archive/ArchiveMemory.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Skeleton3D.h"

#include <cstdio>

namespace ZOR
{
namespace Cook
{
namespace
{
template <class T>
bool writeArchive(T& object, std::vector<u8>& bytes)
{
    bytes.clear();
    ArchiveMemory archive;
    archive.createLinker();
    object.serialize(archive, false);
    if (archive.hasFailed())
        return false;
    bytes.assign(archive.getData(), archive.getData() + archive.getLength());
    return true;
}

bool writeBytes(const std::vector<u8>& bytes, const std::string& outFile, std::string& error)
{
    std::FILE* file = std::fopen(outFile.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot create " + outFile;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        error = "cannot write " + outFile;
        return false;
    }
    return true;
}
} // namespace

bool writeSkeleton3D(Skeleton3D& skeleton, std::vector<u8>& bytes)
{
    return writeArchive(skeleton, bytes);
}

bool writeAnimation3D(Animation3D& animation, std::vector<u8>& bytes)
{
    return writeArchive(animation, bytes);
}

bool writeSkeleton3DFile(Skeleton3D& skeleton, const std::string& outFile, std::string& error)
{
    std::vector<u8> bytes;
    if (!writeSkeleton3D(skeleton, bytes))
    {
        error = "the 3D skeleton could not be written";
        return false;
    }
    return writeBytes(bytes, outFile, error);
}

bool writeAnimation3DFile(Animation3D& animation, const std::string& outFile, std::string& error)
{
    std::vector<u8> bytes;
    if (!writeAnimation3D(animation, bytes))
    {
        error = "the 3D animation could not be written";
        return false;
    }
    return writeBytes(bytes, outFile, error);
}
} // namespace Cook
} // namespace ZOR
