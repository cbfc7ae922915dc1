#pragma once

// The one scope of every upward table (EngineHooksScope), under the name the
// gameplay and game tests use.

#include "EngineHooksScope.h"

namespace ZOR::Test
{
using GameplayHooksScope = EngineHooksScope;
} // namespace ZOR::Test
