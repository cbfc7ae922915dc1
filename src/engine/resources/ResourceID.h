#pragma once

#include "core/types.h"

namespace ZOR
{
// Names one resource of the resource manager; 0 names none.
struct ResourceID
{
    u64 value = 0;

    bool isValid() const { return value != 0; }
    bool operator==(const ResourceID& other) const { return value == other.value; }
    bool operator!=(const ResourceID& other) const { return value != other.value; }
};
} // namespace ZOR
