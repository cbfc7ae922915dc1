#pragma once

#include "core/types.h"
#include "gameplay/AI/BTs/BTFactValue.h"

// The numeric comparison the behaviour tree nodes share.

namespace ZOR
{
// value op reference for an operator 1 to 5 (BTFactCompareOp); false for
// any other operator.
template <typename T>
bool compareNumbers(const T& value, const T& reference, u32 op)
{
    switch (op)
    {
    case BTFactCompare_Greater:
        return value > reference;
    case BTFactCompare_GreaterOrEqual:
        return value >= reference;
    case BTFactCompare_Equal:
        return value == reference;
    case BTFactCompare_LessOrEqual:
        return value <= reference;
    case BTFactCompare_Less:
        return value < reference;
    default:
        return false;
    }
}
} // namespace ZOR
