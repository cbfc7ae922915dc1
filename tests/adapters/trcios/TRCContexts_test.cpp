#include <gtest/gtest.h>

#include "MemoryFileManager.h"
#include "TestData.h"
#include "adapters/TRCManagerAdapter_iOS/TRCManagerAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "platform/system/PlatformSystem.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
enum Kind
{
    None,
    AutoKill,
    Timer,
    NoButtonCallback,
    PadDeconnection,
    OneButton,
    TwoButton,
    ThreeButton,
    Connecting,
    Critical,
};

Kind kindOf(TRCMessage_Base* m)
{
    if (m == nullptr)
        return None;
    if (dynamic_cast<TRCMessage_AutoKill*>(m))
        return AutoKill;
    if (dynamic_cast<TRCMessage_NoButtonTimer*>(m))
        return Timer;
    if (dynamic_cast<TRCMessage_NoButtonCallback*>(m))
        return NoButtonCallback;
    if (dynamic_cast<TRCMessage_PadDeconnection*>(m))
        return PadDeconnection;
    if (dynamic_cast<TRCMessage_ThreeButton*>(m))
        return ThreeButton;
    if (dynamic_cast<TRCMessage_TwoButton*>(m))
        return TwoButton;
    if (dynamic_cast<TRCMessage_OneButton*>(m))
        return OneButton;
    if (dynamic_cast<TRCMessage_Connecting*>(m))
        return Connecting;
    if (m->isCritical())
        return Critical;
    return None;
}

class TRCContextsTest : public ::testing::Test
{
protected:
    TRCContextsTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        m_previousMenus = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &m_menus;
    }
    ~TRCContextsTest() override { Singletons::m_this->m_menuManager = m_previousMenus; }

    std::unique_ptr<TRCMessage_Base> build(ErrorContext context)
    {
        return std::unique_ptr<TRCMessage_Base>(m_trc.internal_buildAndAddMessage(context));
    }

    UIMenuManager m_menus;
    UIMenuManager* m_previousMenus = nullptr;
    TRCManagerAdapter_iOS m_trc;
};
} // namespace

TEST_F(TRCContextsTest, ContextsMapToTheirClassMenuPriorityAndSettings)
{
    const StringID generic(TRCManagerAdapter_iOS::GenericMenu);
    const StringID rating(TRCManagerAdapter_iOS::RatingQuestionMenu);
    const struct
    {
        ErrorContext context;
        Kind kind;
        StringID menu;
        i32 priority;
        bool forceDisplay;
        bool pausesGame;
    } cases[] = {
        {106, AutoKill, StringID(""), 2, false, true},   {501, NoButtonCallback, generic, 2, true, true},
        {502, PadDeconnection, generic, 4, true, true},  {503, PadDeconnection, generic, 4, true, true},
        {611, TwoButton, generic, 2, false, true},       {613, TwoButton, generic, 2, false, true},
        {622, OneButton, generic, 2, false, true},       {623, Timer, generic, 2, false, false},
        {626, OneButton, generic, 2, false, true},       {811, OneButton, generic, 2, false, true},
        {816, OneButton, generic, 2, false, true},       {817, TwoButton, rating, 2, false, true},
        {818, ThreeButton, rating, 2, false, true},      {819, OneButton, generic, 2, false, true},
        {823, NoButtonCallback, generic, 2, true, true}, {901, OneButton, generic, 2, false, true},
        {906, OneButton, generic, 2, false, true},       {907, Connecting, generic, 2, false, true},
        {911, Critical, StringID(""), 2, false, false},  {914, OneButton, generic, 2, false, true},
        {955, TwoButton, generic, 2, false, true},       {956, OneButton, generic, 2, false, true},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<TRCMessage_Base> message = build(c.context);
        ASSERT_EQ(kindOf(message.get()), c.kind) << c.context;
        EXPECT_EQ(message->m_menuId, c.menu) << c.context;
        EXPECT_EQ(message->m_errorContext, c.context) << c.context;
        EXPECT_EQ(message->m_priority, c.priority) << c.context;
        EXPECT_EQ(message->m_forceDisplay, c.forceDisplay) << c.context;
        EXPECT_EQ(message->m_isSystemMessage, c.pausesGame) << c.context;
    }
    for (ErrorContext none : {5, 104, 105, 620, 621, 810, 905, 1001})
        EXPECT_EQ(build(none), nullptr) << none;
    EXPECT_TRUE(build(106)->m_killIfCannotStart);
    EXPECT_FALSE(build(106)->start());
    EXPECT_TRUE(build(611)->getCanBack());
    EXPECT_TRUE(build(911)->m_isPlayerSpecific);
}

TEST_F(TRCContextsTest, RatingScreensNeedTheirMenuAndForcedTextsAreExact)
{
    m_menus.addUIMenu(StringID("menuGenericRatingEurope"));
    std::unique_ptr<TRCMessage_Base> europe = build(104);
    ASSERT_EQ(kindOf(europe.get()), Timer);
    EXPECT_EQ(europe->m_menuId, StringID("menuGenericRatingEurope"));
    EXPECT_EQ(build(105), nullptr);

    std::unique_ptr<TRCMessage_Base> notification = build(822);
    auto* oneButton = dynamic_cast<TRCMessage_OneButton*>(notification.get());
    ASSERT_NE(oneButton, nullptr);
    EXPECT_STREQ(oneButton->m_buttonText.cStr(), "Ok");
    EXPECT_FALSE(oneButton->m_isLocalised);
    EXPECT_STREQ(oneButton->m_message.cStr(), "Mobile :: Local Notification Autorisation");

    // A controller that is not the main one: its number counted from 1
    // ends the text, the button shows, no controller answers alone.
    m_trc.m_nextMessageController = 1;
    std::unique_ptr<TRCMessage_Base> pad = build(502);
    auto* deconnection = dynamic_cast<TRCMessage_PadDeconnection*>(pad.get());
    ASSERT_NE(deconnection, nullptr);
    EXPECT_EQ(deconnection->m_pad, 1);
    const std::string text(deconnection->m_message.cStr());
    EXPECT_EQ(text.substr(text.size() - 2), " 2");
    EXPECT_EQ(deconnection->m_answeringController, -1);
    EXPECT_EQ(deconnection->m_buttonText.getLen(), 1u); // the label, a space, no icon text loaded

    EXPECT_STREQ(TRCManagerAdapter_iOS::buildText(String8("Press"), -1).cStr(), "Press");
    EXPECT_STREQ(TRCManagerAdapter_iOS::buildText(String8("Press"), 0).cStr(), "Press ");
}

// The boxes take their texts from the system-message localisation: the
// fixture tests/data/trc/localisation.tpl.bin, written byte by byte by
// make_localisation.py, served under the alias.
TEST_F(TRCContextsTest, BoxesCarryTheTextsOfTheLocalisationFixture)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/trc/localisation.tpl.bin", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    const Path path("enginedata/trc/localisation.tpl");
    InMemoryFileManager files;
    files.put(path, bytes.str());
    TemplateDatabase database;
    database.addLoadFlags(TemplateDatabase::LoadFlag_Binary);
    AliasManager aliases;
    aliasSlot slot;
    slot.m_path = path;
    aliases.getContainer().setSlot(String8("localisationtrc"), slot);
    LocalisationManager texts;
    texts.localisation.texts[static_cast<u32>(texts.getTextLanguage())][200u].text =
        String8("Saving, do not switch off");
    Singletons& registry = *Singletons::m_this;
    TemplateDatabase* previousDatabase = registry.m_templateDatabase;
    LocalisationManager* previousTexts = registry.m_localisationManager;
    registry.m_templateDatabase = &database;
    registry.m_localisationManager = &texts;
    {
        TRCManagerAdapter_iOS trc;
        ASSERT_TRUE(trc.loadLUAFileForTRCLocalisation());
        struct Case
        {
            ErrorContext context;
            Kind kind;
            const char* title;
            const char* message;
            i32 defaultButton;
        };
        const Case cases[] = {
            // The first of the two records of 611 wins.
            {611, TwoButton, "Delete", "Delete this save?", 0},
            // A message by text id, through the localisation manager.
            {623, Timer, "Warning", "Saving, do not switch off", -1},
            // No record: empty texts and the default's button.
            {613, TwoButton, "", "", 1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.context);
            std::unique_ptr<TRCMessage_Base> message(trc.internal_buildAndAddMessage(c.context));
            ASSERT_EQ(kindOf(message.get()), c.kind);
            EXPECT_STREQ(message->m_title.cStr(), c.title);
            EXPECT_STREQ(message->m_message.cStr(), c.message);
            EXPECT_EQ(message->m_defaultButton, c.defaultButton);
            EXPECT_FALSE(message->m_isLocalised);
        }
    }
    registry.m_localisationManager = previousTexts;
    registry.m_templateDatabase = previousDatabase;
}

namespace
{
// The iOS manager with the buttons a game gives its message menu: three
// items shown and hidden as the message asks.
class ButtonedTRC : public TRCManagerAdapter_iOS
{
public:
    explicit ButtonedTRC(UIMenuManager& menus) : m_menus(menus) {}
    StringID getButtonIDFromButtonType(ButtonType button) override
    {
        const u32 type = static_cast<u32>(button);
        return type < 3 ? StringID(0xB0u + type) : StringID::Invalid;
    }
    void setButtonIsVisible(const StringID& menu, bool visible, ButtonType button) override
    {
        UIMenuInterface* shown = m_menus.getUIMenu(menu);
        if (UIItemInterface* item =
                shown != nullptr ? shown->getChildComponent(getButtonIDFromButtonType(button), true) : nullptr)
            item->setIsDisplay(visible);
    }

private:
    UIMenuManager& m_menus;
};

void noteAnswer(const StringID&, TRCMessage_Base* message, void* answers)
{
    static_cast<std::vector<i32>*>(answers)->push_back(message->m_result);
}
} // namespace

// The host script's "messagebox N" answers the two-button message on screen
// through the button it names, once the message has been shown for a frame:
// 2 its first button, 3 its second (the validating answer); a number that
// names no shown button is dropped with the message left open.
TEST_F(TRCContextsTest, ScriptedAnswersPressTheButtonTheyName)
{
    struct Row
    {
        i32 scripted;
        std::vector<i32> closings;
    };
    const Row rows[] = {
        {3, {TRCMessage_Base::Result_Right}},
        {2, {TRCMessage_Base::Result_Left}},
        {4, {}}, // a two-button message shows no third button
        {9, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.scripted);
        UIMenuManager menus;
        Singletons::m_this->m_menuManager = &menus;
        UIMenuInterface* menu = menus.addUIMenu(StringID(TRCManagerAdapter_iOS::GenericMenu));
        for (u32 id = 0xB0u; id < 0xB3u; ++id)
            menu->addItem(StringID(id));
        ButtonedTRC trc(menus);
        trc.init();
        std::vector<i32> closings;
        trc.addListener(&noteAnswer, &closings);
        PlatformMessageBox::clearScriptedAnswers();
        ASSERT_NE(trc.addMessage(611), nullptr);
        trc.update(0.0f);
        ASSERT_TRUE(menu->isDisplayed());
        PlatformMessageBox::pushScriptedAnswer(row.scripted);
        trc.update(0.0f); // the frame that showed it
        EXPECT_EQ(PlatformMessageBox::getScriptedAnswerCount(), 1u);
        Singletons::m_this->advanceFrameCounters();
        trc.update(0.0f);
        EXPECT_EQ(PlatformMessageBox::getScriptedAnswerCount(), 0u);
        EXPECT_EQ(closings, row.closings);
        EXPECT_EQ(trc.existsMessage(611) != nullptr, row.closings.empty());
        trc.clearMessages();
        Singletons::m_this->m_menuManager = &m_menus;
    }
}
