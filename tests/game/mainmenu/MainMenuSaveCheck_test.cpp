#include "MainMenuTestSupport.h"

#include <fstream>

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
