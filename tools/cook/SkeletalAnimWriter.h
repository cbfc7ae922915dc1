#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// A level description's 2D skeletal animation files (skeleton, patch bank,
// track), built from their readable form and written by the archive writer
// (AnimArchiveWriter.h). One entry of "animFiles" holds "path" and exactly
// one of:
//
//   "skeleton": [ { "name": "root", "parent": -1, "pos": [x, y], "angle": 0,
//                   "scale": [length, width], "z": 0 } ]
//     bones in order, each on an earlier bone (or -1); the default pose is
//     the described local values (position in the parent's frame, angle in
//     degrees, "scale" x the bone's length), "pos", "angle", "scale" and "z"
//     optional ((0, 0), 0, (1, 1), 0). A bone may be named only once.
//     Beside it, optionally, "polylines": [ { "name": "deck", "loop": false,
//     "points": [ { "bone": "plank", "u": -1, "v": 0 } ] } ]: collision
//     polylines whose points lie u bone lengths along a bone and v across.
//
//   "patchBank": [ { "name": "body", "bones": ["spine", "head"],
//                    "points": [ { "bone": "spine", "pos": [u, across],
//                                  "uv": [u, v], "normal": [0, -1],
//                                  "uvNormal": [0, 1] } ],
//                    "patches": [[0, 1, 2, 3], [4, 5]] } ]
//     patch templates: bones named like those of the skeleton they are
//     drawn on (matched by name when played), points fixed on one of those
//     bones ("pos" x along the bone in bone lengths, y across it in units;
//     "normal" the bezier handle's direction in the bone's frame, (0, -1)
//     for straight edges along the bone, "uvNormal" the same in the texture,
//     both optional), and patches of 2 or 4 of the template's points.
//
//   "track": { "lastFrame": 59, "facingRight": true,
//              "box": [minX, minY, maxX, maxY], "scissor": [...],
//              "templates": [ { "bank": "puppet", "template": "body" } ],
//              "bones": [ [ { "frame": 0, "pos": [x, y], "angle": 0,
//                             "scale": [1, 1] } ] ],
//              "rootPositions": [[x, y]], "polylines": ["deck"],
//              "markers": [ { "frame": 12, "name": "MRK_AI_THROW" },
//                           { "frame": 20, "id": 1836527912 } ] }
//     one key list per skeleton bone in bone order (keys in rising frame
//     order, at most "lastFrame"; a key's values are added to the default
//     pose, its scale multiplies it), the patch templates drawn from frame
//     0 (the bank named as in the animation template's "textureBanks"), an
//     optional box (default [-1, -1, 1, 1]) and scissor rectangle (none by
//     default), the root's position per frame, the skeleton polylines
//     shown from frame 0, the gameplay markers sent to the actor when the
//     animation crosses their frame (named by "name" or by the id of a
//     name, "id"; frames in rising order). Positions lie within
//     +-TrackPositionRange, angles (degrees) within +-TrackAngleRangeDegrees,
//     scales within +-TrackScaleRange: they are quantized to 16 bits.
//
// False with error naming where (and the bone, point, key ...) on a missing
// or ill-typed field, an unknown key, a parent, bone name, point or frame
// out of range, a value the track cannot quantize.

struct cJSON;

namespace ZOR
{
namespace Cook
{
constexpr f32 TrackPositionRange = 512.0f;
constexpr f32 TrackAngleRangeDegrees = 720.0f;
constexpr f32 TrackScaleRange = 8.0f;

[[nodiscard]] bool cookSkeletalAnimFile(const cJSON* entry, const std::string& where, std::string& path,
                                        std::vector<u8>& bytes, std::string& error);
} // namespace Cook
} // namespace ZOR
