#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch functions of the 3D skeleton ("s3d") and animation ("a3d") files.
// They are not loaded ahead of use yet: each answers false.

namespace ZOR
{
class Path;

bool PrefetchSkeleton3D(const Path& path, PrefetchFactory::Params& params);
bool PrefetchAnimation3D(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
