#pragma once

#include "core/types.h"

// The switch of the engine's assertion reports: a mask of enabled assertion
// kinds, all set by default. Start-up replaces it with the "assert" option.

namespace ZOR
{
class AssertManager
{
public:
    static inline u32 m_bAssertEnabled = 0xFFFFFFFFu;
};
} // namespace ZOR
