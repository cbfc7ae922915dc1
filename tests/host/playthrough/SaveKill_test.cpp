// The save made on reaching a save point, killed (SIGKILL) at every point of
// it: between the parts of each frame of the save and at every point of every
// file write it makes. A forked copy of the game at the map's first
// checkpoint reaches the "bridge" save point and dies at the chosen point;
// the next start then reads slot 0 as the game does and must continue from
// the last complete save, the one before or the new one, never from a
// damaged one and never from none; it removes the temporary file a kill
// left beside the slot and leaves the slot file as the kill left it.
//
// The game runs on this one thread here, so the fork copies all of it. The
// children report nothing to the test framework: a first child runs the
// whole save and writes each point it passes to a pipe, the others only die
// at their point (or leave with _exit, which the parent counts as a failure);
// the parent does every check.

#include "LogLineCapture.h"
#include "PlaythroughFixture.h"

#include "platform/files/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ZOR;
using namespace ZOR::PlaythroughTest;

namespace
{
namespace fs = std::filesystem;
using SafeFileWrite::Boundary;

constexpr u32 NoKill = 0xFFFFFFFFu;
constexpr const char* SaveBaseName = "Larkfall_0";

// What the first run tells of each point it passes.
struct PointRecord
{
    char what[56];
    u8 slotReplaced; // slot 0 no longer holds the save made before
};

// The child's way through its points: it dies at the chosen one; the run
// that chooses none reports every point to the parent.
struct KillRun
{
    u32 killAt = NoKill;
    u32 passed = 0;
    u32 writes = 0;
    int reportFd = -1;
    std::string slot;
    SaveTest::Bytes before;
};

void writeAllTo(int fd, const void* bytes, size_t size)
{
    const char* at = static_cast<const char*>(bytes);
    while (size > 0)
    {
        const ssize_t written = ::write(fd, at, size);
        if (written <= 0)
            _exit(4);
        at += written;
        size -= static_cast<size_t>(written);
    }
}

void pass(KillRun& run, const char* what)
{
    if (run.passed == run.killAt)
        std::raise(SIGKILL);
    if (run.reportFd >= 0)
    {
        PointRecord record{};
        std::snprintf(record.what, sizeof(record.what), "%s", what);
        record.slotReplaced = readFile(run.slot) != run.before ? 1 : 0;
        writeAllTo(run.reportFd, &record, sizeof(record));
    }
    ++run.passed;
}

const char* boundaryName(Boundary boundary)
{
    switch (boundary)
    {
    case Boundary::TemporaryCreated:
        return "temporary file created";
    case Boundary::InsidePiece:
        return "inside piece";
    case Boundary::PieceWritten:
        return "piece written";
    case Boundary::Synced:
        return "synced";
    case Boundary::BeforeRename:
        return "before the rename";
    case Boundary::AfterRename:
        return "after the rename";
    }
    return "?";
}

void onBoundary(Boundary boundary, u32 piece, void* user)
{
    KillRun& run = *static_cast<KillRun*>(user);
    if (boundary == Boundary::TemporaryCreated)
        ++run.writes;
    char what[56];
    if (boundary == Boundary::InsidePiece || boundary == Boundary::PieceWritten)
        std::snprintf(what, sizeof(what), "write %u: %s %u", run.writes, boundaryName(boundary), piece);
    else
        std::snprintf(what, sizeof(what), "write %u: %s", run.writes, boundaryName(boundary));
    pass(run, what);
}

// Every regular file under a folder, by path relative to it.
using Folder = std::map<std::string, SaveTest::Bytes>;

Folder snapshot(const std::string& root)
{
    Folder folder;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file())
            folder[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
    }
    return folder;
}

// Makes the folder hold exactly those files.
void restore(const std::string& root, const Folder& folder)
{
    std::vector<fs::path> extra;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file() && folder.count(fs::relative(entry.path(), root).string()) == 0)
            extra.push_back(entry.path());
    }
    for (const fs::path& path : extra)
        fs::remove(path);
    for (const auto& [name, bytes] : folder)
    {
        std::ofstream out(fs::path(root) / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

// What the next start finds in slot 0.
struct Continued
{
    bool loaded = false;
    u32 loadCode = 0;
    std::string checkpoint; // the map's last checkpoint, empty without one
    u32 cluesOpened = 0;
    bool temporaryLeft = false; // the slot's temporary file is still there after the start
    bool slotKept = false;      // the start left the slot file as it found it
};

std::string describe(const Continued& continued)
{
    if (!continued.loaded)
        return "no game loaded (load code " + std::to_string(continued.loadCode) + ")";
    return "checkpoint \"" + continued.checkpoint + "\", " + std::to_string(continued.cluesOpened) + " clues opened";
}

u32 threadCount()
{
    u32 count = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// The save killed at each of its points, all from the same folder.
struct KilledSaves
{
    std::vector<PointRecord> points;
    std::vector<Folder> left; // what each kill left in the home folder
    Folder complete;          // the save run to its end
};

class SaveKill : public Playthrough
{
protected:
    // One frame of the program: the update, the display (which starts the
    // checkpoint's scene operation) and the end of the frame (which waits
    // for it), with a point after each.
    void programFrame(KillRun& run, u32 number)
    {
        char what[56];
        frame();
        std::snprintf(what, sizeof(what), "frame %u: after the update", number);
        pass(run, what);
        game().triggerCheckPointSceneOperation();
        std::snprintf(what, sizeof(what), "frame %u: after the display", number);
        pass(run, what);
        game().waitCheckpointSceneOperation();
        std::snprintf(what, sizeof(what), "frame %u: after the end of the frame", number);
        pass(run, what);
    }

    // The child's part: the "bridge" save point reached and the frames of
    // its save (the first queues the checkpoint's scene operation, the
    // second writes the save), then two frames more, in which nothing may
    // undo it. The clues opened tell one save from another.
    void runSave(KillRun& run, u32 cluesOpened)
    {
        menu.world.universe().m_cluesOpened = cluesOpened;
        run.slot = menu.world.slotFile(0);
        SafeFileWrite::setBoundaryObserver(&onBoundary, &run);
        pass(run, "before the reach");
        reachBridge();
        pass(run, "reached");
        for (u32 number = 1; number <= 4; ++number)
            programFrame(run, number);
        SafeFileWrite::setBoundaryObserver(nullptr, nullptr);
    }

    // A child that runs the whole save and reports its points; the home
    // folder then holds the complete save.
    std::vector<PointRecord> listPoints(u32 cluesOpened)
    {
        std::vector<PointRecord> points;
        int fds[2];
        if (::pipe(fds) != 0)
        {
            ADD_FAILURE() << "no pipe";
            return points;
        }
        const pid_t child = fork();
        if (child == 0)
        {
            ::close(fds[0]);
            KillRun run;
            run.reportFd = fds[1];
            run.before = readFile(menu.world.slotFile(0));
            runSave(run, cluesOpened);
            ::close(fds[1]);
            const Actor* bridge = mapActor("bridge");
            const CheckpointComponent* savePoint =
                bridge != nullptr ? bridge->GetComponent<CheckpointComponent>() : nullptr;
            _exit(savePoint != nullptr && savePoint->getGameSaved() ? 0 : 2);
        }
        ::close(fds[1]);
        if (child < 0)
        {
            ::close(fds[0]);
            ADD_FAILURE() << "no fork";
            return points;
        }
        PointRecord record{};
        size_t got = 0;
        for (;;)
        {
            const ssize_t read = ::read(fds[0], reinterpret_cast<char*>(&record) + got, sizeof(record) - got);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            got += static_cast<size_t>(read);
            if (got == sizeof(record))
            {
                points.push_back(record);
                got = 0;
            }
        }
        ::close(fds[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the whole save ended with status " << status;
        return points;
    }

    // A child killed at that point; false when it was not.
    bool killAt(u32 point, u32 cluesOpened)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            ZOR::Test::LogLineCapture quiet; // the whole save's run said it all
            KillRun run;
            run.killAt = point;
            runSave(run, cluesOpened);
            _exit(3); // the point was never reached
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Lists the save's points from the folder 'start', then kills a save at
    // each of them, every time from 'start'.
    KilledSaves killAtEveryPoint(const Folder& start, u32 cluesOpened)
    {
        const std::string& home = menu.world.home;
        KilledSaves saves;
        restore(home, start);
        saves.points = listPoints(cluesOpened);
        saves.complete = snapshot(home);
        for (u32 point = 0; point < saves.points.size(); ++point)
        {
            restore(home, start);
            EXPECT_TRUE(killAt(point, cluesOpened)) << "not killed " << saves.points[point].what;
            saves.left.push_back(snapshot(home));
        }
        return saves;
    }

    // Slot 0 of that folder, read as the next start reads it: the adapter
    // starts (init), then the saves are listed and slot 0 loaded.
    Continued continueFrom(const Folder& folder)
    {
        restore(menu.world.home, folder);
        Continued continued;
        const std::string slot = menu.world.slotFile(0);
        const SaveTest::Bytes found = readFile(slot);
        menu.saves.init();
        continued.temporaryLeft = fs::exists(fs::symlink_status(slot + SafeFileWrite::TemporarySuffix));
        continued.slotKept = readFile(slot) == found;
        game().clearGameState();
        menu.saves.startSavegameEnumerationUpdate(0);
        continued.loadCode = menu.saves.startLoad(0, 0, String8(SaveBaseName));
        continued.loaded = continued.loadCode == Adapter_Savegame::Result_Done && game().loadGameState();
        if (continued.loaded)
        {
            if (const LKF_PersistentGameData_Level* level = menu.world.universe().getGameLevel(StringID(FirstMapTag)))
                continued.checkpoint = level->m_lastCheckpointText.cStr();
            continued.cluesOpened = menu.world.universe().m_cluesOpened;
        }
        return continued;
    }

    // Every kill leaves the slot file, which continues from the save before
    // ('before') until the new one has replaced it, then from the new one
    // ('after'); the new save takes the slot only by the rename of its
    // write, and for good.
    void expectTheLastCompleteSave(const KilledSaves& saves, const Continued& before, const Continued& after)
    {
        const std::string slotName = "Documents/" + std::string(SaveBaseName) + ".sav";
        const std::string temporaryName = slotName + SafeFileWrite::TemporarySuffix;
        u32 temporariesLeft = 0;
        ASSERT_EQ(saves.left.size(), saves.points.size());
        const std::string newSave = describe(after);
        const std::string oldSave = describe(before);
        bool replaced = false;
        for (u32 point = 0; point < saves.points.size(); ++point)
        {
            const PointRecord& record = saves.points[point];
            SCOPED_TRACE(record.what);
            if (record.slotReplaced && !replaced)
            {
                EXPECT_NE(std::strstr(record.what, "after the rename"), nullptr) << "the slot changed before a rename";
            }
            EXPECT_TRUE(record.slotReplaced || !replaced) << "the slot went back to the save before";
            replaced = replaced || record.slotReplaced;
            EXPECT_EQ(saves.left[point].count(slotName), 1u) << "the slot file is missing";
            temporariesLeft += static_cast<u32>(saves.left[point].count(temporaryName));
            const Continued continued = continueFrom(saves.left[point]);
            EXPECT_EQ(describe(continued), record.slotReplaced ? newSave : oldSave);
            EXPECT_FALSE(continued.temporaryLeft) << "the next start kept the temporary file";
            EXPECT_TRUE(continued.slotKept) << "the next start changed the slot file";
        }
        EXPECT_TRUE(replaced) << "the save never replaced the slot";
        EXPECT_GE(temporariesLeft, 1u) << "no kill left a temporary file";
    }
};
} // namespace

// The first save point's save, killed at every point: the next start
// continues from the new game until the new save is in place, then from the
// save point; never from a damaged save, never from nothing.
TEST_F(SaveKill, KilledAtAnyPointTheNextStartContinuesFromTheLastCompleteSave)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    ASSERT_EQ(threadCount(), 1u) << "a fork would copy only this thread of the game";
    const Folder newGame = snapshot(menu.world.home);
    const u32 clues = menu.world.universe().m_cluesOpened;
    const KilledSaves saves = killAtEveryPoint(newGame, clues);
    ASSERT_GE(saves.points.size(), 20u);

    const Continued fromNewGame = continueFrom(newGame);
    const Continued fromBridge = continueFrom(saves.complete);
    ASSERT_TRUE(fromNewGame.loaded);
    EXPECT_EQ(fromNewGame.checkpoint, "");
    ASSERT_TRUE(fromBridge.loaded);
    EXPECT_EQ(fromBridge.checkpoint, BridgeCheckpointText);
    expectTheLastCompleteSave(saves, fromNewGame, fromBridge);

    // Killed just after the rename, before the write has synced the folder:
    // the new save.
    u32 renamed = 0;
    for (u32 point = 0; point < saves.points.size(); ++point)
    {
        if (std::strstr(saves.points[point].what, "after the rename") == nullptr)
            continue;
        ++renamed;
        EXPECT_EQ(describe(continueFrom(saves.left[point])), describe(fromBridge)) << saves.points[point].what;
    }
    EXPECT_GE(renamed, 1u);
}

// A complete save at the save point, then a second one killed at every
// point: the next start has the first or the second, never neither.
TEST_F(SaveKill, ASecondSaveKilledAtAnyPointLeavesTheFirstOrTheSecond)
{
    ASSERT_TRUE(playToFirstCheckpoint());
    ASSERT_EQ(threadCount(), 1u) << "a fork would copy only this thread of the game";
    const u32 clues = menu.world.universe().m_cluesOpened;
    const std::vector<PointRecord> firstSave = listPoints(clues);
    ASSERT_FALSE(firstSave.empty());
    const Folder first = snapshot(menu.world.home);
    const KilledSaves saves = killAtEveryPoint(first, clues + 1);
    ASSERT_GE(saves.points.size(), 20u);

    const Continued fromFirst = continueFrom(first);
    const Continued fromSecond = continueFrom(saves.complete);
    ASSERT_TRUE(fromFirst.loaded);
    EXPECT_EQ(fromFirst.checkpoint, BridgeCheckpointText);
    EXPECT_EQ(fromFirst.cluesOpened, clues);
    ASSERT_TRUE(fromSecond.loaded);
    EXPECT_EQ(fromSecond.checkpoint, BridgeCheckpointText);
    EXPECT_EQ(fromSecond.cluesOpened, clues + 1);
    expectTheLastCompleteSave(saves, fromFirst, fromSecond);
}
