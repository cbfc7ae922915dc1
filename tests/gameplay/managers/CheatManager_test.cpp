// The cheat manager: its map list, its debug chord, its action-listener
// registration and slots.

#include "LogLineCapture.h"
#include "MemoryFileManager.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/system/CommandArgs.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/zinput/ZActionMap.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// Records the checkpoint operations the cheat manager asks for.
class TeleportRecorder : public GameManager
{
public:
    TeleportRecorder() { s_instance = this; }
    void requestTeleportToNextCheckpoint(bool forward) override { m_calls.push_back(forward ? "next" : "previous"); }
    void requestTeleportToCurWorldFirstCheckpoint(bool) override { m_calls.push_back("world first"); }
    void checkpointLoad() override { m_calls.push_back("load"); }
    void teleportToCheckpoint(Actor*) override { m_calls.push_back("teleport"); }
    std::vector<std::string> m_calls;
};

class CheatManagerTest : public ::testing::Test
{
protected:
    CheatManagerTest() { String8::createThreadsData(); }

    static std::vector<std::pair<std::string, std::string>> entries(const CheatManager::MapList& list)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const CheatManager::MapListItem& item : list)
            out.emplace_back(memoryFilePathText(item.path), item.name.cStr());
        return out;
    }

    ZOR::Test::LogLineCapture m_log;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST_F(CheatManagerTest, MapListEntriesAndTheirNames)
{
    struct Case
    {
        const char* what;
        std::string text;
        Entries expected;
        size_t warnings;
    };
    const Case cases[] = {
        {"bare path, labelled path, empty label",
         "maps/intro/level_a.isc\nmaps/b.isc>Second map\r\nmaps/c.isc>\n",
         {{"maps/intro/level_a.isc", "level_a"}, {"maps/b.isc", "b: Secondmap"}, {"maps/c.isc", "c"}},
         0},
        {"spaces, tabs, empty lines and semicolons",
         "\n  maps/ a.isc ; \t\n;;maps/b.isc > x\ty ;maps/c.isc",
         {{"maps/a.isc", "a"}, {"maps/b.isc", "b: xy"}, {"maps/c.isc", "c"}},
         0},
        {"a second arrow belongs to the label", "m.isc>a>b", {{"m.isc", "m: a>b"}}, 0},
        {"the text ends at a zero byte", std::string("a.isc\0b.isc", 11), {{"a.isc", "a"}}, 0},
        {"a label names an entry whose base name is empty; no name at all is skipped with a log line",
         ">label\nmaps/\nmaps/.isc>x\nmaps/.isc>\nok.isc",
         {{"", ": label"}, {"maps/.isc", ": x"}, {"ok.isc", "ok"}},
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_log.clear();
        CheatManager::MapList list;
        CheatManager::parseMapList(c.text.data(), static_cast<u32>(c.text.size()), list);
        EXPECT_EQ(entries(list), c.expected);
        EXPECT_EQ(static_cast<size_t>(m_log.warnings), c.warnings);
    }
}

TEST_F(CheatManagerTest, ConstructorReadsTheMapFileThroughTheFileManager)
{
    {
        CheatManager cheats; // no file manager
        EXPECT_TRUE(cheats.getMapList().empty());
    }
    InMemoryFileManager files;
    {
        CheatManager cheats; // no map file
        EXPECT_TRUE(cheats.getMapList().empty());
    }
    files.put(Path("mapfile.txt"), std::string("maps/a.isc>First\nmaps/b.isc\n"));
    CheatManager cheats;
    EXPECT_EQ(entries(cheats.getMapList()), (Entries{{"maps/a.isc", "a: First"}, {"maps/b.isc", "b"}}));
    EXPECT_EQ(m_log.warnings, 0);
    // The switches keep their start values.
    EXPECT_EQ(cheats.getTimeScale(), 1.0f);
    EXPECT_FALSE(cheats.isPaused());
    EXPECT_FALSE(cheats.isSingleStep());
    EXPECT_FALSE(cheats.isNoDamage());
    EXPECT_FALSE(cheats.isEnemyNoDamage());
    EXPECT_EQ(cheats.getDebugMode(), 0u);
}

// A map file longer than the reader takes still gives the entries of the
// part read, with a warning.
TEST_F(CheatManagerTest, AnOversizedMapFileKeepsTheEntriesOfItsStart)
{
    InMemoryFileManager files;
    std::string text("maps/a.isc>First\nmaps/b.isc\n");
    text.append(static_cast<size_t>(CheatManager::MaxMapListBytes), ';');
    text += "maps/late.isc\n";
    files.put(Path("mapfile.txt"), text);
    CheatManager cheats;
    EXPECT_EQ(entries(cheats.getMapList()), (Entries{{"maps/a.isc", "a: First"}, {"maps/b.isc", "b"}}));
    EXPECT_EQ(m_log.warnings, 1);
}

TEST_F(CheatManagerTest, DebugChordNeedsBothModifiersHeld)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, InputAdapter::PressStatus>> keys;
        u32 expected;
    };
    const int A = CheatManager::DebugModifierA;
    const int B = CheatManager::DebugModifierB;
    const int D = CheatManager::DebugKey;
    const Case cases[] = {
        {"both held", {{A, InputAdapter::Pressed}, {B, InputAdapter::Pressed}, {D, InputAdapter::Pressed}}, 2},
        {"one held", {{A, InputAdapter::Pressed}, {D, InputAdapter::Pressed}}, 0},
        {"the other held", {{B, InputAdapter::Pressed}, {D, InputAdapter::Pressed}}, 0},
        {"released letter", {{A, InputAdapter::Pressed}, {B, InputAdapter::Pressed}, {D, InputAdapter::Released}}, 0},
        {"letter in another press status",
         {{A, InputAdapter::Pressed}, {B, InputAdapter::Pressed}, {D, InputAdapter::JustPressed}},
         0},
        {"modifier let go",
         {{A, InputAdapter::Pressed},
          {B, InputAdapter::Pressed},
          {B, InputAdapter::Released},
          {D, InputAdapter::Pressed}},
         0},
        {"another letter", {{A, InputAdapter::Pressed}, {B, InputAdapter::Pressed}, {'E', InputAdapter::Pressed}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        InputAdapter input;
        CheatManager cheats;
        input.addListener(&cheats, 1);
        for (const auto& [key, status] : c.keys)
            input.queueEvent(InputAdapter::EventKey, key, status);
        input.dispatchEventsToListeners();
        EXPECT_EQ(cheats.getDebugMode(), c.expected);
    }
}

TEST_F(CheatManagerTest, ActionListenerIsAddedOnceAndRemovedAtTheEnd)
{
    ZInputManager inputs;
    ZInputManager_Template debugMap;
    debugMap.category = ZInputManager::Category_Gameplay;
    inputs.addActionMap(debugMap, 1); // removals apply in the update of a manager with maps
    {
        CheatManager cheats;
        cheats.update(1.0f / 30.0f); // registers
        EXPECT_TRUE(cheats.isRegisteredWithInputManager());
        EXPECT_TRUE(cheats.registered);
        for (int i = 0; i < 3; ++i)
            cheats.update(1.0f / 30.0f);
        EXPECT_EQ(inputs.getListenerCount(ZInputManager::Category_Debug), 1u);
    }
    inputs.update(); // the queued removal is applied
    EXPECT_EQ(inputs.getListenerCount(ZInputManager::Category_Debug), 0u);
}

TEST_F(CheatManagerTest, TeleportsGoThroughTheGameManager)
{
    ThreadInfo::registerThreadEngineIndex(0);
    {
        IdServer ids;
        Actor checkpoint;
        TeleportRecorder game;
        CheatManager cheats;
        cheats.teleportToCheckpoint(GameManager::TeleportNext); // no current checkpoint
        EXPECT_TRUE(game.m_calls.empty());

        game.setCurrentCheckpoint(&checkpoint);
        const std::vector<std::pair<u32, std::vector<std::string>>> cases = {
            {0, {}},
            {GameManager::TeleportNext, {"next"}},
            {GameManager::TeleportPrevious, {"previous"}},
            {GameManager::TeleportWorldFirst, {"world first"}},
            {GameManager::TeleportReloadCurrent, {"load", "teleport"}}, // the state before the players
            {5, {}},
        };
        for (const auto& [target, calls] : cases)
        {
            game.m_calls.clear();
            cheats.teleportToCheckpoint(static_cast<GameManager::teleportTarget>(target));
            EXPECT_EQ(game.m_calls, calls) << target;
        }
    }
    ThreadInfo::unregisterThreadEngineIndex();
}

TEST_F(CheatManagerTest, InitGivesOneListenerSlotPerLocalPlayer)
{
    CheatManager cheats;
    cheats.init(CommandArgs(String8("map"), String8("")));
    EXPECT_EQ(cheats.getActionListenerCount(), 5u);
}
} // namespace
} // namespace ZOR
