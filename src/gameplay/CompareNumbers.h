#pragma once

#include "core/types.h"

// The numeric comparison shared by the behaviour tree nodes and the trigger
// tests: one operator code, the measured value on the left.

namespace ZOR
{
enum CompareNumbersOp : u32
{
    CompareNumbers_Greater = 1,
    CompareNumbers_GreaterOrEqual = 2,
    CompareNumbers_Equal = 3,
    CompareNumbers_LessOrEqual = 4,
    CompareNumbers_Less = 5,
};

// value op reference for an operator 1 to 5; false for any other operator.
template <typename T>
bool compareNumbers(const T& value, const T& reference, u32 op)
{
    switch (op)
    {
    case CompareNumbers_Greater:
        return value > reference;
    case CompareNumbers_GreaterOrEqual:
        return value >= reference;
    case CompareNumbers_Equal:
        return value == reference;
    case CompareNumbers_LessOrEqual:
        return value <= reference;
    case CompareNumbers_Less:
        return value < reference;
    default:
        return false;
    }
}
} // namespace ZOR
