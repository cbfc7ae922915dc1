// The UI text box on an actor with the fixed-metrics fixture font (every
// character advances 6 and is 9 high at size 10; written by
// tests/data/fonts/make_fonts.py): styles and overrides, the two fit modes,
// the EventShow fade, EventSetText and the icon use counts.

#include "BigEndianBytes.h"
#include "TestData.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/UI/UITextManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/FontTemplate.h"
#include "engine/events/EventShow.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <fstream>
#include <memory>
#include <sstream>

using namespace ZOR;

namespace
{
std::unique_ptr<FontTemplate> loadFixedFont()
{
    std::ifstream in(Test::testDataFolder() + "/fonts/fixed.tfn", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    auto font = std::make_unique<FontTemplate>();
    if (!font->readFile(reinterpret_cast<const u8*>(file.data()), static_cast<u32>(file.size()), "fixed.tfn"))
        return nullptr;
    font->buildCharMap();
    return font;
}

class UITextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_font = loadFixedFont();
        ASSERT_NE(m_font, nullptr);
        // Style 0: size 10, white; style 1: size 20, red, centred.
        m_tpl.m_styles.clear();
        for (u32 i = 0; i < 2; ++i)
        {
            FontTextArea::Style style;
            style.m_font = m_font.get();
            style.m_size = i == 0 ? 10.0f : 20.0f;
            style.m_color = i == 0 ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(1.0f, 0.0f, 0.0f, 1.0f);
            style.m_hAlignment = i == 0 ? FONT_ALIGN_LEFT : FONT_ALIGN_CENTER;
            style.m_shadowOffset = Vec2d(0.0f, 0.0f);
            m_tpl.m_styles.push_back(style);
        }
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(100.0f, 50.0f, 0.0f));
    }
    void TearDown() override
    {
        m_box.reset();
        m_actor.reset();
        m_font.reset();
        m_idServer.reset();
        String8::deleteThreadsData();
    }

    // A box with the given serialized values, loaded and finalized.
    UITextBox& load(const char* text, u32 fitMode = UITextBox::Fit_None, Vec2d area = Vec2d(-1.0f, -1.0f),
                    Color colorOverride = Color(0.0f, 0.0f, 0.0f, 0.0f))
    {
        m_box = std::make_unique<UITextBox>();
        m_box->m_text = String8(text);
        m_box->m_fitMode = fitMode;
        m_box->m_area = area;
        m_box->m_colorOverride = colorOverride;
        m_box->setTemplate(&m_tpl);
        m_box->setActor(m_actor.get());
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        m_box->onFinalizeLoad();
        return *m_box;
    }

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<FontTemplate> m_font;
    UITextBox_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<UITextBox> m_box;
};

TEST(UITextBoxColour, ChannelsBelowOne256thAreUnset)
{
    EXPECT_FALSE(UITextBox::isColorSet(Color(0.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(UITextBox::isColorSet(Color(0.0039f, 0.0f, 0.003f, 0.0f)));
    EXPECT_TRUE(UITextBox::isColorSet(Color(0.0f, 0.0f, 0.0f, 1.0f / 256.0f)));
    EXPECT_TRUE(UITextBox::isColorSet(Color(0.0f, 2.0f, 0.0f, 0.0f)));
}

// The placed fields after the UI component's, laid out by hand: the older
// scaling flag is absent from cooked data.
TEST_F(UITextBoxTest, PlacedFieldsMatchBytesLaidOutByHand)
{
    UITextBox box;
    box.m_styleIndex = 3;
    box.m_offset = Vec2d(1.0f, 2.0f);
    box.m_depthOffset = 0.5f;
    box.m_scale = Vec2d(2.0f, 4.0f);
    box.m_area = Vec2d(300.0f, 40.0f);
    box.m_maxWidth = 250.0f;
    box.m_text = String8("Go");
    box.m_locId = LocalisationId(77);
    box.m_colorOverride = Color(0.25f, 0.5f, 0.75f, 1.0f);
    box.m_fitMode = UITextBox::Fit_ShrinkFont;
    box.m_scrollSpeed = 8.0f;
    box.m_scrollPause = 1.5f;
    box.m_scrollLoop = true;
    box.m_scrollLoopGap = 4;
    box.m_hAlignOverride = FONT_ALIGN_RIGHT;
    box.m_vAlignOverride = FONT_ALIGN_BOTTOM;
    box.m_anchorOverride = AREA_ANCHOR_TOP_RIGHT;
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    box.Serialize(&writer, ESerialize_Data_Save);
    const std::string bytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));

    BigEndianBytes expected;
    expected.u32be(3).f32be(1.0f).f32be(2.0f).f32be(0.5f).f32be(2.0f).f32be(4.0f).f32be(300.0f).f32be(40.0f);
    expected.f32be(250.0f).u32be(2);
    expected.data += "Go";
    expected.u32be(77);
    expected.f32be(0.75f).f32be(0.5f).f32be(0.25f).f32be(1.0f); // blue, green, red, alpha
    expected.u32be(2).f32be(8.0f).f32be(1.5f).u32be(1).u32be(4);
    expected.u32be(2).u32be(2).u32be(5);
    ASSERT_GE(bytes.size(), expected.data.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.data.size()), expected.data);

    ArchiveMemory reading(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&reading, false);
    UITextBox back;
    back.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(back.m_fitMode, static_cast<u32>(UITextBox::Fit_ShrinkFont));
    EXPECT_EQ(back.m_scrollLoopGap, 4u);
    EXPECT_EQ(back.m_anchorOverride, AREA_ANCHOR_TOP_RIGHT);
}

TEST_F(UITextBoxTest, StylesApplyWithTheirOverridesAndOutOfRangeIndicesChangeNothing)
{
    UITextBox& box = load("Hi");
    EXPECT_EQ(box.getText(), String8("Hi"));
    EXPECT_EQ(box.getCurrentStyle(), 0u);
    EXPECT_FLOAT_EQ(box.getSize(), 10.0f);
    box.setStyle(1);
    EXPECT_FLOAT_EQ(box.getSize(), 20.0f);
    EXPECT_FLOAT_EQ(box.getReferenceFontSize(), 20.0f);
    box.setStyle(7);
    EXPECT_EQ(box.getCurrentStyle(), 7u);
    EXPECT_FLOAT_EQ(box.getSize(), 20.0f);
    box.setStyle(UITextBox::NoStyle);
    EXPECT_EQ(box.getCurrentStyle(), 0u);
    EXPECT_FLOAT_EQ(box.getSize(), 10.0f);
    // Unset override: setColor works, alignments are left to the style.
    box.setColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(box.getTextArea().getColor().m_g, 1.0f);
    box.setFont(Color(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, FONT_ALIGN_CENTER, FONT_ALIGN_BOTTOM);
    EXPECT_FLOAT_EQ(box.getTextArea().getColor().m_b, 1.0f);
    EXPECT_EQ(box.getTextArea().getHAlignment(), FONT_ALIGN_LEFT);

    // A set override survives every style and ignores colour setters.
    UITextBox& tinted = load("Hi", UITextBox::Fit_None, Vec2d(-1.0f, -1.0f), Color(0.0f, 0.0f, 0.0f, 0.5f));
    tinted.m_hAlignOverride = FONT_ALIGN_RIGHT;
    tinted.setStyle(1);
    EXPECT_FLOAT_EQ(tinted.getTextArea().getColor().m_r, 0.0f);
    EXPECT_EQ(tinted.getTextArea().getHAlignment(), FONT_ALIGN_RIGHT);
    tinted.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    tinted.setFont(Color(1.0f, 1.0f, 1.0f, 1.0f), 30.0f, FONT_ALIGN_CENTER, FONT_ALIGN_NONE);
    EXPECT_FLOAT_EQ(tinted.getTextArea().getColor().m_r, 0.0f);
    EXPECT_FLOAT_EQ(tinted.getSize(), 30.0f);
    EXPECT_EQ(tinted.getTextArea().getHAlignment(), FONT_ALIGN_CENTER);
}

TEST_F(UITextBoxTest, ScaleFitShrinksWideTextWithoutWrapping)
{
    const struct
    {
        const char* text;
        Vec2d area;
        f32 scale;
    } cases[] = {
        {"aaaaaaaaaa", Vec2d(30.0f, -1.0f), 0.5f}, // 60 wide into 30
        {"aaaaa", Vec2d(300.0f, -1.0f), 1.0f},     // narrower: factor 1
        {"aaaaaaaaaa", Vec2d(30.0f, 2.0f), 0.2f},  // the line is 10 high
    };
    for (const auto& c : cases)
    {
        UITextBox& box = load(c.text, UITextBox::Fit_Scale, c.area);
        // The area itself is unbounded in this mode.
        EXPECT_EQ(box.getTextArea().getArea(), Vec2d(-1.0f, -1.0f));
        box.Update(0.0f);
        EXPECT_NEAR(box.getTextArea().getLocalScale().x, c.scale, 1e-5f) << c.text;
        EXPECT_NEAR(box.getTextArea().getLocalScale().y, c.scale, 1e-5f) << c.text;
        EXPECT_EQ(box.getTextArea().getLines().size(), 1u);
    }
}

TEST_F(UITextBoxTest, ShrinkFitSettlesOnTheLargestFittingHalvingStep)
{
    UITextBox& box = load("aaaa", UITextBox::Fit_ShrinkFont, Vec2d(1000.0f, 25.0f));
    box.setSize(40.0f);
    box.Update(0.0f);
    box.Update(0.0f);
    const f32 settled = box.getSize();
    EXPECT_FALSE(box.needsRefit());
    EXPECT_LE(box.getTextArea().getTextHeight(0, -1), 25.0f);
    EXPECT_LT(settled, 40.0f);
    // One step of the final interval (40 / 256) up would not fit.
    box.getTextArea().setSize(settled + 40.0f / 256.0f);
    box.getTextArea().Update(0.0f);
    EXPECT_GT(box.getTextArea().getTextHeight(0, -1), 25.0f);

    // A text set by event is not refitted until something raises the flag.
    EventSetText event;
    SmartLocId text;
    text.m_literalText = String8("aaaaaaaa");
    text.m_useLiteral = true;
    event.setText(text);
    box.getTextArea().setSize(settled);
    box.onEvent(&event);
    box.Update(0.0f);
    EXPECT_EQ(box.getText(), String8("aaaaaaaa"));
    EXPECT_FALSE(box.needsRefit());

    // A text that fits at the reference size keeps it.
    UITextBox& small = load("a", UITextBox::Fit_ShrinkFont, Vec2d(1000.0f, 1000.0f));
    small.setSize(40.0f);
    small.Update(0.0f);
    small.Update(0.0f);
    EXPECT_FLOAT_EQ(small.getSize(), 40.0f);
}

TEST_F(UITextBoxTest, ShowFadesTheAreaAlphaUnderTheExternalAlpha)
{
    UITextBox& box = load("Hi");
    EventShow now(0.25f, 0.0f);
    box.onEvent(&now);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 0.25f);
    EventShow up(1.0f, 0.0f);
    box.onEvent(&up);
    EventShow fade(0.0f, 2.0f);
    box.onEvent(&fade);
    box.Update(1.0f);
    EXPECT_FLOAT_EQ(box.getFadeAlpha(), 0.5f);
    box.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 0.25f);
    box.Update(1.0f);
    EXPECT_FLOAT_EQ(box.getFadeAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 0.0f);
}

TEST_F(UITextBoxTest, IconsAreCountedPerUseAndReleasedByTheLastOne)
{
    UITextBox& box = load("Hi");
    const StringID pad("pad");
    box.useActorIcon(pad, true);
    box.useActorIcon(pad, true);
    box.useActorIcon(pad, false);
    ASSERT_EQ(box.getActorIcons().size(), 1u);
    EXPECT_EQ(box.getActorIcons()[0].m_useCount, 1u);
    // Unknown to the configuration: an entry without actor or size.
    EXPECT_EQ(box.getActorIcons()[0].m_actor.getActor(), nullptr);
    EXPECT_FLOAT_EQ(box.getActorIcons()[0].m_size, 0.0f);
    box.setActorIcon(pad);
    box.Update(0.0f);
    EXPECT_EQ(box.getShownIcon(), pad);
    box.useActorIcon(pad, false);
    EXPECT_TRUE(box.getActorIcons().empty());
}

// Spawns bare actors, still loading as a fresh spawn is; whoever takes one
// owns it (here the scene it ends up in).
class IconPools : public ActorSpawnPoolManager
{
public:
    static ActorSpawnPoolsBase* make() { return new IconPools(); }
    ~IconPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        auto* actor = new Actor();
        actor->setStatusBits(Pickable::Status_Loading, true);
        return actor;
    }
    void deleteActor(Actor* actor) const override { delete actor; }
};

// The icon "pad" of the UI text configuration, at its own size for a font
// of 20, spawned through the actor pools for a box in a scene.
class UITextBoxIconTest : public UITextBoxTest
{
protected:
    void SetUp() override
    {
        ThreadInfo::registerThreadEngineIndex(0);
        UITextBoxTest::SetUp();
        ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &IconPools::make);
        m_world = std::make_unique<WorldManager>();
        m_actors = std::make_unique<ActorsManager>();
        m_previousActors = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = m_actors.get();
        ActorIcon pad;
        pad.name = m_pad;
        pad.actorPath = Path("icons/pad.act");
        pad.iconSize = 20.0f;
        m_config.actorIcons.push_back(pad);
        m_texts.setTemplates(&m_config, nullptr);
        m_previousTexts = Singletons::get().m_textManager;
        Singletons::get().m_textManager = &m_texts;
        m_scene = std::make_unique<Scene>();
    }
    void TearDown() override
    {
        // The scene deletes what it holds: the owner and the icon.
        m_box.reset();
        m_scene.reset();
        m_actor.release();
        Singletons::get().m_textManager = m_previousTexts;
        Singletons::get().m_actorsManager = m_previousActors;
        m_actors.reset();
        m_world.reset();
        UITextBoxTest::TearDown();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // A box showing "Hi" at size 10 in the scene, using and showing the icon.
    Actor* loadWithIcon()
    {
        m_scene->registerPickable(m_actor.get());
        m_world->requestUpdateElement(m_actor.get());
        UITextBox& box = load("Hi");
        box.useActorIcon(m_pad, true);
        EXPECT_EQ(box.getActorIcons().size(), 1u);
        Actor* icon = box.getActorIcons().empty() ? nullptr : box.getActorIcons()[0].m_actor.getActor();
        EXPECT_NE(icon, nullptr);
        if (icon != nullptr)
            m_world->requestUpdateElement(icon);
        box.setActorIcon(m_pad);
        return icon;
    }

    const StringID m_pad = StringID("pad");
    std::unique_ptr<WorldManager> m_world;
    std::unique_ptr<ActorsManager> m_actors;
    ZOR::Test::GameplayHooksScope m_engineHooks;
    ActorsManager* m_previousActors = nullptr;
    UITextManager_Template m_config;
    UITextManager m_texts;
    UITextManager* m_previousTexts = nullptr;
    std::unique_ptr<Scene> m_scene;
};

TEST_F(UITextBoxIconTest, AnIconStillLoadingIsNotPlaced)
{
    Actor* icon = loadWithIcon();
    ASSERT_NE(icon, nullptr);
    m_box->Update(0.0f);
    EXPECT_EQ(icon->getScene(), nullptr);
    EXPECT_EQ(icon->getScale(), Vec2d(1.0f, 1.0f));
    EXPECT_EQ(icon->getPos(), Vec3d(0.0f, 0.0f, 0.0f));

    // Loaded: in the owner's scene, half its size for a font of 10, left of
    // the first character by half the font size.
    icon->setStatusBits(Pickable::Status_Loading, false);
    m_box->Update(0.0f);
    EXPECT_EQ(icon->getScene(), m_scene.get());
    EXPECT_EQ(icon->getScale(), Vec2d(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(icon->get2DPos().x, 95.0f);
}
} // namespace

namespace
{
// The icon follows the first character, which the box places every update:
// it is updated with its owner but not bound to it by place, so the owner's
// bound children (its UI children) do not include it and nothing moves it
// back.
TEST_F(UITextBoxIconTest, APlacedIconIsUpdatedWithItsOwnerButNotBoundInPlace)
{
    Actor* icon = loadWithIcon();
    ASSERT_NE(icon, nullptr);
    icon->setStatusBits(Pickable::Status_Loading, false);
    m_box->Update(0.0f);
    ASSERT_EQ(icon->getScene(), m_scene.get());
    EXPECT_TRUE(AIUtils::isDescendant(m_actor.get(), icon));
    EXPECT_EQ(icon->getParentBind(), nullptr);
    EXPECT_TRUE(m_actor->getBindHandler().getChildren().empty());

    // The rest of the owner's update leaves the icon at the first character.
    const Vec3d placed = icon->getPos();
    EXPECT_FLOAT_EQ(placed.x, 95.0f);
    m_actor->getBindHandler().update();
    EXPECT_EQ(icon->getPos(), placed);
}
} // namespace
