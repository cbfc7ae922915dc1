// The save seen from other processes: a second program lists and loads what
// the first saved, and a save killed at any point of its write leaves the
// slot holding exactly the previous or the new universe.

#include "SaveTestSupport.h"
#include "platform/files/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace ZOR
{
namespace
{
using SaveTest::World;
namespace fs = std::filesystem;
using SafeFileWrite::Boundary;

constexpr const char* ChildHomeVariable = "ZOR_SAVE_CHILD_HOME";

// The child's part: list and load the save, write the universe again and
// compare with the bytes read; a marker file tells the parent it checked.
TEST(SaveInNewProcess, ListsLoadsAndWritesTheSameBytes)
{
    const char* childHome = std::getenv(ChildHomeVariable);
    if (childHome != nullptr)
    {
        World world(childHome);
        ASSERT_TRUE(world.listAndLoad());
        const vector<u8>& loaded = world.saves.getLoadedData();
        EXPECT_EQ(SaveTest::contentOf(world.universe()), SaveTest::Bytes(loaded.data(), loaded.data() + loaded.size()));
        EXPECT_EQ(world.universe().m_cluesOpened, 4u);
        if (!::testing::Test::HasFailure())
            std::fclose(std::fopen((world.home + "/checked").c_str(), "w"));
        return;
    }

    World world;
    SaveTest::fillUniverse(world.universe());
    ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        setenv(ChildHomeVariable, world.home.c_str(), 1);
        execl("/proc/self/exe", "test_game_save", "--gtest_filter=SaveInNewProcess.*", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(world.home + "/checked"));
}

struct Stop
{
    Boundary boundary;
    u32 piece;
    bool newSaveExpected;
    const char* what;
};

void killAt(Boundary boundary, u32 piece, void* user)
{
    const Stop* stop = static_cast<const Stop*>(user);
    if (boundary == stop->boundary && piece == stop->piece)
        std::raise(SIGKILL);
}

TEST(SaveKilledWhileWriting, TheSlotHoldsTheOldOrTheNewUniverseWhole)
{
    const Stop stops[] = {
        {Boundary::TemporaryCreated, 0, false, "temporary file created"},
        {Boundary::InsidePiece, 0, false, "inside the header"},
        {Boundary::PieceWritten, 0, false, "header written"},
        {Boundary::InsidePiece, 1, false, "inside the data"},
        {Boundary::PieceWritten, 1, false, "data written"},
        {Boundary::Synced, 0, false, "synced"},
        {Boundary::BeforeRename, 0, false, "before the rename"},
        {Boundary::AfterRename, 0, true, "after the rename"},
    };
    for (const Stop& stop : stops)
    {
        SCOPED_TRACE(stop.what);
        World world;
        SaveTest::fillUniverse(world.universe());
        world.universe().m_cluesOpened = 10;
        ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            world.universe().m_cluesOpened = 11;
            world.universe().getGameLevel(StringID("map_c"))->m_visited = true;
            SafeFileWrite::setBoundaryObserver(&killAt, const_cast<Stop*>(&stop));
            world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0);
            _exit(3); // the boundary was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        ASSERT_TRUE(world.listAndLoad());
        EXPECT_EQ(world.universe().m_cluesOpened, stop.newSaveExpected ? 11u : 10u);
        EXPECT_EQ(world.universe().getLevels().size(), stop.newSaveExpected ? 3u : 2u);

        // What the killed write left behind does not stand in the way.
        world.universe().m_cluesOpened = 12;
        ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        ASSERT_TRUE(world.listAndLoad());
        EXPECT_EQ(world.universe().m_cluesOpened, 12u);
    }
}
} // namespace
} // namespace ZOR
