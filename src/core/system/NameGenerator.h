#pragma once

#include "core/types.h"

// Builds names that are unique across users and runs: prefix, user name and
// local time, plus a per-run counter for getUniqueName.

namespace ZOR
{
class String8;

class NameGenerator
{
public:
    // prefix + "_" + user name + "_" + date and time (see SystemInfo).
    static String8 getName(const String8& prefix);
    // getName(prefix) + "_" + counter; the counter starts at 0 and grows by
    // one per call.
    static String8 getUniqueName(const String8& prefix);
};
} // namespace ZOR
