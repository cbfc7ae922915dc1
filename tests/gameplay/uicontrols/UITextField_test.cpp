// The text field mirroring a scripted keyboard: the request it opens with,
// live typing shown in its text box, cancel restoring the text, the
// adapter's length and whitespace rules, and presses that open nothing.

#include "BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItemTextField.h"

#include "../../gameplay/support/UIScene.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
// Records the request the keyboard opened with.
class RecordingInput : public InputAdapter
{
public:
    void VKeyboardOpen(const VKeyboardOpenParams& params) override
    {
        InputAdapter::VKeyboardOpen(params);
        m_request = params;
        ++m_opened;
    }
    VKeyboardOpenParams m_request;
    u32 m_opened = 0;
};

class UITextFieldFixture : public ::testing::Test, public UIScene
{
protected:
    void SetUp() override
    {
        m_field = new UIItemTextField();
        const char* names[] = {"field", "b", "c"};
        UIItemBasic* items[3] = {m_field, new UIItemBasic(), new UIItemBasic()};
        const Vec2d positions[3] = {Vec2d(0, 50), Vec2d(100, 50), Vec2d(200, 50)};
        m_menu = new UIMenuBasic();
        makeActor("menu", Vec2d(0, 0), m_menu, &m_menuTemplate);
        for (u32 i = 0; i < 3; ++i)
        {
            m_items[i] = items[i];
            Actor* actor = makeActor(names[i], positions[i], items[i], &m_itemTemplate);
            actor->createParentBind(true, m_menu->getActor(), Bind::Type_Root, 0, false, false, false, false);
        }
        m_box = new UITextBox();
        m_box->m_text = String8("abc");
        m_box->setTemplate(&m_boxTemplate);
        m_field->getActor()->addComponent(m_box);
        m_box->setActor(m_field->getActor());
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        load();
        m_manager.insertUIMenu(0, m_menu);
        show();
    }

    void type(const char* text)
    {
        m_input.VKeyboardSetText(String8(text));
        m_field->Update(1.0f / 60.0f);
    }
    const char* shown() const { return m_box->getText().cStr(); }

    RecordingInput m_input;
    UITextBox_Template m_boxTemplate;
    UIItemTextField* m_field = nullptr;
    UITextBox* m_box = nullptr;
};
} // namespace

TEST_F(UITextFieldFixture, MirrorsTypingAndRestoresOnCancel)
{
    m_field->setTitle(String8("Name"));
    m_field->setKeyboardType(2);
    EXPECT_TRUE(m_field->onValidate(true, 1));
    ASSERT_EQ(m_input.m_opened, 1u);
    EXPECT_STREQ(m_input.m_request.m_initialText.cStr(), "abc");
    EXPECT_STREQ(m_input.m_request.m_title.cStr(), "Name");
    EXPECT_EQ(m_input.m_request.m_type, 2);
    EXPECT_EQ(m_input.m_request.m_controller, 1);
    EXPECT_EQ(m_input.m_request.maxLength, -1);
    EXPECT_TRUE(m_input.m_request.multiLine);
    EXPECT_FALSE(m_box->getTextArea().isPlainText());

    type("abcd");
    EXPECT_STREQ(shown(), "abcd");
    type("");
    EXPECT_STREQ(shown(), "");
    type("x y");
    EXPECT_STREQ(shown(), "x y");
    m_input.VKeyboardClose(true);
    m_field->Update(1.0f / 60.0f);
    EXPECT_STREQ(shown(), "abc");
    EXPECT_FALSE(m_field->isEditing());
}

TEST_F(UITextFieldFixture, AcceptKeepsTheTextWithinTheFieldRules)
{
    m_field->setPlainText(true);
    m_field->setMaxLength(8);
    m_field->setAllowWhitespace(false);
    m_field->onValidate(true, 0);
    EXPECT_TRUE(m_input.m_request.m_initialText.isEmpty()) << "a plain field opens empty";
    EXPECT_TRUE(m_input.m_request.m_plain);
    EXPECT_TRUE(m_box->getTextArea().isPlainText()) << "the box shows markup as typed";
    type("a b c d e f g h i j");
    EXPECT_STREQ(shown(), "abcd");
    m_input.VKeyboardSetText(String8("[b]longername"));
    m_input.VKeyboardClose(false);
    m_field->Update(1.0f / 60.0f);
    EXPECT_STREQ(shown(), "[b]longe");
    EXPECT_FALSE(m_field->isEditing());
    type("other");
    EXPECT_STREQ(shown(), "[b]longe") << "no longer editing";
}

TEST_F(UITextFieldFixture, MaximumLengthCountsCharacters)
{
    m_field->setMaxLength(8);
    m_field->onValidate(true, 0);
    type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_STREQ(shown(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(UITextFieldFixture, ReleaseOrRefusedPressOpensNothing)
{
    EXPECT_FALSE(m_field->onValidate(false, 0));
    m_field->setIsLocked(true);
    EXPECT_FALSE(m_field->onValidate(true, 0));
    EXPECT_EQ(m_input.m_opened, 0u);
    EXPECT_FALSE(m_field->isEditing());
}

// The placed fields after the basic item's, laid out by hand: plain flag,
// length, whitespace, title, title id, keyboard kind.
TEST(UITextField, PlacedFieldsMatchBytesLaidOutByHand)
{
    const bool ownStrings = !String8::threadsDataExist();
    if (ownStrings)
        String8::createThreadsData();
    UIItemTextField field;
    field.setPlainText(true);
    field.setMaxLength(8);
    field.setAllowWhitespace(false);
    field.setTitle(String8("Name"));
    field.setKeyboardType(2);
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    field.Serialize(&writer, ESerialize_Data_Save);
    const std::string bytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
    BigEndianBytes expected;
    expected.u32be(1).u32be(8).u32be(0).u32be(4);
    expected.data += "Name";
    expected.u32be(0xFFFFFFFFu).u32be(2);
    ASSERT_GE(bytes.size(), expected.data.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.data.size()), expected.data);
    if (ownStrings)
        String8::deleteThreadsData();
}
} // namespace ZOR
