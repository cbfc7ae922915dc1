#include "LocalisationTestSupport.h"

#include <gtest/gtest.h>

#include "cook/LocalisationWriter.h"

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
std::string cook(const std::string& description, std::string& error)
{
    std::vector<u8> bytes;
    if (!Cook::cookLocalisation(description, "test.json", bytes, error))
        return std::string();
    return std::string(bytes.begin(), bytes.end());
}

// The cooking side writes, from the readable description, exactly the bytes
// the fixture script writes from the file's layout.
TEST(LocalisationWriter, DescriptionCooksToTheFixtureBytes)
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
    const std::string description = ZOR::Test::readLocalisationFixture("texts.json");
    ASSERT_FALSE(description.empty());
    std::string error;
    EXPECT_EQ(cook(description, error), ZOR::Test::readLocalisationFixture("texts.loc")) << error;
}

TEST(LocalisationWriter, MasksNotGivenAreWrittenAs0xFF)
{
    std::string error;
    const std::string bytes = cook(R"({"regionMasks": [1, 2]})", error);
    ASSERT_EQ(bytes.size(), 4u * 3 + 4 + 19 * 4) << error;
    EXPECT_EQ(bytes.substr(12, 16), std::string("\0\0\0\x13\0\0\0\x01\0\0\0\x02\0\0\0\xFF", 16));
}

TEST(LocalisationWriter, BadDescriptionsAreRefusedWithTheirCause)
{
    const struct
    {
        const char* description;
        const char* cause;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"texts": {"19": {"1": "x"}}})", "language \"19\""},
        {R"({"texts": {"fr": {}}})", "language \"fr\""},
        {R"({"texts": {"1": {"4294967296": "x"}}})", "text id \"4294967296\""},
        {R"({"texts": {"1": {"5": 5}}})", "text 5 is not a string"},
        {R"({"audioEntries": {"5": {"pathIndex": -1}}})", "bad field \"pathIndex\""},
        {R"({"audioEntries": {"5": {"path": 0}}})", "bad field \"path\""},
        {R"({"audioPaths": [3]})", "audio path"},
        {R"({"regionMasks": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})", "at most 19"},
        {R"({"regionMask": []})", "unknown section \"regionMask\""},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_EQ(cook(c.description, error), "") << c.description;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.description << ": " << error;
        EXPECT_EQ(error.rfind("test.json", 0), 0u) << error;
    }
}
} // namespace
