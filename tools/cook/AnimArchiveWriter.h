#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// Writing the cooked 2D animation archives (skeleton, patch bank, track,
// anim-mesh-vertex): the object's own serialize in writing mode, with link
// keys numbered in stream order (1, 2, 3 ...) rather than derived from
// addresses, so that an object and the same object read back write the same
// bytes.

namespace ZOR
{
class AnimationSerialize;

namespace Cook
{
// The archive bytes of object; false when writing failed.
[[nodiscard]] bool writeAnimArchive(AnimationSerialize& object, std::vector<u8>& bytes, bool compressed = false);

// The same, written to outFile; false with error naming the problem.
[[nodiscard]] bool writeAnimArchiveFile(AnimationSerialize& object, const std::string& outFile, std::string& error,
                                        bool compressed = false);
} // namespace Cook
} // namespace ZOR
