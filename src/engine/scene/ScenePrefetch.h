#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch of scene files ("isc", "tsc"): does nothing and answers false.

namespace ZOR
{
class Path;

bool PrefetchScene(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
