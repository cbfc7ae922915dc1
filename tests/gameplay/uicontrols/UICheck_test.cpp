// Option controls in the test menu: the multi-state check item cycling its
// labels in front of its text box's own text, the two-part check box
// showing one part at a time, and the tab answering its template's colours.

#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UICheckBoxComponent.h"
#include "gameplay/Components/UI/UIItemCheck.h"
#include "gameplay/Components/UI/UITabComponent.h"

#include "../../gameplay/support/UIScene.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class UICheckFixture : public ::testing::Test, public UIScene
{
protected:
    // The check item is item a of the menu; its actor carries a text box
    // whose own text is "Music".
    void build(u32 checkedIndex = 0)
    {
        m_check = new UIItemCheck();
        m_check->setCheckedIndex(checkedIndex);
        const char* names[] = {"a", "b", "c"};
        UIItemBasic* items[3] = {m_check, new UITabComponent(), new UIItemBasic()};
        const Vec2d positions[3] = {Vec2d(0, 50), Vec2d(100, 50), Vec2d(200, 50)};
        m_box = new UITextBox();
        m_box->m_text = String8("Music");
        m_box->setTemplate(&m_boxTemplate);
        buildMenuWith(names, items, positions);
    }

    void buildMenuWith(const char* const (&names)[3], UIItemBasic* (&items)[3], const Vec2d (&positions)[3])
    {
        m_menu = new UIMenuBasic();
        makeActor("menu", Vec2d(0, 0), m_menu, &m_menuTemplate);
        for (u32 i = 0; i < 3; ++i)
        {
            m_items[i] = items[i];
            Actor* actor = makeActor(names[i], positions[i], m_items[i], i == 0 ? &m_checkTemplate : &m_itemTemplate);
            actor->createParentBind(true, m_menu->getActor(), Bind::Type_Root, 0, false, false, false, false);
        }
        Actor* checkActor = m_check->getActor();
        checkActor->addComponent(m_box);
        m_box->setActor(checkActor);
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        load();
        m_manager.insertUIMenu(0, m_menu);
    }

    String8 text() const { return m_box->getText(); }

    UIItemCheck_Template m_checkTemplate;
    UITextBox_Template m_boxTemplate;
    UIItemCheck* m_check = nullptr;
    UITextBox* m_box = nullptr;
};
} // namespace

TEST_F(UICheckFixture, CheckItemCyclesItsLabelsInFrontOfItsText)
{
    build();
    show();
    EXPECT_STREQ(text().cStr(), "[_] Music");
    EXPECT_TRUE(m_check->hasState(UIItemInterface::UIState_OwnValidate));
    m_check->onValidate(true, 0);
    EXPECT_STREQ(text().cStr(), "[X] Music");
    EXPECT_EQ(m_check->getCurrentIndex(), 1u);
    m_check->onValidate(false, 0);
    EXPECT_EQ(m_check->getCurrentIndex(), 1u) << "a release changes nothing";
    m_check->onValidate(true, 0);
    EXPECT_STREQ(text().cStr(), "[_] Music");
    EXPECT_EQ(m_check->getCurrentIndex(), 0u);
}

TEST_F(UICheckFixture, OneLabelNeverChanges)
{
    m_checkTemplate.m_stateLabels.resize(1);
    build();
    m_check->onValidate(true, 0);
    EXPECT_EQ(m_check->getCurrentIndex(), 0u);
    EXPECT_FALSE(m_check->onChecked(0));
}

TEST_F(UICheckFixture, WithoutLabelsTheTextScaleStillReachesTheBox)
{
    m_checkTemplate.m_stateLabels.clear();
    m_checkTemplate.m_textScale = 2.5f;
    build();
    EXPECT_EQ(m_box->getTextArea().m_actorScale, 2.5f);
    // An empty list just counts up; no label reaches the text.
    m_check->onValidate(true, 0);
    EXPECT_EQ(m_check->getCurrentIndex(), 1u);
    EXPECT_STREQ(text().cStr(), "Music");
}

TEST_F(UICheckFixture, CheckedIndexOutsideTheLabelsKeepsTheTextUntilThePress)
{
    build(5);
    EXPECT_STREQ(text().cStr(), "Music");
    EXPECT_EQ(m_check->getCurrentIndex(), 5u);
    m_check->onValidate(true, 0);
    EXPECT_EQ(m_check->getCurrentIndex(), 0u); // (5 + 1) % 2
    EXPECT_STREQ(text().cStr(), "[_] Music");
}

TEST_F(UICheckFixture, TabAnswersItsTemplateColours)
{
    m_itemTemplate.m_selectColor = Color(1, 0, 0, 1);
    m_itemTemplate.m_lockColor = Color(0, 0, 1, 1);
    build();
    const auto* tab = static_cast<UITabComponent*>(m_items[1]);
    EXPECT_EQ(tab->getSelectColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(tab->getLockColor(), Color(0, 0, 1, 1));
    EXPECT_TRUE(tab->IsClassCRC(UIItemBasic::GetClassCRCStatic()));
}

// ---------------------------------------------------------------- check box

class UICheckBoxFixture : public ::testing::Test, public UIScene
{
protected:
    void build(bool withUnchecked = true)
    {
        buildMenu();
        m_box = new UICheckBoxComponent();
        m_box->setPartIds(StringID("on"), StringID("off"));
        Actor* boxActor = makeActor("box", Vec2d(0, 150), m_box);
        boxActor->createParentBind(true, m_menu->getActor(), Bind::Type_Root, 0, false, false, false, false);
        m_on = addPart("on", boxActor);
        if (withUnchecked)
            m_off = addPart("off", boxActor);
        load();
        show();
    }

    UIItemBasic* addPart(const char* name, Actor* parent)
    {
        auto* part = new UIItemBasic();
        Actor* actor = makeActor(name, Vec2d(5, 150), part, &m_itemTemplate);
        actor->createParentBind(true, parent, Bind::Type_Root, 0, false, false, false, false);
        return part;
    }

    static bool shown(const UIComponent* c) { return (displayState(c) & UIItemInterface::UIState_Hidden) == 0; }

    UICheckBoxComponent* m_box = nullptr;
    UIItemBasic* m_on = nullptr;
    UIItemBasic* m_off = nullptr;
};

TEST_F(UICheckBoxFixture, ShowsOnePartAndTogglesOnValidate)
{
    build();
    ASSERT_EQ(m_box->getCheckedPart(), m_on);
    EXPECT_TRUE(m_box->getIsChecked());
    EXPECT_TRUE(m_on->getIsDisplay());
    EXPECT_FALSE(m_off->getIsDisplay());
    EXPECT_TRUE(m_on->hasState(UIItemInterface::UIState_NotSelectable));

    m_box->onSelected(true);
    EXPECT_TRUE(m_on->hasState(UIItemInterface::UIState_Selected));
    m_box->onValidate(true, 0);
    EXPECT_FALSE(m_box->getIsChecked());
    EXPECT_FALSE(m_on->getIsDisplay());
    EXPECT_TRUE(m_off->getIsDisplay());
    EXPECT_FALSE(m_on->hasState(UIItemInterface::UIState_Selected));
    EXPECT_TRUE(m_off->hasState(UIItemInterface::UIState_Selected));

    m_box->setIsDisplay(false);
    EXPECT_FALSE(m_on->getIsDisplay());
    EXPECT_FALSE(m_off->getIsDisplay());
}

TEST_F(UICheckBoxFixture, MissingPartIgnoresValidateForItsState)
{
    build(false);
    EXPECT_EQ(m_box->getUncheckedPart(), nullptr);
    m_box->onValidate(true, 0);
    EXPECT_TRUE(m_box->getIsChecked());
    EXPECT_TRUE(m_box->hasState(UIItemInterface::UIState_ValidatePressed));
}
} // namespace ZOR
