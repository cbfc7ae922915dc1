#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch functions of the 2D animation files, registered by extension at
// start-up: "dep" and "asc" report success without prefetching anything;
// "skl", "anm" and "pbk" report that nothing was prefetched.

namespace ZOR
{
class Path;

[[nodiscard]] bool PrefetchDep(const Path& path, PrefetchFactory::Params& params);
[[nodiscard]] bool PrefetchSkeleton(const Path& path, PrefetchFactory::Params& params);
[[nodiscard]] bool PrefetchAnim(const Path& path, PrefetchFactory::Params& params);
[[nodiscard]] bool PrefetchAnimMeshVertex(const Path& path, PrefetchFactory::Params& params);
[[nodiscard]] bool PrefetchPatchBank(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
