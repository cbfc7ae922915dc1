#pragma once

#include <string>

// Test primitives of the host's level: a few flat quads that the level's
// description lists in "test_primitives.json" (next to its cooked files) and
// that the host queues into the main view at every displayed frame, so that a
// level drawn before any drawing component exists shows more than the clear
// colour.
//
// File layout: an object with two optional arrays.
//   "quads3d": [{"center": [x, y, z], "size": [w, h], "angle": degrees,
//                "color": [r, g, b, a]}]        world units, main list
//   "quads2d": [{"position": [x, y], "size": [w, h], "angle": degrees,
//                "color": [r, g, b, a], "layer": 0..31}]
//                                               pixels of the 2D render size
// Colour channels are 0..1; angle and layer default to 0, alpha to 1.

namespace ZOR
{
namespace HostTestPrimitives
{
// Reads the file; false with a log line when it is missing or malformed (an
// entry with a bad field is skipped, the others kept). Replaces what an
// earlier call read.
bool load(const std::string& path);
// Reads the description from text (what load does after reading the file).
bool loadFromText(const std::string& text, const std::string& where);
// Installs the framework's host-draw hook that queues the primitives.
void install();
// Queues every primitive into the main view's lists (no view, no list: nothing).
void queue(void* user);
// How many quads of each kind were read.
unsigned count3D();
unsigned count2D();
// Frees the primitives.
void clear();
} // namespace HostTestPrimitives
} // namespace ZOR
