#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch functions of the renderer's files: textures ("png", "tga") do
// nothing and answer false; 3D meshes ("m3d") do nothing and answer true.

namespace ZOR
{
class Path;

[[nodiscard]] bool PrefetchTexture(const Path& path, PrefetchFactory::Params& params);
bool PrefetchMesh3D(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
