#include "core/string/String8.h"
#include "core/system/CommandArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ZOR;

namespace
{
using Options = std::vector<std::pair<std::string, std::string>>;

Options parse(const char* defaultKey, const char* line)
{
    CommandArgs args{String8(defaultKey), String8(line)};
    Options options;
    for (u32 i = 0; i < args.getOptionCount(); ++i)
        options.emplace_back(args.getOption(i).m_key.cStr(), args.getOption(i).m_value.cStr());
    return options;
}
} // namespace

TEST(CommandArgs, ParsesPieces)
{
    struct Case
    {
        const char* line;
        Options expected;
    };
    const Case cases[] = {
        {"map=Level_01;lip=1", {{"map", "Level_01"}, {"lip", "1"}}},
        {"Level_01", {{"map", "Level_01"}}},
        {"  Size = 42 ", {{"size", "42"}}},
        {"name=\"a b\"", {{"name", "a b"}}},
        {"a;b", {{"map", "a"}}}, // a last piece of one character is ignored
        {"", {}},
        {"x", {}},
        {"ab", {{"map", "ab"}}},
        {";;key=v", {{"map", ""}, {"map", ""}, {"key", "v"}}}, // earlier empty pieces count
        {"k=v=w;=only;KEY=", {{"k", "vw"}, {"", "only"}, {"key", ""}}},
        {"x=0;x=5", {{"x", "0"}, {"x", "5"}}},
        {"p=\"q\";", {{"p", "q"}}}, // the empty last piece is ignored
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse("map", c.line), c.expected);
    }
    // The default key is used as given (not lower-cased).
    EXPECT_EQ(parse("Map", "Level"), (Options{{"Map", "Level"}}));
}

TEST(CommandArgs, LookupRules)
{
    CommandArgs args{String8("map"), String8("map=Level_01;lip=1;x=0;y=;n=12a;dup=first;dup=second;big=99999999999")};
    EXPECT_EQ(args.find(String8("LIP")), 1u);
    EXPECT_EQ(args.find(String8("missing")), CommandArgs::NotFound);

    String8 value("unchanged");
    EXPECT_FALSE(args.find(String8("missing"), value));
    EXPECT_STREQ(value.cStr(), "unchanged");
    EXPECT_TRUE(args.find(String8("dup"), value));
    EXPECT_STREQ(value.cStr(), "first"); // the first duplicate wins

    EXPECT_TRUE(args.isSet(String8("lip")));
    EXPECT_TRUE(args.isSet(String8("map")));
    EXPECT_FALSE(args.isSet(String8("x")));
    EXPECT_FALSE(args.isSet(String8("y")));
    EXPECT_FALSE(args.isSet(String8("missing")));

    EXPECT_EQ(args.getValueI32(String8("lip"), 7), 1);
    EXPECT_EQ(args.getValueI32(String8("missing"), 7), 7);
    EXPECT_EQ(args.getValueI32(String8("n"), 7), 12); // digits read before the failure
    EXPECT_EQ(args.getValueI32(String8("map"), 7), 0);

    // An empty search key finds an option with an empty key.
    CommandArgs empty{String8("map"), String8("=v;a=b")};
    EXPECT_EQ(empty.find(String8("")), 0u);
}
