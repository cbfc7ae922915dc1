#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch functions of the 2D animation files, registered by extension at
// start-up: "dep", "skl", "anm", "asc", "pbk". The animation resources are not
// loaded ahead of their first use yet, so each answers false (nothing was
// prefetched).

namespace ZOR
{
class Path;

bool PrefetchDep(const Path& path, PrefetchFactory::Params& params);
bool PrefetchSkeleton(const Path& path, PrefetchFactory::Params& params);
bool PrefetchAnim(const Path& path, PrefetchFactory::Params& params);
bool PrefetchAnimMeshVertex(const Path& path, PrefetchFactory::Params& params);
bool PrefetchPatchBank(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
