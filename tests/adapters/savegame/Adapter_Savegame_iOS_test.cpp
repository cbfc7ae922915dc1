#include "../../support/LogLineCapture.h"
#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "platform/files/CloudContainer.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ZOR
{
namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<u8>;

// Save files written byte by byte here, independently of the adapter's own
// header code: 280 bytes little-endian, then the data.
Bytes saveFile(u32 magic, const char* name, u32 version, u32 crc, f64 time, u32 dataSize, const Bytes& data)
{
    Bytes bytes(280, 0);
    auto put32 = [&](size_t at, u32 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<u8>(v >> (8 * i));
    };
    put32(0, magic);
    std::memcpy(bytes.data() + 4, name, std::strlen(name));
    put32(260, version);
    put32(264, crc);
    u64 timeBits = 0;
    std::memcpy(&timeBits, &time, 8);
    for (int i = 0; i < 8; ++i)
        bytes[268 + i] = static_cast<u8>(timeBits >> (8 * i));
    put32(276, dataSize);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

u32 get32(const Bytes& bytes, size_t at)
{
    u32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<u32>(bytes[at + i]) << (8 * i);
    return v;
}

class SavegameIOS : public ::testing::Test
{
protected:
    SavegameIOS()
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_saves_XXXXXX";
        home = mkdtemp(pattern);
        EXPECT_TRUE(HomeFolders::create(home.c_str()));
        system = std::make_unique<SystemAdapter_iOS>();
        system->getDeviceInfo().setAppHomeDirectory(home.c_str());
        documents = home + "/Documents/";
        CloudContainer::setFolder(nullptr);
        saves.setCurrentVersionWord(30);
    }
    ~SavegameIOS() override
    {
        Adapter_Savegame_iOS::injectOpenFailure(nullptr);
        CloudContainer::setFolder(nullptr);
        system.reset();
        fs::remove_all(home);
        String8::deleteThreadsData();
    }

    void writeFile(const std::string& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    u32 save(const char* base, const Bytes& data, u32 crc = 0x1234)
    {
        saves.setCurrentDataCrc(crc);
        return saves.startSave(0, 0, String8(base), String8("Slot"), data.empty() ? nullptr : data.data(),
                               static_cast<u32>(data.size()), false, 2);
    }
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        for (u32 i = 0; i < saves.getEnumeratedContentCount(0); ++i)
            names.push_back(saves.getEnumerated(i).fileName);
        return names;
    }
    Bytes loaded()
    {
        const vector<u8>& data = saves.getLoadedData();
        return Bytes(data.begin(), data.end());
    }

    std::string home;
    std::string documents;
    std::unique_ptr<SystemAdapter_iOS> system;
    Adapter_Savegame_iOS saves;
};

TEST_F(SavegameIOS, SaveWritesTheHeaderAndDataLittleEndian)
{
    timeval before{};
    gettimeofday(&before, nullptr);
    ASSERT_EQ(save("LKF_1", {'a', 'b', 'c'}, 0xCAFEF00D), 0u);
    EXPECT_EQ(saves.getSaveReason(), 2u);

    const Bytes file = readFile(documents + "LKF_1.sav");
    ASSERT_EQ(file.size(), 283u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x01, 0x42, 0x00, 0x00}));
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 4), "Slot");
    EXPECT_TRUE(std::all_of(file.begin() + 4 + 5, file.begin() + 260, [](u8 b) { return b == 0; }));
    EXPECT_EQ(get32(file, 260), 30u);
    EXPECT_EQ(get32(file, 264), 0xCAFEF00Du);
    f64 time = 0;
    std::memcpy(&time, file.data() + 268, 8);
    EXPECT_GE(time, static_cast<f64>(before.tv_sec));
    EXPECT_LT(time, static_cast<f64>(before.tv_sec) + 60.0);
    EXPECT_EQ(get32(file, 276), 3u);
    EXPECT_EQ(Bytes(file.begin() + 280, file.end()), (Bytes{'a', 'b', 'c'}));
    // Nothing is left beside the save.
    EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), 1);

    // No data with a size: the header says 0, so the file is an erased slot
    // that loads empty rather than one every load calls damaged.
    saves.setCurrentDataCrc(0);
    ASSERT_EQ(saves.startSave(0, 0, String8("LKF_2"), String8("Slot"), nullptr, 5, false, 2), 0u);
    const Bytes erased = readFile(documents + "LKF_2.sav");
    ASSERT_EQ(erased.size(), 280u);
    EXPECT_EQ(get32(erased, 276), 0u);
    saves.startSavegameEnumerationUpdate(0);
    EXPECT_EQ(saves.startLoad(0, 0, String8("LKF_2")), 0u);
}

TEST_F(SavegameIOS, ListedSavesLoadBackAndAnswerTheirCrc)
{
    ASSERT_EQ(save("LKF_1", {1, 2, 3, 4}, 0xAA), 0u);
    ASSERT_EQ(save("LKF_2", {}, 0xBB), 0u); // an erased slot: header only
    EXPECT_EQ(fs::file_size(documents + "LKF_2.sav"), 280u);

    int availability = 0;
    static int* seen = nullptr;
    seen = &availability;
    saves.setAvailabilityCallback([](bool available) { *seen = available ? 1 : -1; });
    EXPECT_EQ(saves.startSavegameEnumerationUpdateOnEveryDevice(0), 0u);
    EXPECT_EQ(availability, 1);
    EXPECT_EQ(listed(), (std::vector<std::string>{"LKF_1.sav", "LKF_2.sav"}));

    EXPECT_EQ(saves.startLoad(0, 0, String8("LKF_1")), 0u);
    EXPECT_EQ(loaded(), (Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(saves.checkDataCRCForCurrentSave(0xAA));
    EXPECT_FALSE(saves.checkDataCRCForCurrentSave(0xBB));

    EXPECT_EQ(saves.startLoad(0, 0, String8("LKF_2")), 0u);
    EXPECT_TRUE(loaded().empty());

    String8 name("LKF_1");
    String8 display;
    bool isEmpty = true;
    ASSERT_TRUE(saves.getEnumeratedContent(0, 5, name, display, isEmpty));
    EXPECT_STREQ(name.cStr(), "LKF_1.sav");
    EXPECT_STREQ(display.cStr(), "Slot");
    EXPECT_FALSE(isEmpty);
    name = "LKF_2";
    ASSERT_TRUE(saves.getEnumeratedContent(0, 0, name, display, isEmpty));
    EXPECT_TRUE(isEmpty);
    name = "LKF_3";
    EXPECT_FALSE(saves.getEnumeratedContent(0, 0, name, display, isEmpty));
    EXPECT_STREQ(name.cStr(), "LKF_3");

    // Deleting is not supported: the file stays.
    EXPECT_EQ(saves.startDelete(0, 0), 0u);
    EXPECT_TRUE(fs::exists(documents + "LKF_1.sav"));
}

// The listing changes no file. Every entry named like a save that is not a
// readable save of this version is listed as unreadable, with something in
// it (so the game tells the player), and loading it answers 4 or 5 and
// leaves the loaded data as they were; entries not named like a save are not
// listed.
TEST_F(SavegameIOS, ListingChangesNothingAndListsEverySaveItCannotRead)
{
    const Bytes good = saveFile(0x4201, "ok", 30, 1, 0.0, 2, {7, 8});
    Bytes flippedMagic = good;
    flippedMagic[2] ^= 0xFF;
    struct Case
    {
        const char* name;
        Bytes bytes;
        u32 load;
    };
    const Case cases[] = {
        {"GOOD.sav", good, 0},
        {"ERASED.sav", saveFile(0x4201, "erased", 30, 0, 0.0, 0, {}), 0},
        {"LONG.sav", saveFile(0x4201, "long", 30, 1, 0.0, 2, {7, 8, 9}), 5},
        {"CUTDATA.sav", Bytes(good.begin(), good.end() - 1), 5},
        {"CUT0.sav", {}, 5},
        {"CUT1.sav", Bytes(good.begin(), good.begin() + 1), 5},
        {"CUT100.sav", Bytes(good.begin(), good.begin() + 100), 5},
        {"CUT279.sav", Bytes(good.begin(), good.begin() + 279), 5},
        {"CUT280.sav", Bytes(good.begin(), good.begin() + 280), 5},
        {"FLIPPEDMAGIC.sav", flippedMagic, 5},
        {"ALIEN.sav", saveFile(0x1234, "?", 30, 1, 0.0, 0, {}), 5},
        {"OLD.sav", saveFile(0x4201, "old", 29, 1, 0.0, 0, {}), 5},
        {"NEWER.sav", saveFile(0x4201, "newer", 31, 1, 0.0, 2, {7, 8}), 5},
        {"LOCKED.sav", good, 4}, // cannot be opened
        {"sub.sav", {}, 4},      // a folder
        {"LINK.sav", {}, 4},     // a link to a save elsewhere
    };
    for (const Case& c : cases)
    {
        if (std::strcmp(c.name, "sub.sav") == 0)
            fs::create_directories(documents + c.name);
        else if (std::strcmp(c.name, "LINK.sav") != 0)
            writeFile(documents + c.name, c.bytes);
    }
    writeFile(documents + "sub.sav/INNER.sav", Bytes(10, 1));
    fs::create_directories(home + "/elsewhere");
    writeFile(home + "/elsewhere/LINKED.sav", good);
    fs::create_symlink(home + "/elsewhere/LINKED.sav", documents + "LINK.sav");
    Adapter_Savegame_iOS::injectOpenFailure("LOCKED.sav");
    // Files not named like a save are not looked at, however short.
    for (const char* other : {"notes.txt", "X.sav.bak", "Y.savings"})
        writeFile(documents + other, Bytes(10, 1));

    char cwdBefore[4096];
    ASSERT_NE(getcwd(cwdBefore, sizeof(cwdBefore)), nullptr);
    EXPECT_EQ(saves.startSavegameEnumerationUpdate(0), 0u);
    char cwdAfter[4096];
    ASSERT_NE(getcwd(cwdAfter, sizeof(cwdAfter)), nullptr);
    EXPECT_STREQ(cwdBefore, cwdAfter);

    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed(), expected);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string base(c.name, std::strlen(c.name) - 4);
        // None of these fails once its data are being read: what the good
        // load left stays.
        ASSERT_EQ(saves.startLoad(0, 0, String8("GOOD")), 0u);
        EXPECT_EQ(saves.startLoad(0, 0, String8(base.c_str())), c.load);
        if (c.load != 0)
        {
            EXPECT_EQ(loaded(), (Bytes{7, 8}));
        }
        String8 name(base.c_str());
        String8 display;
        bool isEmpty = true;
        ASSERT_TRUE(saves.getEnumeratedContent(0, 0, name, display, isEmpty));
        EXPECT_EQ(isEmpty, std::strcmp(c.name, "ERASED.sav") == 0);
    }

    // Nothing was deleted or changed, not even a file cut under its header.
    for (const Case& c : cases)
    {
        if (std::strcmp(c.name, "sub.sav") == 0 || std::strcmp(c.name, "LINK.sav") == 0)
            continue;
        EXPECT_EQ(readFile(documents + c.name), c.bytes) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(documents + "sub.sav"));
    EXPECT_TRUE(fs::is_symlink(documents + "LINK.sav"));
    EXPECT_EQ(readFile(home + "/elsewhere/LINKED.sav"), good);
    for (const char* kept : {"notes.txt", "X.sav.bak", "Y.savings", "sub.sav/INNER.sav"})
        EXPECT_EQ(readFile(documents + kept), Bytes(10, 1)) << kept;

    // Once it can be opened again, the next listing reads it.
    Adapter_Savegame_iOS::injectOpenFailure(nullptr);
    saves.startSavegameEnumerationUpdate(0);
    EXPECT_EQ(saves.startLoad(0, 0, String8("LOCKED")), 0u);
    EXPECT_EQ(loaded(), (Bytes{7, 8}));

    for (const char* base : {"../Documents/GOOD", "", "MISSING"})
        EXPECT_EQ(saves.startLoad(0, 0, String8(base)), 4u) << base;
}

TEST_F(SavegameIOS, BaseNamesMatchWholeFileNames)
{
    writeFile(documents + "X_10.sav", saveFile(0x4201, "ten", 30, 10, 0.0, 1, {10}));
    saves.startSavegameEnumerationUpdate(0);
    EXPECT_EQ(saves.findBasenameAmongEnumerated(String8("X_1")), -1);
    EXPECT_EQ(saves.findBasenameAmongEnumerated(String8("X_10")), 0);
    EXPECT_EQ(saves.startLoad(0, 0, String8("X_1")), 4u);
    String8 name("X_1");
    String8 display;
    bool isEmpty = false;
    EXPECT_FALSE(saves.getEnumeratedContent(0, 0, name, display, isEmpty));
}

TEST_F(SavegameIOS, FailedSaveKeepsThePreviousOne)
{
    ASSERT_EQ(save("LKF_1", {1, 1, 1}), 0u);
    const Bytes before = readFile(documents + "LKF_1.sav");

    for (SafeFileWrite::Step step : {SafeFileWrite::Step::Open, SafeFileWrite::Step::Write, SafeFileWrite::Step::Sync,
                                     SafeFileWrite::Step::Rename})
    {
        SafeFileWrite::injectFailure(step);
        EXPECT_EQ(save("LKF_1", Bytes(1000, 9)), 7u) << static_cast<u32>(step);
        EXPECT_EQ(readFile(documents + "LKF_1.sav"), before) << static_cast<u32>(step);
        EXPECT_FALSE(fs::exists(documents + "LKF_1.sav.tmp")) << static_cast<u32>(step);
    }
    // A save whose name is taken by a folder cannot be written either.
    fs::create_directories(documents + "LKF_2.sav");
    EXPECT_EQ(save("LKF_2", {1}), 7u);
    EXPECT_EQ(save("bad/name", {1}), 7u);

    EXPECT_EQ(save("LKF_1", {2, 2}), 0u);
    saves.startSavegameEnumerationUpdate(0);
    ASSERT_EQ(saves.startLoad(0, 0, String8("LKF_1")), 0u);
    EXPECT_EQ(loaded(), (Bytes{2, 2}));
}

// The save folder ends in '/' and a save's path is the folder, "/" and its
// name: the log lines name the file as the system resolves it, with one
// slash, whatever step fails.
TEST_F(SavegameIOS, LogLinesNameTheSaveFileWithSingleSlashes)
{
    fs::create_directories(documents + "LKF_2.sav");
    writeFile(documents + "LKF_3.sav", Bytes(10, 1));
    writeFile(documents + "notes.txt", Bytes(10, 1));
    std::vector<std::string> errors;
    {
        ZOR::Test::LogLineCapture capture(errors);
        EXPECT_EQ(save("LKF_2", {1}), 7u);
        saves.startSavegameEnumerationUpdate(0);
        // The listing names the folder, then each entry of it, a save or not.
        const std::vector<std::string> lines = capture.lineList();
        const auto heading = std::find(lines.begin(), lines.end(), "Content of " + home + "/Documents/:");
        ASSERT_NE(heading, lines.end());
        for (const char* entry : {"LKF_2.sav", "LKF_3.sav", "notes.txt"})
            EXPECT_NE(std::find(heading, lines.end(), entry), lines.end()) << entry;
        for (const char* entry : {".", ".."})
            EXPECT_EQ(std::find(heading, lines.end(), entry), lines.end()) << entry;
    }
    const std::string folder = home + "/Documents/";
    const std::string expected[] = {
        "[SafeFileWrite] rename of " + folder + "LKF_2.sav failed: Is a directory; the previous file is kept",
        "[Adapter_Savegame_iOS] " + folder + "LKF_2.sav is not a file: the save cannot be read",
        "[Adapter_Savegame_iOS] " + folder + "LKF_3.sav: 10 bytes, shorter than a header",
    };
    for (const std::string& line : expected)
        EXPECT_EQ(std::count(errors.begin(), errors.end(), line), 1) << line;
    for (const std::string& line : errors)
        EXPECT_EQ(line.find("//"), std::string::npos) << line;
}

// A process stopped in a save leaves the save's temporary file (its name and
// ".tmp") beside it: the next start removes it, and nothing else: the save
// beside it stays whole and loads, and a file of another name, a folder or
// a link with a temporary file's name stay too.
TEST_F(SavegameIOS, TheNextStartRemovesTheTemporaryFilesOfStoppedSaves)
{
    ASSERT_EQ(save("LKF_0", {4, 5, 6}), 0u);
    const Bytes good = readFile(documents + "LKF_0.sav");
    writeFile(documents + "LKF_0.sav.tmp", Bytes(300, 7));
    writeFile(documents + "LKF_1.sav.tmp", Bytes(12, 8));
    writeFile(documents + "notes.tmp", {1});
    writeFile(documents + ".sav.tmp", {1});
    fs::create_directories(documents + "LKF_2.sav.tmp");
    fs::create_symlink(documents + "LKF_0.sav", documents + "LKF_3.sav.tmp");

    Adapter_Savegame_iOS next;
    next.setCurrentVersionWord(30);
    next.init();
    EXPECT_FALSE(fs::exists(documents + "LKF_0.sav.tmp"));
    EXPECT_FALSE(fs::exists(documents + "LKF_1.sav.tmp"));
    EXPECT_EQ(readFile(documents + "LKF_0.sav"), good);
    EXPECT_TRUE(fs::exists(documents + "notes.tmp"));
    EXPECT_TRUE(fs::exists(documents + ".sav.tmp"));
    EXPECT_TRUE(fs::is_directory(documents + "LKF_2.sav.tmp"));
    EXPECT_TRUE(fs::is_symlink(documents + "LKF_3.sav.tmp"));
    next.startSavegameEnumerationUpdate(0);
    ASSERT_EQ(next.startLoad(0, 0, String8("LKF_0")), 0u);
    const vector<u8>& data = next.getLoadedData();
    EXPECT_EQ(Bytes(data.begin(), data.end()), (Bytes{4, 5, 6}));
}

// The removal spares the temporary file of a write under way: a start
// removing what stopped saves left, run while a save is being written,
// leaves the write to finish.
TEST_F(SavegameIOS, ATemporaryFileBeingWrittenIsNotRemoved)
{
    struct Watch
    {
        std::string save;
        bool removed = true;
        bool seen = false;
    } watch{documents + "LKF_0.sav"};
    SafeFileWrite::setBoundaryObserver(
        [](SafeFileWrite::Boundary boundary, u32, void* user)
        {
            auto& watched = *static_cast<Watch*>(user);
            if (boundary != SafeFileWrite::Boundary::PieceWritten || watched.seen)
                return;
            watched.seen = true;
            watched.removed = SafeFileWrite::removeLeftTemporary(watched.save.c_str());
        },
        &watch);
    const u32 code = save("LKF_0", {9, 9});
    SafeFileWrite::setBoundaryObserver(nullptr, nullptr);
    EXPECT_TRUE(watch.seen);
    EXPECT_FALSE(watch.removed);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(readFile(documents + "LKF_0.sav").size(), 282u);
    EXPECT_FALSE(fs::exists(documents + "LKF_0.sav.tmp"));
}

// Another game started on the same home while this one saves (another
// process, held half-way through its write) removes only what stopped writes
// left: the temporary file of the write under way stays, and that save goes
// through whole; the temporary file of a writer killed there goes, and the
// previous save stays.
TEST_F(SavegameIOS, AnotherGameStartedMeanwhileSparesASaveUnderWayOnly)
{
    struct Case
    {
        bool killed;
        const char* what;
    };
    const Case cases[] = {{false, "the writer goes on"}, {true, "the writer is killed half-way"}};
    ASSERT_EQ(save("LKF_0", {1, 2, 3}), 0u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Bytes previous = readFile(documents + "LKF_0.sav");
        int halfWay[2] = {-1, -1};
        int goOn[2] = {-1, -1};
        ASSERT_EQ(pipe(halfWay), 0);
        ASSERT_EQ(pipe(goOn), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
        {
            struct Hold
            {
                int told;
                int wait;
                bool held;
            } hold{halfWay[1], goOn[0], false};
            SafeFileWrite::setBoundaryObserver(
                [](SafeFileWrite::Boundary boundary, u32, void* user)
                {
                    auto& held = *static_cast<Hold*>(user);
                    if (boundary != SafeFileWrite::Boundary::PieceWritten || held.held)
                        return;
                    held.held = true;
                    char byte = 1;
                    if (::write(held.told, &byte, 1) != 1 || ::read(held.wait, &byte, 1) != 1)
                        _exit(100);
                },
                &hold);
            _exit(static_cast<int>(save("LKF_0", {9, 9, 9, 9})));
        }
        close(halfWay[1]);
        close(goOn[0]);
        char byte = 0;
        ASSERT_EQ(read(halfWay[0], &byte, 1), 1);
        int status = 0;
        if (c.killed)
        {
            kill(writer, SIGKILL);
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
        }
        Adapter_Savegame_iOS other;
        other.setCurrentVersionWord(30);
        other.init();
        EXPECT_EQ(fs::exists(documents + "LKF_0.sav.tmp"), !c.killed);
        if (!c.killed)
        {
            EXPECT_EQ(::write(goOn[1], &byte, 1), 1);
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        close(halfWay[0]);
        close(goOn[1]);
        const Bytes now = readFile(documents + "LKF_0.sav");
        if (c.killed)
            EXPECT_EQ(now, previous);
        else
        {
            ASSERT_EQ(now.size(), 284u);
            EXPECT_EQ(Bytes(now.begin() + 280, now.end()), (Bytes{9, 9, 9, 9}));
        }
        EXPECT_FALSE(fs::exists(documents + "LKF_0.sav.tmp"));
    }
}

TEST_F(SavegameIOS, CloudSavesNeedTheContainerAndAreCheckedBeforeReading)
{
    // The cloud check tells its answer on the standard output.
    testing::internal::CaptureStdout();
    saves.init();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "iCloud DEsactiver ");
    EXPECT_FALSE(saves.isCloudAvailable());
    EXPECT_EQ(saves.startiCloudSave(0, 0, String8("LKF_1"), String8("Cloud"), "x", 1, false, 5), 6u);
    EXPECT_EQ(saves.getSaveReason(), 0xFFFFFFFFu);
    EXPECT_EQ(saves.startiCloudLoad(0, 0, String8("LKF_1")), 6u);
    vector<u8> out;
    EXPECT_EQ(saves.startiCloudLoadLocal(0, 0, String8("LKF_1"), out), 6u);

    const std::string container = home + "/cloud";
    CloudContainer::setFolder(container.c_str());
    testing::internal::CaptureStdout();
    saves.CheckiCloudAvailable();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "iCloud Folder " + container + "/Documents/");
    ASSERT_TRUE(saves.isCloudAvailable());
    EXPECT_STREQ(saves.getCloudFolder().cStr(), (container + "/Documents/").c_str());
    EXPECT_FALSE(saves.IsFileiCloudExist(String8("LKF_1")));

    saves.setCurrentDataCrc(0xC10D);
    ASSERT_EQ(saves.startiCloudSave(0, 0, String8("LKF_1"), String8("Cloud"), "cloud", 5, false, 5), 0u);
    EXPECT_TRUE(saves.IsFileiCloudExist(String8("LKF_1")));
    ASSERT_EQ(save("LKF_1", {1}, 0x10CA1), 0u);
    // The cloud load is not listed first, and answers against the cloud's CRC.
    ASSERT_EQ(saves.startiCloudLoad(0, 0, String8("LKF_1")), 0u);
    EXPECT_EQ(loaded(), (Bytes{'c', 'l', 'o', 'u', 'd'}));
    EXPECT_TRUE(saves.checkDataCRCForCurrentSave(0xC10D));
    ASSERT_EQ(saves.startiCloudLoadLocal(0, 0, String8("LKF_1"), out), 0u);
    EXPECT_EQ(out.size(), 5u);

    const std::string cloudDocuments = container + "/Documents/";
    struct Case
    {
        const char* name;
        Bytes file;
        u32 result;
    } cases[] = {
        {"WRONGMAGIC", saveFile(0x4202, "", 30, 0, 0.0, 1, {1}), 0},
        {"TOOBIG", saveFile(0x4201, "", 30, 0, 0.0, 300, Bytes(300, 1)), 5},
        {"HUGE", saveFile(0x4201, "", 30, 0, 0.0, 0xFFFFFFF0u, {1}), 5},
        {"SHORT", Bytes(100, 0), 5},
        {"TRAILING", saveFile(0x4201, "", 30, 0, 0.0, 1, {1, 2}), 5},
        {"OTHERVERSION", saveFile(0x4201, "", 7, 0, 0.0, 1, {1}), 0},
        {"MISSING", {}, 4},
    };
    saves.prepareInit(256, 30, 0, String8(), String8());
    for (const Case& c : cases)
    {
        if (!c.file.empty())
            writeFile(cloudDocuments + c.name + ".sav", c.file);
        EXPECT_EQ(saves.startiCloudLoad(0, 0, String8(c.name)), c.result) << c.name;
        if (c.result == 0)
        {
            EXPECT_EQ(loaded(), (Bytes{1})) << c.name;
        }
    }
    // Without a largest size every consistent save is read.
    saves.prepareInit(0, 30, 0, String8(), String8());
    EXPECT_EQ(saves.startiCloudLoad(0, 0, String8("TOOBIG")), 0u);

    CloudContainer::setFolder(nullptr);
    testing::internal::CaptureStdout();
    saves.CheckiCloudAvailable();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "iCloud DEsactiver ");
    EXPECT_FALSE(saves.isCloudAvailable());
    EXPECT_TRUE(saves.getCloudFolder().isEmpty());
}
} // namespace
} // namespace ZOR
