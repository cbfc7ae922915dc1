#pragma once

#include "core/types.h"

#include <array>
#include <string>
#include <vector>

struct cJSON;

// Writing anim-mesh-vertex files (".asc") from a readable description: a
// flip-book of textured quads in several animations.
//
// The described form, as a level description holds it (see LevelCooker.h):
//
//   { "path": "world/default/amv/crowd.asc",
//     "uvSets": [ { "rect": [u0, v0, u1, v1], "alternatives": [2] },     four texture coordinates each
//                 { "corners": [[u, v], [u, v], [u, v], [u, v]] } ],
//     "animations": [
//       { "name": "walk",                                              friendly name
//         "bounds": [minX, minY, maxX, maxY],                          optional: computed from the quads
//         "frames": [ [ { "rect": [x0, y0, x1, y1], "uvSet": 0, "opacity": [255, 128] },
//                       { "corners": [[x, y], [x, y], [x, y], [x, y]], "uvSet": 1, "opacity": 255 } ],
//                     [ ... ] ] } ] }
//
// Corners go in the order the quads are drawn (two triangles 0-1-3 and
// 0-3-2): a rectangle's are its top row, left then right, then its bottom
// row: (x0, y1), (x1, y1), (x0, y0), (x1, y0) for quads, (u0, v0), (u1, v0),
// (u0, v1), (u1, v1) for texture rectangles (v grows downwards). "opacity"
// is the step of corners 0 and 2 then of corners 1 and 3 (0 transparent, 255
// opaque; one number for both; 255 when absent). "uvSet" defaults to 0.
//
// Layout of the written file: patches in animation, frame and quad order;
// four texture coordinates per UV set (set s starts at index 4s); one quad
// value per set (its number); one alternative list per texture coordinate,
// empty except at the first coordinate of a set with alternatives, where it
// holds the set's own index and then each alternative's first index (so a
// pet's variant 0 is the set itself and variant n its n-th alternative).
// The file is written by AnimMeshVertex's own serialize and read back
// through its reader before it is handed out.

namespace ZOR
{
class AnimMeshVertex;

namespace Cook
{
struct MeshVertexPoint
{
    f32 x = 0.0f;
    f32 y = 0.0f;
};

struct MeshVertexQuad
{
    std::array<MeshVertexPoint, 4> corners;
    u32 uvSet = 0;
    // Corners 0 and 2, corners 1 and 3.
    u8 opacity02 = 255;
    u8 opacity13 = 255;
};

struct MeshVertexAnimation
{
    std::string name;
    std::vector<std::vector<MeshVertexQuad>> frames;
    bool hasBounds = false;
    // min x, min y, max x, max y; computed from the quads unless hasBounds.
    std::array<f32, 4> bounds{};
};

struct MeshVertexUVSet
{
    std::array<MeshVertexPoint, 4> corners;
    // Sets that a pet's variants 1, 2, ... use instead.
    std::vector<u32> alternatives;
};

struct MeshVertexDescription
{
    std::vector<MeshVertexUVSet> uvSets;
    std::vector<MeshVertexAnimation> animations;
};

// Reads a described file (the object above; "path" is the caller's and
// allowed). False with error naming the first problem: an unknown key, a
// missing or ill-typed field, a number that is not finite, an opacity outside
// 0..255, a UV set or alternative that is not a whole number.
[[nodiscard]] bool readMeshVertexDescription(const cJSON* object, const std::string& where,
                                             MeshVertexDescription& description, std::string& error);

// Fills out from the description. False with error when a name is empty or
// given twice, a frame has more quads than a frame may draw, a quad or
// alternative names a UV set that is not there, or there are more UV sets
// than the 16-bit texture index reaches.
bool buildAnimMeshVertex(const MeshVertexDescription& description, AnimMeshVertex& out, std::string& error);

// The file bytes of the description (built, written, read back).
[[nodiscard]] bool writeAnimMeshVertex(const MeshVertexDescription& description, std::vector<u8>& bytes,
                                       std::string& error);
} // namespace Cook
} // namespace ZOR
