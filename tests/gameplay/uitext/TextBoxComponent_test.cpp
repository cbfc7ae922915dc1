// The world text box on an actor with the fixed-metrics fixture font (every
// character advances 6 and is 9 high at size 10; written by
// tests/data/fonts/make_fonts.py): placement after the actor and the bone
// values, the scale-to-fit rule, styles against the overrides and the fade;
// the cooked layout the world box's template shares with the UI box's.

#include "BigEndianBytes.h"
#include "FixedFont.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventShow.h"
#include "gameplay/Components/Misc/TODOComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZOR;

namespace
{
class TextBoxComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_font = ZOR::TestFonts::loadFixedFont();
        ASSERT_NE(m_font, nullptr);
        ZOR::TestFonts::setWhiteAndRedStyles(m_tpl.m_styles, m_font.get());
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(100.0f, 50.0f, 2.0f));
    }
    void TearDown() override
    {
        m_box.reset();
        m_actor.reset();
        m_font.reset();
        m_idServer.reset();
        String8::deleteThreadsData();
    }

    TextBoxComponent& load(const char* text, bool scaleToFit = false, Vec2d area = Vec2d(-1.0f, -1.0f))
    {
        m_box = std::make_unique<TextBoxComponent>();
        m_box->m_text = String8(text);
        m_box->m_scaleToFit = scaleToFit;
        m_box->m_area = area;
        m_box->setTemplate(&m_tpl);
        m_box->setActor(m_actor.get());
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        m_box->onFinalizeLoad();
        return *m_box;
    }

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<FontTemplate> m_font;
    TextBoxComponent_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<TextBoxComponent> m_box;
};

TEST_F(TextBoxComponentTest, TextFollowsTheActorAndTheBoneValuesInTheWorld)
{
    TextBoxComponent& box = load("Hi");
    EXPECT_FALSE(box.getTextArea().m_screenSpace);
    box.m_offset = Vec2d(10.0f, 4.0f);
    box.m_scale = Vec2d(2.0f, 3.0f);
    box.m_animScale = Vec2d(0.5f, 2.0f);
    box.m_animOffset = Vec2d(1.0f, 1.0f);
    box.m_animAngle = 0.25f;
    m_actor->setScale(Vec2d(2.0f, 1.0f));
    box.Update(0.0f);
    const Vec3d pos = box.getTextArea().getPosition();
    // The local offset goes through the actor's frame (its scale too).
    EXPECT_FLOAT_EQ(pos.x, 100.0f + (10.0f * 0.5f + 1.0f) * 2.0f);
    EXPECT_FLOAT_EQ(pos.y, 50.0f + 4.0f * 2.0f + 1.0f);
    EXPECT_FLOAT_EQ(pos.z, 2.001f);
    EXPECT_FLOAT_EQ(box.getTextArea().getLocalScale().x, 2.0f * 2.0f * 0.5f);
    EXPECT_FLOAT_EQ(box.getTextArea().getLocalScale().y, 3.0f * 1.0f * 2.0f);
}

// The area and the host of the actors its text embeds take the actor as
// owner at load and again at each activation.
TEST_F(TextBoxComponentTest, TheTextAndItsEmbeddedActorsBelongToTheActor)
{
    TextBoxComponent& box = load("Hi");
    EXPECT_EQ(box.getTextArea().getOwner(), m_actor.get());
    EXPECT_EQ(box.getActorHost().getOwner(), m_actor.get());
    box.getTextArea().setOwner(nullptr);
    box.onBecomeActive();
    EXPECT_TRUE(box.getTextArea().getIsActive());
    EXPECT_EQ(box.getTextArea().getOwner(), m_actor.get());
    EXPECT_EQ(box.getActorHost().getOwner(), m_actor.get());
}

TEST_F(TextBoxComponentTest, ScaleToFitShrinksAgainstTheBindingSide)
{
    const struct
    {
        const char* text;
        Vec2d area;
        f32 scale;
    } cases[] = {
        {"aaaaaaaaaa", Vec2d(30.0f, 50.0f), 0.5f}, // 60 wide into 30
        {"aaaaa", Vec2d(300.0f, 50.0f), 1.0f},     // fits: factor 1
        {"aaaaaaaaaa", Vec2d(300.0f, 2.0f), 0.2f}, // height-bound: 10 high into 2
    };
    for (const auto& c : cases)
    {
        TextBoxComponent& box = load(c.text, true, c.area);
        EXPECT_EQ(box.getTextArea().getArea(), Vec2d(-1.0f, -1.0f));
        box.Update(0.0f);
        EXPECT_NEAR(box.getTextArea().getLocalScale().x, c.scale, 1e-5f) << c.text;
        EXPECT_NEAR(box.getTextArea().getLocalScale().y, c.scale, 1e-5f) << c.text;
        // A scale change keeps the fit factor.
        m_actor->setScale(Vec2d(2.0f, 2.0f));
        box.onScaleChanged(Vec2d(1.0f, 1.0f), Vec2d(2.0f, 2.0f));
        EXPECT_NEAR(box.getTextArea().getLocalScale().x, 2.0f * c.scale, 1e-5f) << c.text;
        m_actor->setScale(Vec2d(1.0f, 1.0f));
    }
    // Without the flag the area is the instance's.
    EXPECT_EQ(load("a", false, Vec2d(30.0f, 50.0f)).getTextArea().getArea(), Vec2d(30.0f, 50.0f));
}

TEST_F(TextBoxComponentTest, SetColorBeatsTheOverrideUntilTheNextStyle)
{
    TextBoxComponent& box = load("Hi");
    box.m_colorOverride = Color(0.0f, 0.0f, 0.5f, 1.0f);
    box.m_hAlignOverride = FONT_ALIGN_RIGHT;
    box.setStyle(1);
    EXPECT_FLOAT_EQ(box.getSize(), 20.0f);
    EXPECT_FLOAT_EQ(box.getTextArea().getColor().m_b, 0.5f);
    EXPECT_EQ(box.getTextArea().getHAlignment(), FONT_ALIGN_RIGHT);
    box.setColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(box.getTextArea().getColor().m_g, 1.0f);
    box.setStyle(TextBoxComponent::NoStyle);
    EXPECT_EQ(box.getCurrentStyle(), 0u);
    EXPECT_FLOAT_EQ(box.getSize(), 10.0f);
    EXPECT_FLOAT_EQ(box.getTextArea().getColor().m_g, 0.0f);
    EXPECT_FLOAT_EQ(box.getTextArea().getColor().m_b, 0.5f);
    // Out of range: recorded, nothing applied; size 0 is ignored.
    box.setStyle(9);
    box.setSize(0.0f);
    EXPECT_EQ(box.getCurrentStyle(), 9u);
    EXPECT_FLOAT_EQ(box.getSize(), 10.0f);
}

TEST_F(TextBoxComponentTest, ShowFadesAndAnOutsideAlphaCancelsTheFade)
{
    TextBoxComponent& box = load("Hi");
    EventShow fade(0.0f, 1.0f);
    box.onEvent(&fade);
    box.Update(0.25f);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 0.75f);
    box.setAlpha(0.4f);
    box.Update(0.25f);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 0.4f);
    EventShow now(0.9f, 0.0f);
    box.onEvent(&now);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 0.9f);
}
} // namespace

// The marker of unwritten text shows the invalid id's text in the actor's
// text box, and does nothing on an actor without one.
TEST_F(TextBoxComponentTest, TODOMarkerShowsTheInvalidTextInTheTextBox)
{
    Actor actor;
    auto* box = new TextBoxComponent();
    box->m_text = String8("Hi");
    box->setTemplate(&m_tpl);
    box->setActor(&actor);
    actor.addComponent(box);
    box->onActorLoaded(Pickable::HotReloadType_None);
    auto* marker = new TODOComponent();
    marker->setActor(&actor);
    actor.addComponent(marker);
    marker->onActorLoaded(Pickable::HotReloadType_None);
    EXPECT_EQ(marker->getTextBox(), box);
    EXPECT_STREQ(box->getText().cStr(), "<INVALID>");

    Actor bare;
    TODOComponent alone;
    alone.setActor(&bare);
    alone.onActorLoaded(Pickable::HotReloadType_None);
    EXPECT_EQ(alone.getTextBox(), nullptr);
}

namespace
{
// Both templates cook the UI template, then their styles and last the depth;
// the UI box puts the actors it spawns between the styles and the depth.
TEST(TextBoxTemplates, TheUIBoxCooksItsSpawnedActorsBetweenTheStylesAndTheDepth)
{
    String8::createThreadsData();
    const auto cook = [](ActorComponent_Template& tpl)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary writer(&archive, false);
        tpl.Serialize(&writer, ESerialize_Data_Save);
        return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
    };
    UITextBox_Template ui;
    ui.m_depth = 2.5f;
    ui.m_preSpawnedActors.push_back(Path("world/lamp.act"));
    TextBoxComponent_Template world;
    world.m_depth = 2.5f;
    const std::string uiBytes = cook(ui);
    const std::string worldBytes = cook(world);

    BigEndianBytes depth;
    depth.f32be(2.5f);
    ASSERT_GT(worldBytes.size(), 4u);
    const size_t head = worldBytes.size() - 4;
    EXPECT_EQ(worldBytes.substr(head), depth.data);
    ASSERT_GT(uiBytes.size(), worldBytes.size() + 4);
    EXPECT_EQ(uiBytes.substr(0, head), worldBytes.substr(0, head));
    EXPECT_EQ(uiBytes.substr(head, 4), std::string("\0\0\0\1", 4)); // one spawned actor
    EXPECT_EQ(uiBytes.substr(uiBytes.size() - 4), depth.data);

    ArchiveMemory reading(reinterpret_cast<const u8*>(uiBytes.data()), static_cast<i32>(uiBytes.size()));
    CSerializerObjectBinary reader(&reading, false);
    UITextBox_Template back;
    back.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_FALSE(reader.hasFailed());
    ASSERT_EQ(back.m_preSpawnedActors.size(), 1u);
    EXPECT_EQ(back.m_preSpawnedActors[0], Path("world/lamp.act"));
    EXPECT_FLOAT_EQ(back.m_depth, 2.5f);
    EXPECT_EQ(back.m_styles.size(), 1u);
    String8::deleteThreadsData();
}
} // namespace
