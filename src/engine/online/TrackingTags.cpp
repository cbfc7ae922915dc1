#include "engine/online/TrackingTags.h"

#include "core/log/Log.h"

#include <cstdio>

namespace ZOR::online
{
void TrackingTagRequest::add(const char* key, const char* value)
{
    Argument argument;
    argument.key = String8(key ? key : "");
    argument.value = String8(value ? value : "");
    if (!arguments.push_back(argument))
        ZOR_LOG_ERROR("[Tracking] out of memory adding the argument %s", key ? key : "");
}

void TrackingTagRequest::addUnsigned(const char* key, u32 value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    add(key, text);
}

void TrackingTagRequest::addSigned(const char* key, i32 value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    add(key, text);
}
} // namespace ZOR::online
