// Writing, reading, erasing and resetting the save game through the
// savegame adapter: what is refused, what the tags change, play time, the
// checks of a loaded save, and option saves.

#include "../../support/LogLineCapture.h"
#include "BigEndianBytes.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "SaveTestSupport.h"
#include "core/archive/CRC.h"
#include "platform/files/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ZOR
{
namespace
{
using SaveTest::Bytes;
using SaveTest::World;
namespace fs = std::filesystem;

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the data of slot 0's file (header kept, its size and CRC set).
void rewriteSlot(World& world, const Bytes& data, u32 crc)
{
    Bytes file = readFile(world.slotFile(0));
    file.resize(280);
    for (int i = 0; i < 4; ++i)
    {
        file[264 + i] = static_cast<u8>(crc >> (8 * i));
        file[276 + i] = static_cast<u8>(static_cast<u32>(data.size()) >> (8 * i));
    }
    file.insert(file.end(), data.begin(), data.end());
    std::ofstream(world.slotFile(0), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

u32 crcOf(const Bytes& bytes, size_t length)
{
    return CRC::compute32(bytes.data(), static_cast<i32>(length));
}

TEST(SaveNames, SlotFileNamesSizeAndCode)
{
    World world;
    String8 name;
    world.manager->getFileGameNameWithoutSlot(name);
    EXPECT_STREQ(name.cStr(), "Larkfall");
    const std::pair<u32, const char*> slots[] = {{0, "Larkfall_0"}, {12, "Larkfall_12"}};
    for (const auto& [slot, expected] : slots)
    {
        world.manager->getFileGameName(name, slot);
        EXPECT_STREQ(name.cStr(), expected);
    }
    world.manager->getSaveDisplayedGameName(name, true);
    EXPECT_STREQ(name.cStr(), "Larkfall progress");
    EXPECT_EQ(world.manager->getSavegameMaxSize(), 0x40000u);
    EXPECT_EQ(world.manager->computeSaveCodeCRC(), 30u);
    EXPECT_EQ(world.saves.getMaxSaveSize(), 0x40000u);
    EXPECT_EQ(world.saves.getLatestSaveVersion(), 1u);
}

TEST(SaveGame, RefusedSavesWriteNothingAndLeaveTheProgressFlag)
{
    struct Case
    {
        const char* what;
        void (*setUp)(World&);
    };
    const Case cases[] = {
        {"adapter unusable", [](World& w) { w.saves.setInitialized(false); }},
        {"no main controller", [](World& w) { w.manager->setMainIndexPlayer(0, 0xFFFFFFFFu); }},
        {"saving not allowed", [](World& w) { w.manager->setSaveAllowed(false); }},
        {"no adapter", [](World&) { Singletons::m_this->m_savegameAdapter = nullptr; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        World world;
        c.setUp(world);
        EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        EXPECT_FALSE(world.universe().m_progressSaved);
        EXPECT_FALSE(fs::exists(world.slotFile(0)));
    }
}

TEST(SaveGame, OnlyProgressAndEraseTagsMarkTheProgressSaved)
{
    const std::pair<u32, bool> tags[] = {
        {LKF_GameManager::SaveTag_Progress, true},
        {LKF_GameManager::SaveTag_Completion, false},
        {LKF_GameManager::SaveTag_Erase, true},
        {0x80000002u, false},
    };
    for (const auto& [tag, marked] : tags)
    {
        SCOPED_TRACE(tag);
        World world;
        EXPECT_TRUE(world.manager->saveGameState(tag, 0));
        EXPECT_EQ(world.universe().m_progressSaved, marked);
        EXPECT_EQ(world.saves.getSaveReason(), tag);
        EXPECT_TRUE(fs::exists(world.slotFile(0)));
    }
}

TEST(SaveGame, PlayTimeAddsRoundedWholeSecondsAndNeverGoesBack)
{
    World world;
    const std::pair<i64, u32> steps[] = {
        {0, 0},     // two saves in a row: nothing
        {2400, 2},  // 2.4 s
        {2500, 3},  // 2.5 s rounds up
        {-5000, 0}, // the clock ran back
        {1000, 1},  // counted from the new reference
    };
    u32 expected = world.universe().m_playTime;
    for (const auto& [advanceMs, added] : steps)
    {
        SaveTest::g_clockMs += advanceMs;
        ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        expected += added;
        EXPECT_EQ(world.universe().m_playTime, expected) << advanceMs;
    }
}

TEST(SaveGame, RoundTripRestoresTheUniverseAndAllowsSaving)
{
    World world;
    SaveTest::fillUniverse(world.universe());
    world.stats->ActionAddValue(StringID("action_b"), 0, 3.0f);
    ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    const Bytes saved = SaveTest::contentOf(world.universe());

    world.manager->setSaveAllowed(false);
    world.manager->clearGameState();
    EXPECT_TRUE(world.universe().getLevels().empty());
    EXPECT_EQ(world.stats->GetTotalOf(StringID("action_b"), 0, true), 0.0f);

    ASSERT_TRUE(world.listAndLoad());
    EXPECT_TRUE(world.manager->isSaveAllowed());
    EXPECT_EQ(SaveTest::contentOf(world.universe()), saved);
    EXPECT_EQ(world.universe().getGameLevel(StringID("map_a"))->m_checkpointActorData.size(), 1u);
    EXPECT_TRUE(world.universe().m_options.m_veteran);
    EXPECT_TRUE(LKF_GameManager::GetOptionVeteran());
    EXPECT_EQ(world.stats->GetTotalOf(StringID("action_b"), 0, true), 3.0f);
}

// The perfect-heal flags go into the save and come back from it; indices
// beyond the three tracked heals are ignored.
TEST(SaveGame, PerfectHealFlagsSurviveTheSave)
{
    World world;
    world.data->setPerfectHealDone(0);
    world.data->setPerfectHealDone(2);
    world.data->setPerfectHealDone(3);
    EXPECT_EQ(world.data->getPerfectHealsMissing(), 1u);
    ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));

    world.manager->clearGameState();
    EXPECT_EQ(world.data->getPerfectHealsMissing(), 3u);
    ASSERT_TRUE(world.listAndLoad());
    EXPECT_TRUE(world.data->isPerfectHealDone(0));
    EXPECT_FALSE(world.data->isPerfectHealDone(1));
    EXPECT_TRUE(world.data->isPerfectHealDone(2));
    EXPECT_FALSE(world.data->isPerfectHealDone(3));
    EXPECT_EQ(world.data->getPerfectHealsMissing(), 1u);
}

// Mend: the game-state-loaded flag was never raised, so the rewards' save
// requests waited for ever. It follows each load's result and drops when the
// main menu comes back.
TEST(SaveGame, TheLoadedFlagFollowsTheLoadAndDropsAtTheMainMenu)
{
    World world;
    ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    EXPECT_FALSE(world.manager->isGameStateLoaded());
    ASSERT_TRUE(world.listAndLoad());
    EXPECT_TRUE(world.manager->isGameStateLoaded());

    world.manager->createMainMenuScreen(); // no screen factory here: only the flag
    EXPECT_FALSE(world.manager->isGameStateLoaded());

    ASSERT_TRUE(world.listAndLoad());
    ASSERT_TRUE(world.manager->deleteSaveGame(0));
    world.saves.startSavegameEnumerationUpdate(0);
    ASSERT_EQ(world.saves.startLoad(0, 0, String8("Larkfall_0")), Adapter_Savegame::Result_Done);
    EXPECT_FALSE(world.manager->loadGameState());
    EXPECT_FALSE(world.manager->isGameStateLoaded());
}

// Mends: an erased slot is reported empty by the listing (it used to count as
// a save and fail every start), and loading it fails cleanly.
TEST(SaveGame, ErasingWritesAnEmptySaveEvenWhenSavingIsNotAllowed)
{
    World world;
    ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    world.manager->setSaveAllowed(false);
    world.manager->setMainIndexPlayer(0, 0xFFFFFFFFu);
    world.universe().m_cluesOpened = 9;
    EXPECT_TRUE(world.manager->deleteSaveGame(0));
    EXPECT_EQ(world.universe().m_cluesOpened, 9u);
    EXPECT_EQ(readFile(world.slotFile(0)).size(), 280u);

    world.saves.startSavegameEnumerationUpdate(0);
    String8 name("Larkfall_0");
    String8 displayed;
    bool isEmpty = false;
    ASSERT_TRUE(world.saves.getEnumeratedContent(0, 0, name, displayed, isEmpty));
    EXPECT_TRUE(isEmpty);
    EXPECT_STREQ(displayed.cStr(), "Larkfall progress");
    ASSERT_EQ(world.saves.startLoad(0, 0, String8("Larkfall_0")), Adapter_Savegame::Result_Done);
    EXPECT_FALSE(world.manager->loadGameState());

    world.saves.setInitialized(false);
    EXPECT_FALSE(world.manager->deleteSaveGame(0));
}

// Mend: with another user's or a newer version's save in slot 0, an options
// or completion save no longer replaces it unasked.
TEST(SaveGame, ForeignSaveMarkProtectsSlotZeroFromCompletionSaves)
{
    World world;
    world.manager->setForeignSaveMark(true);
    EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Completion, 0));
    EXPECT_FALSE(fs::exists(world.slotFile(0)));
    EXPECT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Completion, 1));
    world.manager->setForeignSaveMark(false);
    EXPECT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Completion, 0));
    EXPECT_TRUE(fs::exists(world.slotFile(0)));
}

TEST(SaveGame, OptionsAreSavedOnlyWhenChanged)
{
    World world;
    MenuOptionSave edited = world.universe().m_options;
    edited.m_saved = true;
    EXPECT_FALSE(world.manager->saveOptionsIfChanged(edited));
    EXPECT_FALSE(fs::exists(world.slotFile(0)));

    edited.m_subtitles = false;
    EXPECT_TRUE(world.manager->saveOptionsIfChanged(edited));
    EXPECT_TRUE(world.universe().m_options.m_saved);
    EXPECT_FALSE(world.universe().m_options.m_subtitles);
    EXPECT_FALSE(world.manager->getDisplaySubtitles());
    EXPECT_EQ(world.saves.getSaveReason(), LKF_GameManager::SaveTag_Completion);
    EXPECT_FALSE(world.universe().m_progressSaved);
}

// Mend: content above the announced size would be written but never read
// back (the adapter refuses it), losing the previous save.
TEST(SaveGame, ContentAboveTheAnnouncedSizeKeepsThePreviousSave)
{
    World world;
    ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    const Bytes before = readFile(world.slotFile(0));
    std::vector<u8> big(0x40000, 0xAB);
    world.universe().getGameLevel(StringID("map_a"))->m_checkpointActorData.Reference(StringID("big")) =
        ArchiveMemory(big.data(), static_cast<i32>(big.size()));
    EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    EXPECT_EQ(readFile(world.slotFile(0)), before);
}

TEST(SaveGame, AFailedWriteLeavesTheOldSaveLoadable)
{
    for (SafeFileWrite::Step step : {SafeFileWrite::Step::Open, SafeFileWrite::Step::Write, SafeFileWrite::Step::Sync,
                                     SafeFileWrite::Step::Rename})
    {
        SCOPED_TRACE(static_cast<u32>(step));
        World world;
        world.universe().m_cluesOpened = 1;
        ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        world.universe().m_cluesOpened = 2;
        SafeFileWrite::injectFailure(step);
        EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        ASSERT_TRUE(world.listAndLoad());
        EXPECT_EQ(world.universe().m_cluesOpened, 1u);
    }
}

// A checkpoint's save that cannot be written (a folder holds the save's
// name) tells the player with the platform's save-failed message (814) and
// logs it once, naming what the adapter answered; a second failure while
// the message is up adds no second message. Saves that are refused on
// purpose tell nothing.
TEST(SaveGame, AnUnwrittenSaveIsToldToThePlayerOnce)
{
    World world;
    LKF_TRCManagerAdapter messages;
    messages.init();
    constexpr ErrorContext SaveFailed = 814;
    auto toldLines = [](const std::vector<std::string>& errors)
    {
        return std::count_if(errors.begin(), errors.end(),
                             [](const std::string& line)
                             {
                                 return line == "[LKF_GameManager] the progress was not saved (the save file cannot "
                                                "be written: code 7)";
                             });
    };

    world.manager->setSaveAllowed(false);
    EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    EXPECT_EQ(messages.existsMessage(SaveFailed), nullptr);
    world.manager->setSaveAllowed(true);

    fs::create_directories(world.slotFile(0));
    std::vector<std::string> errors;
    {
        ZOR::Test::LogLineCapture capture(errors);
        EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    }
    EXPECT_EQ(toldLines(errors), 1);
    TRCMessage_Base* told = messages.existsMessage(SaveFailed);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->m_isActive);
    EXPECT_TRUE(fs::is_directory(world.slotFile(0)));

    {
        ZOR::Test::LogLineCapture capture(errors);
        EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    }
    EXPECT_EQ(toldLines(errors), 2);
    EXPECT_EQ(messages.existsMessage(SaveFailed), told);
    EXPECT_EQ(messages.getLiveMessageCount(), 1u);
    messages.clearMessages();
}

// An erase that cannot be written (a folder holds the save's name) leaves
// the save the player chose to erase: it answers false and tells him with
// the save-failed message (814), whose title stays its own and whose text
// says that the save could not be erased, logged once with the adapter's
// answer. A save-failed message already up keeps its text.
TEST(SaveGame, AnUnwrittenEraseIsToldToThePlayer)
{
    World world;
    LKF_TRCManagerAdapter messages;
    messages.init();
    constexpr ErrorContext SaveFailed = 814;
    world.texts.localisation
        .texts[static_cast<u32>(world.texts.getTextLanguage())][LKF_GameManager::SaveNotErasedTextId]
        .text = String8("Not erased");
    fs::create_directories(world.slotFile(0));
    std::vector<std::string> errors;
    {
        ZOR::Test::LogLineCapture capture(errors);
        EXPECT_FALSE(world.manager->deleteSaveGame(0));
    }
    EXPECT_TRUE(fs::is_directory(world.slotFile(0)));
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "[LKF_GameManager] the save was not erased (the save file cannot be written: code 7)"),
              1);
    TRCMessage_Base* told = messages.existsMessage(SaveFailed);
    ASSERT_NE(told, nullptr);
    EXPECT_STREQ(told->m_message.cStr(), "Not erased");
    EXPECT_STREQ(told->m_title.cStr(), messages.getTRCLocalisationDetail(SaveFailed)->m_title.getText().cStr());
    messages.clearMessages();

    // A progress save's failure is up first: the erase leaves its text.
    EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
    told = messages.existsMessage(SaveFailed);
    ASSERT_NE(told, nullptr);
    const String8 text = told->m_message;
    EXPECT_FALSE(world.manager->deleteSaveGame(0));
    EXPECT_EQ(messages.existsMessage(SaveFailed), told);
    EXPECT_STREQ(told->m_message.cStr(), text.cStr());
    EXPECT_EQ(messages.getLiveMessageCount(), 1u);
    messages.clearMessages();

    // An erase that is written tells nothing.
    fs::remove(world.slotFile(0));
    EXPECT_TRUE(world.manager->deleteSaveGame(0));
    EXPECT_EQ(messages.existsMessage(SaveFailed), nullptr);
}

// A save built but not written (the adapter refuses it, or it is too large)
// puts back the progress flag and the play time; its seconds are counted by
// the next save that is written.
TEST(SaveGame, AnUnwrittenSaveLeavesPlayTimeAndTheProgressFlag)
{
    struct Case
    {
        const char* what;
        void (*cause)(World&);
        void (*mend)(World&);
    };
    const Case cases[] = {
        {"the adapter cannot write", [](World&) { SafeFileWrite::injectFailure(SafeFileWrite::Step::Write); },
         [](World&) {}},
        {"content above the announced size",
         [](World& w)
         {
             std::vector<u8> big(0x40000, 0xAB);
             w.universe().getGameLevel(StringID("map_a"))->m_checkpointActorData.Reference(StringID("big")) =
                 ArchiveMemory(big.data(), static_cast<i32>(big.size()));
         },
         [](World& w) {
             w.universe().getGameLevel(StringID("map_a"))->m_checkpointActorData.Reference(StringID("big")) =
                 ArchiveMemory();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        World world;
        ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Completion, 0));
        ASSERT_FALSE(world.universe().m_progressSaved);
        const u32 playTime = world.universe().m_playTime;

        c.cause(world);
        SaveTest::g_clockMs += 3000;
        EXPECT_FALSE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        EXPECT_FALSE(world.universe().m_progressSaved);
        EXPECT_EQ(world.universe().m_playTime, playTime);

        c.mend(world);
        SaveTest::g_clockMs += 2000;
        ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        EXPECT_TRUE(world.universe().m_progressSaved);
        EXPECT_EQ(world.universe().m_playTime, playTime + 5);
    }
}

class DamagedSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SaveTest::fillUniverse(world.universe());
        ASSERT_TRUE(world.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        content = readFile(world.slotFile(0));
        content.erase(content.begin(), content.begin() + 280);
        world.manager->setSaveAllowed(false);
    }

    // Loads the data with the CRC given; a failed load leaves a fresh
    // universe and saving not allowed.
    bool load(const Bytes& data, u32 crc)
    {
        rewriteSlot(world, data, crc);
        const bool loaded = world.listAndLoad();
        if (!loaded)
        {
            EXPECT_TRUE(world.universe().getLevels().empty());
            EXPECT_FALSE(world.manager->isSaveAllowed());
        }
        return loaded;
    }

    // Offset of the first level record's class id (after the data version
    // and the level count).
    static constexpr size_t FirstClassId = 8;

    World world;
    Bytes content;
};

// Mend: every length and count is checked against the bytes left, so no cut
// of the content loads (nor overruns under the sanitizers), even with a CRC
// that matches the cut bytes.
TEST_F(DamagedSave, EveryTruncationFails)
{
    for (size_t length = 0; length < content.size(); ++length)
    {
        const Bytes cut(content.begin(), content.begin() + static_cast<long>(length));
        EXPECT_FALSE(load(cut, crcOf(cut, cut.size()))) << length;
    }
}

TEST_F(DamagedSave, EveryFlippedByteFailsTheCrc)
{
    for (size_t at = 0; at < content.size(); ++at)
    {
        Bytes flipped = content;
        flipped[at] ^= 0x5A;
        EXPECT_FALSE(load(flipped, crcOf(content, content.size()))) << at;
    }
}

TEST_F(DamagedSave, DamageBehindAMatchingCrcIsStillRefused)
{
    auto patch32 = [](Bytes bytes, size_t at, u32 value)
    {
        patchU32BE(bytes, at, value);
        return bytes;
    };
    struct Case
    {
        const char* what;
        Bytes data;
    };
    const Case cases[] = {
        {"unknown level class", patch32(content, FirstClassId, 0x12345678u)},
        {"level count beyond the data", patch32(content, 4, 0x00FFFFFFu)},
        {"engine level class where the game's is expected",
         patch32(content, FirstClassId, PersistentGameData_Universe::GetClassCRCStatic())},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(load(c.data, crcOf(c.data, c.data.size())));
    }
}

TEST_F(DamagedSave, ACrcOverTheConsumedBytesAcceptsTrailingBytes)
{
    Bytes trailing = content;
    trailing.insert(trailing.end(), {1, 2, 3});
    EXPECT_TRUE(load(trailing, crcOf(content, content.size())));
    EXPECT_TRUE(world.manager->isSaveAllowed());
    world.manager->setSaveAllowed(false);
    EXPECT_FALSE(load(trailing, crcOf(trailing, trailing.size())));
}

TEST_F(DamagedSave, StatisticsOfAnotherShapeAreRefused)
{
    world.stats->AddAction(StringID("action_c"));
    EXPECT_FALSE(load(content, crcOf(content, content.size())));
}
} // namespace
} // namespace ZOR
