#include "cook/LevelCooker.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/zinput/ZActionMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Big-endian words, written by hand in the cooked layout: data version,
// class id, map name, exclusive id, category, action count; per action its
// id, invert (4 bytes), scale, input count; per input control, query, range
// (two floats) and the four parameters.
class Bytes
{
public:
    Bytes& word(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        return *this;
    }
    Bytes& id(const char* text) { return word(StringID(text).getId()); }
    Bytes& real(f32 v)
    {
        u32 bits;
        std::memcpy(&bits, &v, 4);
        return word(bits);
    }
    std::string str() const { return m_bytes; }

private:
    std::string m_bytes;
};

std::string handMadeMap()
{
    Bytes b;
    b.word(1).word(ZInputManager_Template::GetClassCRCStatic());
    b.id("hand").word(StringID::InvalidId).word(2).word(2);
    b.id("JUMP").word(0).real(1.0f).word(1);
    b.id("BUTTON_A").id("Press").real(0).real(0).real(0).real(0).real(0).real(0);
    b.id("LOOK").word(1).real(-2.0f).word(2);
    b.id("STICK_RY").id("Axis").real(0.5f).real(1.01f).real(0.25f).real(0).real(0).real(4.0f);
    b.id("TOUCH").id("Swipe").real(1.0f).real(0.0f).real(0.0f).real(1.0f).real(100.0f).real(0.7f);
    return b.str();
}

std::unique_ptr<ZInputManager_Template> read(const std::string& bytes)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    TemplateObj* loaded = TemplateDatabase::readTemplate(
        archive, Path("map.tpl"), TemplateDatabase::classInfoOf<ZInputManager_Template>(), nullptr);
    return std::unique_ptr<ZInputManager_Template>(static_cast<ZInputManager_Template*>(loaded));
}

class ActionMapFixture : public ::testing::Test
{
protected:
    ActionMapFixture() { String8::createThreadsData(); }
    ~ActionMapFixture() override
    {
        // The game's factories the cook handed the engine go with the case.
        Cook::releaseGameFactories();
        String8::deleteThreadsData();
    }
};
} // namespace

TEST_F(ActionMapFixture, HandMadeBytesLoadAndMatchTheCookedDescription)
{
    std::unique_ptr<ZInputManager_Template> map = read(handMadeMap());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapName, StringID("hand"));
    EXPECT_FALSE(map->exclusiveId.isValid());
    EXPECT_EQ(map->category, 2u);
    ASSERT_EQ(map->actions.size(), 2u);
    const ZAction& look = map->actions[1];
    EXPECT_TRUE(look.invert);
    EXPECT_EQ(look.scale, -2.0f);
    ASSERT_EQ(look.inputs.size(), 2u);
    EXPECT_EQ(look.inputs[0].control, StringID("STICK_RY"));
    EXPECT_EQ(look.inputs[0].range.y, 1.01f);
    EXPECT_EQ(look.inputs[0].param1, 0.25f);
    EXPECT_EQ(look.inputs[0].param4, 4.0f);
    EXPECT_EQ(look.inputs[1].query, StringID("swipe"));
    EXPECT_EQ(look.inputs[1].param4, 0.7f);

    const char* description = R"({"templates": [{"path": "map.tpl", "template": {
        "class": "ZInputManager_Template", "mapName": "hand", "category": 2, "actions": [
          {"action": "JUMP", "inputs": [{"control": "BUTTON_A", "query": "Press"}]},
          {"action": "LOOK", "invert": true, "scale": -2, "inputs": [
            {"control": "STICK_RY", "query": "Axis", "range": [0.5, 1.01], "param1": 0.25, "param4": 4},
            {"control": "TOUCH", "query": "Swipe", "range": [1, 0], "param2": 1, "param3": 100, "param4": 0.7}]}]}}]})";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "hand map", level, error)) << error;
    ASSERT_EQ(level.files.size(), 1u);
    EXPECT_EQ(std::string(level.files[0].bytes.begin(), level.files[0].bytes.end()), handMadeMap());
}

TEST_F(ActionMapFixture, DamagedMapsAreRefused)
{
    const std::string good = handMadeMap();
    EXPECT_EQ(read(good.substr(0, good.size() - 3)), nullptr);
    // An action count that the bytes cannot hold.
    std::string huge = good;
    huge[20] = '\x7F';
    EXPECT_EQ(read(huge), nullptr);
    // Another class id.
    std::string other = good;
    other[4] ^= 0x11;
    EXPECT_EQ(read(other), nullptr);
}
