#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch functions of the 2D animation files, registered by extension at
// start-up: "dep" and "asc" report success without prefetching anything;
// "skl", "anm" and "pbk" report that nothing was prefetched.

namespace ZOR
{
class Path;

bool PrefetchDep(const Path& path, PrefetchFactory::Params& params);
bool PrefetchSkeleton(const Path& path, PrefetchFactory::Params& params);
bool PrefetchAnim(const Path& path, PrefetchFactory::Params& params);
bool PrefetchAnimMeshVertex(const Path& path, PrefetchFactory::Params& params);
bool PrefetchPatchBank(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
