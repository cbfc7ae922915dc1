#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch functions of the 3D skeleton ("s3d") and animation ("a3d") files.
// These files are read whole when their resource loads: there is nothing to
// fetch ahead, and each reports success.

namespace ZOR
{
class Path;

bool PrefetchSkeleton3D(const Path& path, PrefetchFactory::Params& params);
bool PrefetchAnimation3D(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
