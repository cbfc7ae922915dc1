#pragma once

#include "engine/boot/PrefetchFactory.h"

// Prefetch functions of the frieze configuration ("fcg") and meta-frieze
// configuration ("mcg") templates. The frieze templates are requested when a
// scene needs them; nothing is fetched ahead, so each answers false.

namespace ZOR
{
class Path;

bool PrefetchFcg(const Path& path, PrefetchFactory::Params& params);
bool PrefetchMcg(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
