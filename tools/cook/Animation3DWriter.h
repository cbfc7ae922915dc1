#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// Writing the 3D skeleton (version 6) and 3D animation (version 10) archives
// from their engine objects, through the writing side of the objects' own
// serialize: what the engine reads back is what was written, byte for byte.
// A level description's 3D files (a skinned mesh, its skeleton, its clips)
// are built from their readable form and written the same way.

struct cJSON;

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

// One entry of a level description's "mesh3DFiles": "path" and exactly one of
//   "skeleton": [ { "name": "hip", "parent": -1, "translation": [x, y, z] } ]
//     bones with translation-only bind matrices relative to their parent;
//   "clip": { "name": "idle", "frequency": 30, "endFrame": 30 }
//     a clip animating no bone (the bind pose), no user property;
//   "mesh": { "vertices": [[x, y, z, u, v]], "triangles": [[a, b, c]],
//             "skin": [ { "bone": 0, "vertices": [0, 1] } ] }
//     one element of material 0; skin element s follows skeleton bone
//     "bone" with an identity bind matrix, each listed vertex at weight 1.
// Skeletons and clips carry a 32-byte runtime block of zeros. False with
// error (naming where) on a missing or ill-typed field, an unknown key, a
// parent, triangle or skin vertex index out of range, or a vertex in two skin
// elements.
bool cookMesh3DFile(const cJSON* entry, const std::string& where, std::string& path, std::vector<u8>& bytes,
                    std::string& error);
} // namespace Cook
} // namespace ZOR
