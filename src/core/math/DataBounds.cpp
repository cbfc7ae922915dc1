#include "core/math/DataBounds.h"

#include "core/log/Log.h"

namespace ZOR
{
namespace
{
const char* nameOr(const char* text, const char* fallback)
{
    return text != nullptr && text[0] != '\0' ? text : fallback;
}
} // namespace

u32 boundDataCount(u64 value, u32 limit, const char* owner, const char* field)
{
    if (value <= limit)
        return static_cast<u32>(value);
    ZOR_LOG_ERROR("level data: \"%s\" asks %s = %llu, above the limit of %u; %u used", nameOr(owner, "(unnamed)"),
                  nameOr(field, "(value)"), static_cast<unsigned long long>(value), limit, limit);
    return limit;
}

f32 boundDataSteps(f32 steps, u32 limit, const char* owner, const char* field)
{
    if (!(steps > 0.0f))
        return 0.0f;
    if (steps <= static_cast<f32>(limit))
        return steps;
    ZOR_LOG_ERROR("level data: \"%s\" asks %s = %g, above the limit of %u; %u used", nameOr(owner, "(unnamed)"),
                  nameOr(field, "(value)"), static_cast<double>(steps), limit, limit);
    return static_cast<f32>(limit);
}
} // namespace ZOR
