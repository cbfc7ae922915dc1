#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch function of the game material templates ("gmt"). Game materials
// are requested from the template database when a material first uses them;
// nothing is fetched ahead, so it answers false.

namespace ZOR
{
class Path;

[[nodiscard]] bool PrefetchGmt(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
