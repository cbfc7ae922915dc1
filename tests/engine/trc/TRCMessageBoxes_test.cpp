#include "EngineHooksScope.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/online/Module.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
const StringID kMenu(0x5100u);
const StringID kLeft(0xB0u);
const StringID kRight(0xB1u);
const StringID kMiddle(0xB2u);
const StringID kOther(0xB9u);

// The manager as the boxes see it: records what they ask of the menu.
class RecordingManager : public TRCManagerAdapter
{
public:
    void term() override {}
    StringID getButtonIDFromButtonType(ButtonType button) override
    {
        return button == ButtonType_A ? kLeft : (button == ButtonType_B ? kRight : kMiddle);
    }
    void setButtonIsVisible(const StringID&, bool visible, ButtonType button) override { m_visible[button] = visible; }
    void buildButtonField(const StringID&, const String8& text, ButtonType button) override
    {
        m_buttonTexts[button] = text.cStr();
    }
    void buildMessageField(const StringID&, const String8& text, bool) override
    {
        m_messageField = text.cStr();
        ++m_messageFieldWrites;
    }
    void setDefaultButton(const StringID&, ButtonType button) override { m_defaultButton = button; }

    bool m_visible[3] = {true, true, true};
    std::string m_buttonTexts[3];
    std::string m_messageField;
    u32 m_messageFieldWrites = 0;
    i32 m_defaultButton = -1;
};

class ClockSystemAdapter : public SystemAdapter
{
public:
    f64 getTime() override { return m_now; }
    String8 userName() const override { return String8("tester"); }
    String8 dateTime() const override { return String8("now"); }
    void displayWarningDialog(String8& title, String8& text) override
    {
        m_dialogs.push_back({title.cStr(), text.cStr()});
    }
    f64 m_now = 0.0;
    std::vector<std::pair<std::string, std::string>> m_dialogs;
};

class FakeInput : public ZInputManager
{
public:
    bool isDeviceValid(u32 player) const override { return player < 8 && m_valid[player]; }
    bool m_valid[8] = {};
};

struct FlagCondition : TRCMessage_Callback_Template
{
    explicit FlagCondition(bool* flag, int* destroyed = nullptr) : m_flag(flag), m_destroyed(destroyed) {}
    ~FlagCondition() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    bool check() override { return *m_flag; }
    bool* m_flag;
    int* m_destroyed;
};

class TestModule : public online::Module
{
public:
    void set(State state) { m_state = state; }
};

// A two-button box whose left action may ask to stay open.
class KeepOpenBox : public TRCMessage_ThreeButton
{
public:
    KeepOpenBox() : TRCMessage_ThreeButton(kMenu, 7, 0) {}
    void onLeftButtonAction() override
    {
        ++m_actions[0];
        m_keepOpen = m_keepOpenOnLeft;
    }
    void onRightButtonAction() override { ++m_actions[1]; }
    void onMidButtonAction() override { ++m_actions[2]; }
    bool m_keepOpenOnLeft = false;
    int m_actions[3] = {};
};

struct PadGame
{
    i32 playerOfPad[4] = {-1, -1, -1, -1};
    u32 pauseOwner = 0xFFFFFFFFu;
    u32 mainController = 0xFFFFFFFFu;
    std::vector<u32> newPauseOwners;
    std::vector<std::pair<bool, u32>> connections;
};
PadGame* g_padGame = nullptr;

class TRCMessageBoxTest : public ::testing::Test
{
protected:
    TRCMessageBoxTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        Singletons& registry = *Singletons::m_this;
        m_previousMenus = registry.m_menuManager;
        m_previousInput = registry.m_inputManager;
        m_previousFrame = registry.m_frameNumber;
        registry.m_menuManager = &m_menus;
        registry.m_inputManager = &m_input;
        registry.m_frameNumber = 100;
        m_menu = m_menus.addUIMenu(kMenu);
        m_manager.init();
        m_manager.addListener(&TRCMessageBoxTest::onClosed, this);

        g_padGame = &m_padGame;
        TRCGameManagerHooks hooks;
        hooks.exists = []() { return g_padGame != nullptr; };
        hooks.getLocalPlayerIndexFromControllerId = [](u32 pad) { return pad < 4 ? g_padGame->playerOfPad[pad] : -1; };
        hooks.getIndexPauseOwner = []() { return g_padGame->pauseOwner; };
        hooks.setIndexMainPauseOwner = [](u32 controller) { g_padGame->newPauseOwners.push_back(controller); };
        hooks.getMainIndexPlayerControllerId = []() { return g_padGame->mainController; };
        hooks.changePlayerConnection = [](bool connect, u32 player, u32 controller, bool flag)
        {
            EXPECT_EQ(controller, 0xFFFFFFFFu);
            EXPECT_FALSE(flag);
            g_padGame->connections.push_back({connect, player});
            return 0;
        };
        setTRCGameManagerHooks(hooks);
    }
    ~TRCMessageBoxTest() override
    {
        g_padGame = nullptr;
        Singletons& registry = *Singletons::m_this;
        registry.m_menuManager = m_previousMenus;
        registry.m_inputManager = m_previousInput;
        registry.m_frameNumber = m_previousFrame;
    }

    static void onClosed(const StringID& button, TRCMessage_Base* message, void* self)
    {
        EXPECT_EQ(button.getId(), StringID::InvalidId);
        static_cast<TRCMessageBoxTest*>(self)->m_closedResults.push_back(message->m_result);
    }

    // Starts the box as the manager does: start(), then its menu shown.
    void show(TRCMessage_Base& box)
    {
        ASSERT_TRUE(box.start());
        m_menus.showUIMenu(kMenu);
        m_menu->setCanBack(box.getCanBack());
        m_menu->setCanValidate(box.getCanValidate());
        m_menu->setIsLocked(false);
    }
    // Hides the box's menu; the manager's next update takes it off its lists.
    void hideMenu()
    {
        m_menus.hideUIMenu(kMenu);
        InputAdapter adapter;
        m_menus.update(0.0f);
    }
    void nextFrame()
    {
        ++Singletons::m_this->m_frameNumber;
        m_menu->setIsLocked(false);
    }
    void press(const StringID& item) { ASSERT_TRUE(m_menu->validate(m_menu->addItem(item))); }
    void back() { ASSERT_TRUE(m_menu->back(m_menu->addItem(kOther))); }

    ZOR::Test::EngineHooksScope m_engineHooks;
    UIMenuManager m_menus;
    UIMenuInterface* m_menu = nullptr;
    FakeInput m_input;
    RecordingManager m_manager;
    PadGame m_padGame;
    std::vector<i32> m_closedResults;
    UIMenuManager* m_previousMenus = nullptr;
    ZInputManager* m_previousInput = nullptr;
    u32 m_previousFrame = 0;
};
} // namespace

TEST_F(TRCMessageBoxTest, BaseRecordsAnswersWithoutClosing)
{
    struct Case
    {
        StringID item;
        i32 result;
    };
    const Case cases[] = {{kLeft, 2}, {kRight, 3}, {kMiddle, 4}, {kOther, 1}, {StringID::Invalid, 1}};
    for (const Case& c : cases)
    {
        TRCMessage_Base box(kMenu, 1, 0);
        box.onValidate(c.item);
        EXPECT_EQ(box.m_result, c.result);
        EXPECT_TRUE(box.m_isActive);
    }
    TRCMessage_Base box(kMenu, 1, 0);
    EXPECT_FALSE(box.getCanBack());
    EXPECT_FALSE(box.getCanValidate());
    box.onBack(nullptr);
    EXPECT_EQ(box.m_result, TRCMessage_Base::Result_Back);
    box.kill();
    EXPECT_EQ(box.m_result, TRCMessage_Base::Result_Back); // an answer is kept
    EXPECT_FALSE(box.m_isActive);
    EXPECT_TRUE(m_closedResults.empty());
}

// Boxes with buttons take validations; back only where their builder allows
// it, so that their menu refuses it until then.
TEST_F(TRCMessageBoxTest, BoxesWithButtonsTakeValidationsAndBackOnlyWhenAllowed)
{
    bool never = false;
    m_padGame.playerOfPad[1] = 0;
    struct Case
    {
        const char* name;
        std::unique_ptr<TRCMessage_Base> box;
    };
    Case cases[] = {
        {"one button", std::make_unique<TRCMessage_OneButton>(kMenu, 1, 0)},
        {"one button with condition",
         std::make_unique<TRCMessage_OneButtonWithCB>(kMenu, 1, 0, new FlagCondition(&never))},
        {"pad disconnection", std::make_unique<TRCMessage_PadDeconnection>(kMenu, 1, 0, 1)},
        {"two buttons", std::make_unique<TRCMessage_TwoButton>(kMenu, 1, 0)},
        {"three buttons", std::make_unique<TRCMessage_ThreeButton>(kMenu, 1, 0)},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TRCMessage_Base& box = *c.box;
        EXPECT_TRUE(box.getCanValidate());
        EXPECT_FALSE(box.getCanBack());
        hideMenu();
        show(box);
        EXPECT_FALSE(m_menu->back(m_menu->addItem(kOther)));
        EXPECT_TRUE(m_menu->validate(m_menu->addItem(kOther)));
        box.setCanBack(true);
        EXPECT_TRUE(box.getCanBack());
    }
}

TEST_F(TRCMessageBoxTest, StartHidesEveryButtonAndUpdateLocksTheAnsweredMenu)
{
    TRCMessage_Base box(kMenu, 1, 0);
    box.m_defaultButton = ButtonType_B;
    show(box);
    EXPECT_EQ(m_manager.m_defaultButton, ButtonType_B);
    EXPECT_FALSE(m_manager.m_visible[0] || m_manager.m_visible[1] || m_manager.m_visible[2]);
    EXPECT_EQ(box.m_startFrame, 100u);
    EXPECT_FALSE(box.m_isHidden);
    EXPECT_FALSE(box.start()); // its menu is already on screen

    m_menu->setCanValidate(true);
    press(kRight);
    box.update(0.1f);
    EXPECT_EQ(box.m_result, TRCMessage_Base::Result_None); // the base ignores validated items
    EXPECT_TRUE(m_menu->isLocked());
    EXPECT_EQ(m_menu->getValidateItem(), nullptr);
    EXPECT_FALSE(m_menu->validate(m_menu->addItem(kLeft))); // no second answer in the frame
}

TEST_F(TRCMessageBoxTest, LocalisationRecordFillsTextsAndButtons)
{
    TRCLocalisation_Detail detail;
    detail.m_title.m_literalText = "Title";
    detail.m_title.m_useLiteral = true;
    detail.m_message.m_literalText = "Body";
    detail.m_message.m_useLiteral = true;
    detail.m_buttonA.m_literalText = "Yes";
    detail.m_buttonA.m_useLiteral = true;
    detail.m_buttonB.m_literalText = "No";
    detail.m_buttonB.m_useLiteral = true;
    detail.m_buttonC.m_literalText = "Later";
    detail.m_buttonC.m_useLiteral = true;
    detail.m_defaultButton = ButtonType_A;

    TRCMessage_ThreeButton three(kMenu, 1, 0);
    EXPECT_TRUE(three.m_isLocalised);
    three.buildFromLocalisationDetail(&detail, 5);
    EXPECT_STREQ(three.m_title.cStr(), "Title");
    EXPECT_STREQ(three.m_message.cStr(), "Body");
    EXPECT_FALSE(three.m_isLocalised);
    EXPECT_EQ(three.m_answeringController, 5);
    EXPECT_EQ(three.m_defaultButton, ButtonType_A);
    show(three);
    EXPECT_TRUE(m_manager.m_visible[0] && m_manager.m_visible[1] && m_manager.m_visible[2]);
    EXPECT_EQ(m_manager.m_buttonTexts[0], "Yes");
    EXPECT_EQ(m_manager.m_buttonTexts[1], "No");
    EXPECT_EQ(m_manager.m_buttonTexts[2], "Later");

    TRCMessage_OneButton one(kMenu, 1, 0);
    one.buildFromLocalisationDetail(&detail, 2);
    EXPECT_STREQ(one.m_buttonText.cStr(), "Yes");

    // Without a record only the menu parameter changes.
    TRCMessage_Base plain(kMenu, 1, 0);
    plain.buildFromLocalisationDetail(static_cast<const TRCLocalisation_Detail*>(nullptr), 9);
    EXPECT_TRUE(plain.m_isLocalised);
    EXPECT_EQ(plain.m_answeringController, 9);
    EXPECT_EQ(plain.m_defaultButton, -1);
}

TEST_F(TRCMessageBoxTest, OneButtonIgnoresAnswersInItsStartFrame)
{
    TRCMessage_OneButton box(kMenu, 1, 0);
    box.m_buttonText = "OK";
    show(box);
    EXPECT_EQ(box.m_defaultButton, ButtonType_C);
    EXPECT_TRUE(m_manager.m_visible[2]);
    EXPECT_FALSE(m_manager.m_visible[0] || m_manager.m_visible[1]);
    EXPECT_EQ(m_manager.m_buttonTexts[2], "OK");

    press(kLeft); // the press that opened the box
    box.update(0.1f);
    EXPECT_TRUE(box.m_isActive);
    EXPECT_EQ(box.m_result, TRCMessage_Base::Result_Validated);
    nextFrame();
    press(kLeft); // any item presses the single button
    box.update(0.1f);
    EXPECT_FALSE(box.m_isActive);
    EXPECT_EQ(m_closedResults, std::vector<i32>{1});
}

TEST_F(TRCMessageBoxTest, OneButtonWithoutTextClosesOnlyByBackAfterItsFirstFrame)
{
    TRCMessage_OneButton box(kMenu, 1, 0);
    show(box);
    EXPECT_FALSE(m_manager.m_visible[2]);
    nextFrame();
    press(kMiddle);
    box.update(0.1f);
    EXPECT_TRUE(box.m_isActive);

    TRCMessage_OneButton fresh(kMenu, 2, 0);
    fresh.setCanBack(true);
    hideMenu();
    show(fresh);
    back();
    fresh.update(0.1f);
    EXPECT_TRUE(fresh.m_isActive);
    EXPECT_EQ(fresh.m_result, TRCMessage_Base::Result_Back);
    nextFrame();
    back();
    fresh.update(0.1f);
    EXPECT_FALSE(fresh.m_isActive);
    EXPECT_EQ(m_closedResults, std::vector<i32>{5});
}

TEST_F(TRCMessageBoxTest, TwoAndThreeButtonAnswers)
{
    struct Case
    {
        const char* name;
        StringID item;
        bool keepOpenOnLeft;
        bool backInStartFrame;
        bool open;
        i32 result;
        int actions[3];
    };
    const Case cases[] = {
        {"left", kLeft, false, false, false, 2, {1, 0, 0}},
        {"right", kRight, false, false, false, 3, {0, 1, 0}},
        {"middle", kMiddle, false, false, false, 4, {0, 0, 1}},
        {"other item", kOther, false, false, false, 1, {0, 0, 0}},
        {"left keeps open", kLeft, true, false, true, 0, {1, 0, 0}},
        {"back in the start frame", StringID::Invalid, false, true, true, 5, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_closedResults.clear();
        hideMenu();
        KeepOpenBox box;
        box.m_keepOpenOnLeft = c.keepOpenOnLeft;
        box.setCanBack(true);
        show(box);
        if (c.backInStartFrame)
            back();
        else
            press(c.item);
        box.update(0.1f);
        EXPECT_EQ(box.m_isActive, c.open);
        EXPECT_EQ(box.m_result, c.result);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box.m_actions[i], c.actions[i]);
        EXPECT_EQ(m_closedResults.size(), c.open ? 0u : 1u);
        if (!c.open)
        {
            EXPECT_EQ(m_closedResults[0], c.result);
        }
    }

    // A box that stayed open answers again at the next update: keep-open is
    // cleared each update.
    hideMenu();
    KeepOpenBox box;
    box.m_keepOpenOnLeft = true;
    show(box);
    press(kLeft);
    box.update(0.1f);
    EXPECT_TRUE(box.m_isActive);
    nextFrame();
    box.m_keepOpenOnLeft = false;
    press(kLeft);
    box.update(0.1f);
    EXPECT_FALSE(box.m_isActive);
    EXPECT_EQ(box.m_actions[0], 2);

    // A two-button box ignores the middle button.
    hideMenu();
    TRCMessage_TwoButton two(kMenu, 3, 0);
    show(two);
    EXPECT_FALSE(m_manager.m_visible[2]);
    press(kMiddle);
    two.update(0.1f);
    EXPECT_TRUE(two.m_isActive);
    EXPECT_EQ(two.m_result, TRCMessage_Base::Result_Middle);
}

TEST_F(TRCMessageBoxTest, TimerClosesOnceTheRemainingTimeIsBelowZero)
{
    TRCMessage_NoButtonTimer box(kMenu, 1, 0, 2.0);
    show(box);
    EXPECT_FALSE(box.getCanBack() || box.getCanValidate());
    for (int i = 0; i < 4; ++i)
        box.update(0.5f);
    EXPECT_DOUBLE_EQ(box.m_remaining, 0.0);
    EXPECT_TRUE(box.m_isActive); // at 0: still open
    box.update(0.5f);
    EXPECT_FALSE(box.m_isActive);
    EXPECT_EQ(m_closedResults, std::vector<i32>{-1});
    box.update(0.5f); // no second close
    EXPECT_EQ(m_closedResults.size(), 1u);
}

TEST_F(TRCMessageBoxTest, ConditionBoxesCloseWhenTheConditionHoldsAndOwnIt)
{
    bool holds = false;
    int destroyed = 0;
    {
        TRCMessage_NoButtonCallback box(kMenu, 1, 0, new FlagCondition(&holds, &destroyed));
        show(box);
        box.update(0.1f);
        EXPECT_TRUE(box.m_isActive);
        holds = true;
        box.update(0.1f);
        EXPECT_FALSE(box.m_isActive);
        EXPECT_EQ(box.m_result, TRCMessage_Base::Result_Killed);
    }
    EXPECT_EQ(destroyed, 1);

    holds = false;
    {
        hideMenu();
        TRCMessage_OneButtonWithCB box(kMenu, 2, 0, new FlagCondition(&holds, &destroyed));
        box.m_buttonText = "OK";
        show(box);
        box.update(0.1f);
        EXPECT_TRUE(box.m_isActive);
        holds = true;
        box.update(0.1f);
        EXPECT_FALSE(box.m_isActive);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(m_closedResults, (std::vector<i32>{-1, -1}));
}

TEST_F(TRCMessageBoxTest, PadDisconnection)
{
    // No local player for the pad: refuses and asks to be aborted.
    TRCMessage_PadDeconnection orphan(kMenu, 1, 0, 2);
    EXPECT_FALSE(orphan.start());
    EXPECT_TRUE(orphan.m_killIfCannotStart);
    EXPECT_TRUE(orphan.m_isHidden);

    // Closes by itself when the pad is valid again.
    m_padGame.playerOfPad[2] = 1;
    {
        TRCMessage_PadDeconnection box(kMenu, 1, 0, 2);
        box.m_buttonText = "OK";
        show(box);
        box.update(0.1f);
        EXPECT_TRUE(box.m_isActive);
        m_input.m_valid[2] = true;
        box.update(0.1f);
        EXPECT_FALSE(box.m_isActive);
        EXPECT_TRUE(m_padGame.connections.empty());
    }

    // Its button disconnects the pad's player and hands the pause owner over.
    m_input.m_valid[2] = false;
    m_padGame.pauseOwner = 2;
    m_padGame.mainController = 0;
    hideMenu();
    TRCMessage_PadDeconnection box(kMenu, 1, 0, 2);
    box.m_buttonText = "OK";
    show(box);
    nextFrame();
    press(kOther);
    box.update(0.1f);
    EXPECT_FALSE(box.m_isActive);
    EXPECT_EQ(m_padGame.newPauseOwners, std::vector<u32>{0});
    ASSERT_EQ(m_padGame.connections.size(), 1u);
    EXPECT_FALSE(m_padGame.connections[0].first);
    EXPECT_EQ(m_padGame.connections[0].second, 1u);
}

TEST_F(TRCMessageBoxTest, ConnectingAnimatesItsTextAndWaitsForTheModules)
{
    ClockSystemAdapter clock;
    clock.m_now = 10.0;
    TestModule first, second;
    first.set(online::Module::State_Connecting);
    second.set(online::Module::State_Connected);

    TRCMessage_Connecting box(kMenu, 1, 0);
    box.m_message = "Connecting...";
    ASSERT_TRUE(box.addModule(&first));
    ASSERT_TRUE(box.addModule(&second));
    show(box);
    EXPECT_DOUBLE_EQ(box.m_startTime, 10.0);
    EXPECT_FALSE(box.getCanBack());

    struct Step
    {
        f64 elapsed;
        const char* text;
    };
    const Step steps[] = {{0.0, "Connecting.   "}, {0.49, "Connecting.   "}, {0.5, "Connecting..  "},
                          {1.2, "Connecting... "}, {1.5, "Connecting.   "},  {2.7, "Connecting... "},
                          {-1.0, "Connecting.   "}}; // a clock behind the start
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.elapsed);
        clock.m_now = 10.0 + s.elapsed;
        box.update(0.1f);
        EXPECT_STREQ(box.m_message.cStr(), s.text);
        EXPECT_EQ(m_manager.m_messageField, s.text);
    }
    EXPECT_EQ(box.m_firstModule, &first);
    box.onBack(nullptr); // cannot be cancelled
    EXPECT_TRUE(box.m_isActive);
    EXPECT_EQ(box.m_result, TRCMessage_Base::Result_None);

    first.set(online::Module::State_Disconnected);
    box.update(0.1f);
    EXPECT_FALSE(box.m_isActive);
    EXPECT_EQ(m_closedResults, std::vector<i32>{-1});
}

TEST_F(TRCMessageBoxTest, ConnectingTimesOutOrWaitsForever)
{
    ClockSystemAdapter clock;
    TestModule module;
    module.set(online::Module::State_Connecting);

    clock.m_now = 5.0;
    TRCMessage_Connecting box(kMenu, 1, 0);
    box.m_message = "Wait...";
    box.addModule(&module);
    show(box);
    clock.m_now = 125.0; // exactly 120 s: still waiting
    box.update(0.1f);
    EXPECT_TRUE(box.m_isActive);
    clock.m_now = 125.5;
    box.update(0.1f);
    EXPECT_FALSE(box.m_isActive);

    // No modules: closes at its first update.
    hideMenu();
    TRCMessage_Connecting empty(kMenu, 2, 0);
    show(empty);
    empty.update(0.1f);
    EXPECT_FALSE(empty.m_isActive);

    // Wait-forever: text untouched, no time-out, modules not watched.
    hideMenu();
    TRCMessage_Connecting forever(kMenu, 3, 0);
    forever.m_waitForever = true;
    forever.m_message = "Hold on...";
    show(forever);
    const u32 writes = m_manager.m_messageFieldWrites;
    clock.m_now = 1000.0;
    forever.update(0.1f);
    EXPECT_TRUE(forever.m_isActive);
    EXPECT_STREQ(forever.m_message.cStr(), "Hold on...");
    EXPECT_EQ(m_manager.m_messageFieldWrites, writes);
    EXPECT_EQ(m_closedResults, (std::vector<i32>{-1, -1}));
}

TEST_F(TRCMessageBoxTest, DiskSpaceWarningUsesItsLocalisedTexts)
{
    EXPECT_FALSE(TRCManagerAdapter::displayDiskSpaceWarning()); // no system adapter
    ClockSystemAdapter system;
    LocalisationManager texts;
    texts.localisation.texts[static_cast<u32>(texts.getTextLanguage())][2400u].text = String8("Storage full");
    texts.localisation.texts[static_cast<u32>(texts.getTextLanguage())][2437u].text =
        String8("Free some space to download");
    LocalisationManager* previous = Singletons::m_this->m_localisationManager;
    Singletons::m_this->m_localisationManager = &texts;
    EXPECT_TRUE(TRCManagerAdapter::displayDiskSpaceWarning());
    Singletons::m_this->m_localisationManager = previous;
    ASSERT_EQ(system.m_dialogs.size(), 1u);
    EXPECT_EQ(system.m_dialogs[0].first, "Storage full");
    EXPECT_EQ(system.m_dialogs[0].second, "Free some space to download");
}
