// The desktop keyboard fed into the virtual keyboard, as the host's window
// sends its keys, without a window: typed text against the request's length
// and whitespace rules (never cutting a character), Backspace by character,
// Enter and Escape ending the entry, Shift+Enter in a multi-line request,
// keys while no keyboard is open; then a text field edited through it.

#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItemTextField.h"
#include "host/HostKeyboard.h"
#include "platform/shell/ShellWindow.h"

#include "../../gameplay/support/UIScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Kind = ShellKeyInput::Kind;

ShellKeyInput typed(const char* text)
{
    return ShellKeyInput{Kind::Text, false, text};
}
ShellKeyInput key(Kind kind, bool shift = false)
{
    return ShellKeyInput{kind, shift, nullptr};
}

// A keyboard opened the way a platform keyboard opens: with its initial text.
class TypedInput : public InputAdapter
{
public:
    void VKeyboardOpen(const VKeyboardOpenParams& params) override
    {
        InputAdapter::VKeyboardOpen(params);
        VKeyboardSetText(params.m_initialText);
    }
};

struct Script
{
    const char* name;
    i32 maxLength;
    bool multiLine;
    const char* initial;
    std::vector<ShellKeyInput> keys;
    const char* text; // the keyboard's text after the keys
    u32 state;        // 0 open, 1 accepted, 2 cancelled
};

TEST(HostKeyboardFeed, KeysFollowTheRequestsRules)
{
    String8::createThreadsData();
    const Script scripts[] = {
        {"typing appends", -1, true, "ab", {typed("c"), typed("de")}, "abcde", 0},
        {"the maximum length holds", 4, true, "", {typed("abc"), typed("def")}, "abcd", 0},
        // The maximum counts characters, not bytes: "é" (two bytes) is one.
        {"the maximum counts characters",
         5,
         true,
         "",
         {typed("abcd"), typed("\xC3\xA9"), typed("x")},
         "abcd\xC3\xA9",
         0},
        {"three two-byte characters fit in three",
         3,
         true,
         "",
         {typed("\xC3\xA9\xC3\xA9"), typed("\xC3\xA9\xC3\xA9")},
         "\xC3\xA9\xC3\xA9\xC3\xA9",
         0},
        {"the initial text counts in characters",
         3,
         true,
         "\xE2\x82\xAC\xE2\x82\xAC",
         {typed("ab")},
         "\xE2\x82\xAC\xE2\x82\xAC"
         "a",
         0},
        {"spaces only where allowed", -1, false, "", {typed("a b\tc")}, "abc", 0},
        {"spaces where allowed", -1, true, "", {typed("a b\tc")}, "a b\tc", 0},
        {"control bytes are dropped",
         -1,
         true,
         "",
         {typed("a\x01"
                "b\x7F")},
         "ab",
         0},
        {"a broken sequence is dropped",
         -1,
         true,
         "",
         {typed("a\xC3"
                "b"),
          typed("\xE2\x82")},
         "ab",
         0},
        {"overlong forms and surrogates are dropped",
         -1,
         true,
         "",
         {typed("a\xC0\xAF"
                "b\xED\xA0\x80"
                "c")},
         "abc",
         0},
        {"backspace takes a whole character", -1, true, "a\xE2\x82\xAC", {key(Kind::Backspace)}, "a", 0},
        {"backspace on nothing", -1, true, "", {key(Kind::Backspace), typed("z")}, "z", 0},
        {"enter accepts", -1, true, "ab", {typed("c"), key(Kind::Enter)}, "abc", 1},
        {"shift+enter types a line break", -1, true, "ab", {key(Kind::Enter, true), typed("c")}, "ab\nc", 0},
        {"shift+enter accepts a one-line entry", -1, false, "ab", {key(Kind::Enter, true)}, "ab", 1},
        {"escape cancels", -1, true, "ab", {typed("c"), key(Kind::Escape)}, "", 2},
        {"keys after the end change nothing", -1, true, "ab", {key(Kind::Enter), typed("c")}, "ab", 1},
    };
    for (const Script& script : scripts)
    {
        SCOPED_TRACE(script.name);
        TypedInput input;
        InputAdapter::VKeyboardOpenParams request;
        request.maxLength = script.maxLength;
        request.multiLine = script.multiLine;
        request.m_initialText = String8(script.initial);
        input.VKeyboardOpen(request);
        for (const ShellKeyInput& k : script.keys)
            HostKeyboard::feed(input, k);
        EXPECT_EQ(input.getVirtualKeyboardState(), script.state);
        EXPECT_EQ(std::string(input.VKeyboardGetText().cStr()), script.text);
    }
    // Nothing is open before a request: keys reach nothing.
    TypedInput idle;
    EXPECT_FALSE(HostKeyboard::feed(idle, typed("a")));
    EXPECT_FALSE(HostKeyboard::feed(idle, key(Kind::Escape)));
    EXPECT_EQ(idle.getVirtualKeyboardState(), 1u);
    EXPECT_STREQ(idle.VKeyboardGetText().cStr(), "");
    String8::deleteThreadsData();
}

// A text field in a menu, validated and typed into from the desktop keys.
class HostKeyboardTextField : public ::testing::Test, public UIScene
{
protected:
    void SetUp() override
    {
        m_field = new UIItemTextField();
        const char* names[] = {"field", "b", "c"};
        UIItemBasic* items[3] = {m_field, new UIItemBasic(), new UIItemBasic()};
        const Vec2d positions[3] = {Vec2d(0, 50), Vec2d(100, 50), Vec2d(200, 50)};
        m_box = new UITextBox();
        m_box->m_text = String8("Ann");
        buildMenu(new UIMenuBasic(), Vec2d(0, 0), names, items, positions, false);
        m_field->getActor()->addComponent(m_box);
        m_box->setTemplate(&m_boxTemplate);
        m_box->setActor(m_field->getActor());
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        show();
    }

    void press(const ShellKeyInput& k)
    {
        HostKeyboard::feed(m_input, k);
        m_field->Update(1.0f / 60.0f);
    }
    const char* shown() const { return m_box->getText().cStr(); }

    TypedInput m_input;
    UITextBox_Template m_boxTemplate;
    UIItemTextField* m_field = nullptr;
    UITextBox* m_box = nullptr;
};
} // namespace

TEST_F(HostKeyboardTextField, TypingShowsLiveEnterKeepsEscapeRestores)
{
    ASSERT_TRUE(m_field->onValidate(true, 0));
    m_field->onValidate(false, 0);
    press(typed("e"));
    EXPECT_STREQ(shown(), "Anne");
    press(key(Kind::Backspace));
    press(key(Kind::Backspace));
    press(typed("a"));
    EXPECT_STREQ(shown(), "Ana");
    press(key(Kind::Enter));
    EXPECT_STREQ(shown(), "Ana");
    // The entry is over: later keys go nowhere.
    press(typed("x"));
    EXPECT_STREQ(shown(), "Ana");

    // A second edit, cancelled: the text before it comes back.
    ASSERT_TRUE(m_field->onValidate(true, 0));
    press(typed("bel"));
    EXPECT_STREQ(shown(), "Anabel");
    press(key(Kind::Escape));
    EXPECT_STREQ(shown(), "Ana");
}
} // namespace ZOR
