#include "MainMenuTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>

using namespace ZOR;
using namespace ZOR::MainMenuTest;
using MM = LKF_GS_MainMenu_Mobile;

namespace
{
enum class Slot
{
    None,
    Valid,
    Erased,
    Corrupt,
    NotOwned,
    TooRecent,
};

void prepareSlot(Menu& menu, Slot slot)
{
    switch (slot)
    {
    case Slot::None:
        break;
    case Slot::Valid:
    case Slot::NotOwned:
    case Slot::TooRecent:
        menu.world.universe().m_mapToContinue = Path("world/map_b.isc");
        menu.writeSave();
        menu.saves.notOwner = slot == Slot::NotOwned;
        if (slot == Slot::TooRecent)
            menu.saves.setFoundVersion(menu.manager->getLatestSavegameVersion() + 1);
        break;
    case Slot::Erased:
        menu.writeSave();
        menu.manager->setMainIndexPlayer(0, 0);
        ASSERT_TRUE(menu.manager->deleteSaveGame(0));
        break;
    case Slot::Corrupt:
    {
        menu.writeSave();
        // One content byte flipped: the stored CRC no longer matches.
        std::fstream file(menu.world.slotFile(0), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(-1, std::ios::end);
        char last = 0;
        file.read(&last, 1);
        file.seekp(-1, std::ios::end);
        last = static_cast<char>(last ^ 0x5A);
        file.write(&last, 1);
        break;
    }
    }
}
} // namespace

// What the title page's press finds in slot 0, and where it leads.
TEST(MainMenuSaveCheck, SlotZeroDecidesThePageTheFlagsAndTheMessage)
{
    struct Row
    {
        const char* name;
        Slot slot;
        u32 state;
        u8 flags; // of SavePresent, SaveTooRecent, SaveNotOwned
        i32 message;
        bool foreignMark;
    };
    const Row rows[] = {
        {"no save", Slot::None, MM::State_MainPage, 0, 0, false},
        {"readable save", Slot::Valid, MM::State_MainPage, MM::MainMenuFlag_SavePresent, 0, false},
        // An erased slot keeps only its header: nothing to load, no error.
        {"erased slot", Slot::Erased, MM::State_MainPage, 0, 0, false},
        {"corrupt save", Slot::Corrupt, MM::State_DisplayCorruptedSaveData, 0, MM::Message_LoadFailed, false},
        {"another user's save", Slot::NotOwned, MM::State_MainPage, MM::MainMenuFlag_SaveNotOwned, MM::Message_NotOwner,
         true},
        {"newer version's save", Slot::TooRecent, MM::State_MainPage, MM::MainMenuFlag_SaveTooRecent,
         MM::Message_TooRecent, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Menu menu;
        prepareSlot(menu, row.slot);
        menu.boot();
        EXPECT_EQ(menu.screen->getState(), row.state);
        const u8 saveBits =
            MM::MainMenuFlag_SavePresent | MM::MainMenuFlag_SaveTooRecent | MM::MainMenuFlag_SaveNotOwned;
        EXPECT_EQ(menu.screen->getFlags() & saveBits, row.flags);
        for (i32 context : {MM::Message_LoadFailed, MM::Message_NotOwner, MM::Message_TooRecent})
            EXPECT_EQ(menu.messages.existsMessage(context) != nullptr, context == row.message) << context;
        EXPECT_EQ(menu.manager->hasForeignSaveMark(), row.foreignMark);
        if (row.slot == Slot::Valid)
        {
            EXPECT_EQ(menu.world.universe().m_mapToContinue, Path("world/map_b.isc"));
        }
    }
}

namespace
{
using SaveTest::Bytes;

Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Slot 0 as the test left it: the file's bytes, or nothing for a folder.
struct SlotState
{
    bool folder = false;
    Bytes bytes;
    bool operator==(const SlotState& other) const { return folder == other.folder && bytes == other.bytes; }
};

SlotState slotState(const Menu& menu)
{
    const std::string path = menu.world.slotFile(0);
    SlotState state;
    state.folder = std::filesystem::is_directory(path);
    if (!state.folder)
        state.bytes = readBytes(path);
    return state;
}

struct Damage
{
    const char* name;
    // Damages the good save that slot 0 holds.
    void (*apply)(const std::string& path);
};

void cutTo(const std::string& path, size_t length)
{
    Bytes bytes = readBytes(path);
    bytes.resize(length);
    writeBytes(path, bytes);
}

void flipByte(const std::string& path, size_t at)
{
    Bytes bytes = readBytes(path);
    bytes[at] ^= 0x5A;
    writeBytes(path, bytes);
}

const Damage Damages[] = {
    {"cut to nothing", [](const std::string& path) { cutTo(path, 0); }},
    {"cut inside the header", [](const std::string& path) { cutTo(path, 100); }},
    {"cut one byte short of the header", [](const std::string& path) { cutTo(path, 279); }},
    {"cut to the header", [](const std::string& path) { cutTo(path, 280); }},
    {"cut inside the data", [](const std::string& path) { cutTo(path, readBytes(path).size() - 1); }},
    {"magic byte flipped", [](const std::string& path) { flipByte(path, 2); }},
    {"version word changed", [](const std::string& path) { flipByte(path, 260); }},
    {"CRC flipped", [](const std::string& path) { flipByte(path, 264); }},
    {"data size flipped", [](const std::string& path) { flipByte(path, 276); }},
    {"data byte flipped", [](const std::string& path) { flipByte(path, readBytes(path).size() - 1); }},
    {"a folder in its place",
     [](const std::string& path)
     {
         std::filesystem::remove(path);
         std::filesystem::create_directories(path);
     }},
    {"cannot be opened", [](const std::string&) { Adapter_Savegame_iOS::injectOpenFailure("Larkfall_0.sav"); }},
};

bool isFolderDamage(const Damage& damage)
{
    return std::strcmp(damage.name, "a folder in its place") == 0;
}

// A menu whose slot 0 holds a save so damaged, taken through the title page.
void bootOnDamagedSave(Menu& menu, const Damage& damage, SlotState& damaged)
{
    menu.world.universe().m_mapToContinue = Path("world/map_b.isc");
    menu.writeSave();
    damage.apply(menu.world.slotFile(0));
    damaged = slotState(menu);
    menu.boot();
}

// Slot 0 lists, loads and is read by the game.
bool slotLoads(Menu& menu)
{
    menu.saves.startSavegameEnumerationUpdate(0);
    return menu.saves.startLoad(0, 0, String8("Larkfall_0")) == Adapter_Savegame::Result_Done &&
           menu.manager->loadGameState();
}

// An injected open failure lasts only as long as the case.
struct OpenFailureCleared
{
    ~OpenFailureCleared() { Adapter_Savegame_iOS::injectOpenFailure(nullptr); }
};
} // namespace

// Every save in slot 0 that cannot be read is told ("Damaged save", 1001)
// and stays as it is while the player answers: continuing without it keeps
// it until the next complete save (the new game's) replaces it; erasing it
// after confirming leaves an erased slot. A folder cannot be replaced: the
// new game's save fails and the player is told so (814). A save cut under
// its header is told and kept the same way: it is the player's progress.
TEST(MainMenuSaveCheck, EveryUnreadableSaveIsToldAndKeptUntilThePlayerAnswers)
{
    const i32 other = TRCMessage_Base::Result_Left;
    for (const Damage& damage : Damages)
    {
        SCOPED_TRACE(damage.name);
        {
            OpenFailureCleared cleared;
            Menu menu;
            SlotState damaged;
            bootOnDamagedSave(menu, damage, damaged);
            EXPECT_EQ(menu.screen->getState(), MM::State_DisplayCorruptedSaveData);
            EXPECT_NE(menu.messages.existsMessage(MM::Message_LoadFailed), nullptr);
            EXPECT_FALSE(menu.screen->hasFlag(MM::MainMenuFlag_SavePresent));
            EXPECT_TRUE(slotState(menu) == damaged);

            menu.answer(MM::Message_LoadFailed, MM::ValidatingAnswer);
            ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
            EXPECT_TRUE(slotState(menu) == damaged);

            // The new game: its first complete save replaces the damaged one.
            Adapter_Savegame_iOS::injectOpenFailure(nullptr);
            menu.screen->update(0.0f);
            menu.choose(MM::NewGameItemId);
            EXPECT_EQ(menu.screen->getState(), MM::State_WaitingForNewGame);
            if (isFolderDamage(damage))
            {
                EXPECT_TRUE(slotState(menu) == damaged);
                EXPECT_NE(menu.messages.existsMessage(814), nullptr);
            }
            else
            {
                EXPECT_TRUE(slotLoads(menu));
                EXPECT_EQ(menu.messages.existsMessage(814), nullptr);
            }
        }
        {
            OpenFailureCleared cleared;
            Menu menu;
            SlotState damaged;
            bootOnDamagedSave(menu, damage, damaged);
            menu.answer(MM::Message_LoadFailed, other);
            ASSERT_EQ(menu.screen->getState(), MM::State_DisplayDeleteConfirmation);
            EXPECT_TRUE(slotState(menu) == damaged);
            menu.answer(MM::Message_EraseConfirm, MM::ValidatingAnswer);
            menu.screen->update(0.0f);
            EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
            if (isFolderDamage(damage))
            {
                EXPECT_TRUE(slotState(menu) == damaged);
            }
            else
            {
                EXPECT_EQ(std::filesystem::file_size(menu.world.slotFile(0)), 280u);
            }
        }
    }
}

// 1001 and 1005: continue without the save, or erase it after confirming.
TEST(MainMenuSaveCheck, FailedLoadMessagesLeadToTheMainPageOrTheErase)
{
    struct Step
    {
        i32 context;
        i32 result;
        u32 state;
        i32 nextMessage;
    };
    struct Row
    {
        const char* name;
        std::vector<Step> steps;
        bool slotErased;
    };
    const i32 other = TRCMessage_Base::Result_Left;
    const Row rows[] = {
        {"continue without the save", {{MM::Message_LoadFailed, MM::ValidatingAnswer, MM::State_MainPage, 0}}, false},
        {"erase after confirming",
         {{MM::Message_LoadFailed, other, MM::State_DisplayDeleteConfirmation, MM::Message_EraseConfirm},
          {MM::Message_EraseConfirm, MM::ValidatingAnswer, MM::State_DeletingSavegame, 0}},
         true},
        {"erase refused shows the failure again",
         {{MM::Message_LoadFailed, other, MM::State_DisplayDeleteConfirmation, MM::Message_EraseConfirm},
          {MM::Message_EraseConfirm, other, MM::State_DisplayCorruptedSaveData, MM::Message_LoadFailed}},
         false},
    };
    // The operation that waited on the failed load hears once that it ended.
    static u32 s_operationsEnded = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Menu menu;
        prepareSlot(menu, Slot::Corrupt);
        menu.boot();
        ASSERT_EQ(menu.screen->getState(), MM::State_DisplayCorruptedSaveData);
        Adapter_Savegame* saves = Singletons::m_this->m_savegameAdapter;
        s_operationsEnded = 0;
        saves->setCurrentOperationCompleteCallback([] { ++s_operationsEnded; });
        for (const Step& step : row.steps)
        {
            menu.answer(step.context, step.result);
            EXPECT_EQ(menu.screen->getState(), step.state);
            if (step.nextMessage != 0)
            {
                EXPECT_NE(menu.messages.existsMessage(step.nextMessage), nullptr);
            }
        }
        EXPECT_FALSE(menu.screen->hasFlag(MM::MainMenuFlag_SavePresent));
        if (menu.screen->getState() == MM::State_DeletingSavegame)
        {
            menu.screen->update(0.0f);
            EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
        }
        EXPECT_EQ(!menu.slotHasContent(), row.slotErased);
        const bool continued =
            row.steps.back().context == MM::Message_LoadFailed && row.steps.back().result == MM::ValidatingAnswer;
        EXPECT_EQ(s_operationsEnded, continued ? 1u : 0u);
        EXPECT_EQ(saves->getCurrentOperationCompleteCallback() == nullptr, continued);
        saves->setCurrentOperationCompleteCallback(nullptr);
    }
}

// After 622 or 626 slot 0 is protected: saves that would replace it are
// refused until the player agrees (611) or starts a new game.
TEST(MainMenuSaveCheck, ForeignSaveIsProtectedUntilTheOverwriteIsConfirmed)
{
    for (Slot slot : {Slot::NotOwned, Slot::TooRecent})
    {
        SCOPED_TRACE(slot == Slot::NotOwned ? "not owned" : "too recent");
        Menu menu;
        prepareSlot(menu, slot);
        const auto before = std::filesystem::file_size(menu.world.slotFile(0));
        menu.boot();
        ASSERT_TRUE(menu.manager->hasForeignSaveMark());
        EXPECT_FALSE(menu.manager->saveGameState(LKF_GameManager::SaveTag_Completion, 0));

        // New game, then the other answer: back to the main page, still protected.
        menu.screen->update(0.0f);
        menu.choose(MM::NewGameItemId);
        ASSERT_EQ(menu.screen->getState(), MM::State_AskForOverwrite);
        menu.answer(MM::Message_Overwrite, TRCMessage_Base::Result_Left);
        EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
        EXPECT_TRUE(menu.manager->hasForeignSaveMark());
        EXPECT_EQ(std::filesystem::file_size(menu.world.slotFile(0)), before);

        // Confirmed: the new game is written over it.
        menu.screen->update(0.0f);
        menu.choose(MM::NewGameItemId);
        ASSERT_EQ(menu.screen->getState(), MM::State_AskForOverwrite);
        menu.answer(MM::Message_Overwrite, MM::ValidatingAnswer);
        EXPECT_EQ(menu.screen->getState(), MM::State_WaitingForNewGame);
        EXPECT_FALSE(menu.manager->hasForeignSaveMark());
        EXPECT_TRUE(menu.manager->saveGameState(LKF_GameManager::SaveTag_Completion, 0));
    }
}
