#include "core/system/NameGenerator.h"

#include "core/string/String8.h"
#include "core/system/SystemInfo.h"

#include <atomic>

namespace ZOR
{
namespace
{
std::atomic<u32> s_uniqueCounter{0};
} // namespace

String8 NameGenerator::getName(const String8& prefix)
{
    String8 name(prefix);
    name += "_";
    name += SystemInfo::userName();
    name += "_";
    name += SystemInfo::dateTime();
    return name;
}

String8 NameGenerator::getUniqueName(const String8& prefix)
{
    const String8 base = getName(prefix);
    String8 unique;
    unique.setTextFormat("%s_%u", base.cStr(), s_uniqueCounter.fetch_add(1));
    return unique;
}
} // namespace ZOR
