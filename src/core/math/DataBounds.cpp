#include "core/math/DataBounds.h"

#include "core/log/Log.h"

#include <cstdio>

namespace ZOR
{
namespace
{
const char* nameOr(const char* text, const char* fallback)
{
    return text != nullptr && text[0] != '\0' ? text : fallback;
}

// The one line of every bound: what was asked, the limit, and what the
// caller does with it.
void logAboveLimit(const char* owner, const char* field, const char* asked, u32 limit, bool refused)
{
    char outcome[24] = "refused";
    if (!refused)
        std::snprintf(outcome, sizeof(outcome), "%u used", limit);
    ZOR_LOG_ERROR("level data: \"%s\" asks %s = %s, above the limit of %u; %s", nameOr(owner, "(unnamed)"),
                  nameOr(field, "(value)"), asked, limit, outcome);
}

void logCountAboveLimit(u64 value, u32 limit, const char* owner, const char* field, bool refused)
{
    char asked[24];
    std::snprintf(asked, sizeof(asked), "%llu", static_cast<unsigned long long>(value));
    logAboveLimit(owner, field, asked, limit, refused);
}

void logStepsAboveLimit(f32 steps, u32 limit, const char* owner, const char* field, bool refused)
{
    char asked[32];
    std::snprintf(asked, sizeof(asked), "%g", static_cast<double>(steps));
    logAboveLimit(owner, field, asked, limit, refused);
}
} // namespace

u32 boundDataCount(u64 value, u32 limit, const char* owner, const char* field)
{
    if (value <= limit)
        return static_cast<u32>(value);
    logCountAboveLimit(value, limit, owner, field, false);
    return limit;
}

f32 boundDataSteps(f32 steps, u32 limit, const char* owner, const char* field)
{
    if (!(steps > 0.0f))
        return 0.0f;
    if (steps <= static_cast<f32>(limit))
        return steps;
    logStepsAboveLimit(steps, limit, owner, field, false);
    return static_cast<f32>(limit);
}

bool checkDataCount(u64 value, u32 limit, const char* owner, const char* field)
{
    if (value <= limit)
        return true;
    logCountAboveLimit(value, limit, owner, field, true);
    return false;
}

bool checkDataSteps(f32 steps, u32 limit, const char* owner, const char* field)
{
    if (!(steps > 0.0f) && steps == steps)
        return true;
    if (steps <= static_cast<f32>(limit))
        return true;
    logStepsAboveLimit(steps, limit, owner, field, true);
    return false;
}
} // namespace ZOR
