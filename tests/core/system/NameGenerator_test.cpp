#include "core/string/String8.h"
#include "core/system/NameGenerator.h"
#include "core/system/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace ZOR;

namespace
{
class StubProvider : public SystemInfoProvider
{
public:
    String8 userName() const override { return String8("tester"); }
    String8 dateTime() const override { return String8("03-14_15-09"); }
};

struct ProviderScope
{
    explicit ProviderScope(SystemInfoProvider* provider) { SystemInfo::setProvider(provider); }
    ~ProviderScope() { SystemInfo::setProvider(nullptr); }
};

// Text of the form MM-DD_HH-MM.
bool isDateTime(const std::string& text)
{
    if (text.size() != 11 || text[2] != '-' || text[5] != '_' || text[8] != '-')
        return false;
    for (size_t i : {0, 1, 3, 4, 6, 7, 9, 10})
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

u32 counterOf(const std::string& name, const std::string& base)
{
    EXPECT_EQ(name.compare(0, base.size() + 1, base + "_"), 0) << name;
    return static_cast<u32>(std::stoul(name.substr(base.size() + 1)));
}
} // namespace

TEST(NameGenerator, NameIsPrefixUserAndTime)
{
    StubProvider stub;
    ProviderScope scope(&stub);
    EXPECT_STREQ(NameGenerator::getName(String8("shot")).cStr(), "shot_tester_03-14_15-09");
    EXPECT_STREQ(NameGenerator::getName(String8("")).cStr(), "_tester_03-14_15-09");
}

TEST(NameGenerator, UniqueNamesCountUp)
{
    StubProvider stub;
    ProviderScope scope(&stub);
    const std::string first = NameGenerator::getUniqueName(String8("shot")).cStr();
    const std::string second = NameGenerator::getUniqueName(String8("shot")).cStr();
    const std::string other = NameGenerator::getUniqueName(String8("clip")).cStr();
    const u32 n = counterOf(first, "shot_tester_03-14_15-09");
    EXPECT_EQ(counterOf(second, "shot_tester_03-14_15-09"), n + 1);
    EXPECT_EQ(counterOf(other, "clip_tester_03-14_15-09"), n + 2); // one counter for every prefix
}

TEST(NameGenerator, DefaultsWithoutProvider)
{
    SystemInfo::setProvider(nullptr);
    const std::string name = NameGenerator::getName(String8("shot")).cStr();
    const std::string prefix = "shot_unknown user_";
    ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
    EXPECT_TRUE(isDateTime(name.substr(prefix.size()))) << name;
}

TEST(NameGenerator, RemovingAnotherProviderKeepsTheInstalledOne)
{
    StubProvider installed;
    StubProvider other;
    SystemInfo::setProvider(&installed);
    SystemInfo::removeProvider(&other);
    EXPECT_EQ(SystemInfo::getProvider(), &installed);
    SystemInfo::removeProvider(&installed);
    EXPECT_EQ(SystemInfo::getProvider(), nullptr);
}
