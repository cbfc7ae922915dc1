// The slider as the first item of the test menu, with a cursor and a bar
// bound to it: the pad walks the value one step per update, touching the bar
// walks the cursor toward the finger, dragging the cursor sets the value,
// and the value shows as a number.

#include "BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UISliderComponent.h"

#include "../../gameplay/support/UIScene.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class ScreenAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "screen"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
};

class UISliderFixture : public ::testing::Test, public UIScene
{
protected:
    // The slider at (0, 50), its bar at (0, 100) and its cursor at (0, 100);
    // a travel of 0.5 screen widths of 400 pixels: 200 pixels.
    void SetUp() override
    {
        m_gfx.setResolution(400, 300, false);
        m_slider = new UISliderComponent();
        m_slider->setPartIds(StringID("cursor"), StringID("bar"));
        m_slider->setBarLength(0.5f);
        const char* names[] = {"slider", "b", "c"};
        UIItemBasic* items[3] = {m_slider, new UIItemBasic(), new UIItemBasic()};
        const Vec2d positions[3] = {Vec2d(0, 50), Vec2d(0, 200), Vec2d(0, 250)};
        auto* menu = new UIMenuBasic();
        buildMenu(menu, Vec2d(0, 0), names, items, positions, false);
        m_cursor = addPart("cursor", new UIItemBasic(), &m_itemTemplate);
        m_bar = addPart("bar", new UIComponent());
        m_slider->onFinalizeLoad();
        show();
    }

    template <typename T>
    T* addPart(const char* name, T* component, const UIComponent_Template* tpl = nullptr)
    {
        Actor* actor = makeActor(name, Vec2d(0, 100), component, tpl);
        actor->createParentBind(true, m_slider->getActor(), Bind::Type_Root, 0, false, false, false, false);
        component->onActorLoaded(Pickable::HotReloadType_None);
        component->onFinalizeLoad();
        return component;
    }

    void slide(u32 input) { m_slider->onSlide(StringID(input)); }
    void frames(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            frame(1.0f / 60.0f);
    }

    ScreenAdapter m_gfx;
    UITextBox_Template m_textTemplate;
    UISliderComponent* m_slider = nullptr;
    UIItemBasic* m_cursor = nullptr;
    UIComponent* m_bar = nullptr;
};
} // namespace

TEST_F(UISliderFixture, PartsAreKeptOutOfNavigationAndPicking)
{
    // The hidden bit is the display state's; the others stay.
    const u32 kept = UISliderComponent::PartStateBits & ~UIItemInterface::UIState_Hidden;
    for (UIComponent* part : {static_cast<UIComponent*>(m_cursor), m_bar})
        EXPECT_EQ(part->getState() & kept, kept);
    EXPECT_EQ(m_menu->getChildComponentFromPosition(Vec2d(0, 100), UIItemInterface::UIState_Item,
                                                    UIItemInterface::UIState_NotSelectable),
              nullptr);
    EXPECT_EQ(m_slider->getCursor(), m_cursor);
    EXPECT_EQ(m_slider->getBar(), m_bar);
}

TEST_F(UISliderFixture, PadHoldWalksOneStepPerUpdateUpToOne)
{
    // Without the hold input first, a right input changes nothing.
    slide(UIMenu::InputRight);
    frames(3);
    EXPECT_EQ(m_slider->getValue(), 0.0f);

    slide(UISliderComponent::InputSlideHoldBegin);
    slide(UIMenu::InputRight);
    frames(100);
    EXPECT_NEAR(m_slider->getValue(), 1.0f, 1e-6f);
    frames(1);
    EXPECT_EQ(m_slider->getValue(), 1.0f);
    frames(5);
    EXPECT_EQ(m_slider->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(m_cursor->getAbsolutePosition().x, 200.0f);

    slide(UIMenu::InputLeft);
    frames(10);
    EXPECT_NEAR(m_slider->getValue(), 0.9f, 1e-5f);
    slide(UISliderComponent::InputSlideHoldEnd);
    frames(10);
    EXPECT_NEAR(m_slider->getValue(), 0.9f, 1e-5f);
    EXPECT_EQ(m_slider->getSlideMode(), UISliderComponent::Mode_None);
}

TEST_F(UISliderFixture, PadWithoutHoldSlidesUntilTheStopInput)
{
    m_slider->setPadNeedsHold(false);
    slide(UIMenu::InputRight);
    frames(10);
    slide(UISliderComponent::InputSlideStop);
    frames(10);
    EXPECT_NEAR(m_slider->getValue(), 0.1f, 1e-5f);
    EXPECT_FALSE(m_slider->hasState(UIItemInterface::UIState_Sliding));
}

TEST_F(UISliderFixture, TouchOnTheBarWalksTheCursorToTheFinger)
{
    // The bar's box is 20 x 10 around (0, 100): touch at x = 8.
    m_bar->getActor()->setAABB(AABB(Vec2d(-10, 95), Vec2d(250, 105)));
    m_slider->setPadStep(0.01f); // 2 pixels per update
    m_slider->onSlideBegin(Vec2d(8.5f, 100));
    EXPECT_EQ(m_slider->getSlideMode(), UISliderComponent::Mode_TouchBar);
    EXPECT_EQ(m_slider->getSlideDirection(), UISliderComponent::Slide_Increase);
    for (u32 i = 0; i < 10; ++i)
        m_slider->Update(1.0f / 60.0f);
    // 0, 2, 4, 6: within 2 pixels of 8.5 at 6.5 or more; stops at x = 8.
    EXPECT_EQ(m_slider->getSlideDirection(), UISliderComponent::Slide_None);
    EXPECT_NEAR(m_cursor->getAbsolutePosition().x, 8.0f, 1e-4f);
    m_slider->onSlideEnd(Vec2d(8.5f, 100));
    EXPECT_FALSE(m_slider->hasState(UIItemInterface::UIState_Sliding));
}

TEST_F(UISliderFixture, DraggingTheCursorClampsToTheTravel)
{
    m_slider->setCursorOffset(Vec2d(10, 0));
    m_slider->setValue(0.0f);
    const Vec2d cursor = m_cursor->getAbsolutePosition();
    EXPECT_FLOAT_EQ(cursor.x, 10.0f);
    m_cursor->getActor()->setAABB(AABB(cursor - Vec2d(5, 5), cursor + Vec2d(5, 5)));
    m_slider->onSlideBegin(cursor + Vec2d(2, 0));
    EXPECT_EQ(m_slider->getSlideMode(), UISliderComponent::Mode_DragCursor);
    m_slider->onSliding(Vec2d(112, 100));
    EXPECT_FLOAT_EQ(m_slider->getValue(), 0.5f);
    m_slider->onSliding(Vec2d(900, 100));
    EXPECT_EQ(m_slider->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(m_cursor->getAbsolutePosition().x, 210.0f);
    m_slider->onSliding(Vec2d(-50, 100));
    EXPECT_EQ(m_slider->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(m_cursor->getAbsolutePosition().x, 10.0f);
}

TEST_F(UISliderFixture, DeselectionStopsTheSlide)
{
    slide(UISliderComponent::InputSlideHoldBegin);
    slide(UIMenu::InputRight);
    m_slider->onSelected(true);
    m_slider->onSelected(false);
    EXPECT_EQ(m_slider->getSlideDirection(), UISliderComponent::Slide_None);
    EXPECT_EQ(m_slider->getSlideMode(), UISliderComponent::Mode_None);
    EXPECT_FALSE(m_cursor->hasState(UIItemInterface::UIState_Selected));
}

TEST_F(UISliderFixture, ValueShowsAsANumberOrNothing)
{
    auto* box = new UITextBox();
    box->setTemplate(&m_textTemplate);
    m_slider->getActor()->addComponent(box);
    box->setActor(m_slider->getActor());
    box->onActorLoaded(Pickable::HotReloadType_None);
    m_slider->setShowValue(true);
    m_slider->setDisplayScale(100.0f);
    m_slider->setValue(0.5f);
    EXPECT_STREQ(box->getText().cStr(), "50");
    m_slider->setShowValue(false);
    m_slider->setValue(0.25f);
    EXPECT_TRUE(box->getText().isEmpty());
}

TEST(UISlider, WithoutPartsSlidesAreIgnored)
{
    UISliderComponent slider;
    slider.onSlide(StringID(UISliderComponent::InputSlideHoldBegin));
    slider.onSlide(StringID(UIMenu::InputRight));
    slider.onSlideBegin(Vec2d(5, 5));
    slider.onSliding(Vec2d(50, 5));
    EXPECT_EQ(slider.getValue(), 0.0f);
    slider.setValue(3.0f);
    EXPECT_EQ(slider.getValue(), 1.0f);
}

// The placed fields after the basic item's, laid out by hand: the display
// scale comes before the pad step.
TEST(UISlider, PlacedFieldsMatchBytesLaidOutByHand)
{
    const bool ownStrings = !String8::threadsDataExist();
    if (ownStrings)
        String8::createThreadsData();
    UISliderComponent slider;
    slider.setPartIds(StringID(0x11111111u), StringID(0x22222222u));
    slider.setBarLength(0.75f);
    slider.setCursorOffset(Vec2d(3.0f, 4.0f));
    slider.setDisplayScale(100.0f);
    slider.setPadStep(0.05f);
    slider.setPadNeedsHold(false);
    slider.setShowValue(true);
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    slider.Serialize(&writer, ESerialize_Data_Save);
    const std::string bytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
    BigEndianBytes expected;
    expected.u32be(0x11111111u).u32be(0x22222222u).f32be(0.75f).f32be(3.0f).f32be(4.0f);
    expected.f32be(100.0f).f32be(0.05f).u32be(0).u32be(1);
    ASSERT_GE(bytes.size(), expected.data.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.data.size()), expected.data);
    if (ownStrings)
        String8::deleteThreadsData();
}
} // namespace ZOR
