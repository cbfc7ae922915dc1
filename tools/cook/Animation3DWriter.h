#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// Writing the 3D skeleton (version 6) and 3D animation (version 10) archives
// from their engine objects, through the writing side of the objects' own
// serialize: what the engine reads back is what was written, byte for byte.

namespace ZOR
{
class Animation3D;
class Skeleton3D;

namespace Cook
{
// The archive's bytes; false when the archive could not be written.
bool writeSkeleton3D(Skeleton3D& skeleton, std::vector<u8>& bytes);
bool writeAnimation3D(Animation3D& animation, std::vector<u8>& bytes);

// The same, written to outFile; false with error naming the problem.
bool writeSkeleton3DFile(Skeleton3D& skeleton, const std::string& outFile, std::string& error);
bool writeAnimation3DFile(Animation3D& animation, const std::string& outFile, std::string& error);
} // namespace Cook
} // namespace ZOR
