// Several texts on one actor with the fixed-metrics fixture font (every
// character advances 6 and is 9 high at size 10; written by
// tests/data/fonts/make_fonts.py): the literal-or-localised choice, styles
// against the per-text overrides, placement in screen and world space, the
// component and EventShow alphas, the default text, and the cooked list
// against bytes laid out by hand.

#include "BigEndianBytes.h"
#include "FixedFont.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace ZOR;

namespace
{
using TextBox = MultiTextBoxComponent::TextBox;

class MultiTextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_font = ZOR::TestFonts::loadFixedFont();
        ASSERT_NE(m_font, nullptr);
        ZOR::TestFonts::setWhiteAndRedStyles(m_tpl.m_styles, m_font.get());
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(100.0f, 50.0f, 2.0f));
        m_previousLocalisation = Singletons::m_this->m_localisationManager;
        m_localisation.localisation.texts[static_cast<u32>(m_localisation.getTextLanguage())][42u].text =
            String8("Forty-two");
        Singletons::m_this->m_localisationManager = &m_localisation;
    }
    void TearDown() override
    {
        Singletons::m_this->m_localisationManager = m_previousLocalisation;
        m_box.reset();
        m_actor.reset();
        m_font.reset();
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    static TextBox text(const char* literal, Vec3d offset = Vec3d(0.0f, 0.0f, 0.0f), u32 style = 0)
    {
        TextBox box;
        box.m_smartText.m_literalText = String8(literal);
        box.m_smartText.m_useLiteral = true;
        box.m_offset = offset;
        box.m_styleIndex = style;
        return box;
    }

    // The texts and a background fitted to them on the actor (placed at the
    // origin), loaded and finalized.
    void loadWithFit(MultiTextBoxComponent* texts, TextAnimScaleComponent* fit,
                     const TextAnimScaleComponent_Template& fitTpl)
    {
        m_actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
        const std::initializer_list<ActorComponent*> components = {texts, fit};
        for (ActorComponent* component : components)
        {
            m_actor->addComponent(component);
            component->setActor(m_actor.get());
        }
        texts->setTemplate(&m_tpl);
        fit->setTemplate(&fitTpl);
        for (ActorComponent* component : components)
            component->onActorLoaded(Pickable::HotReloadType_None);
        for (ActorComponent* component : components)
            component->onFinalizeLoad();
    }

    MultiTextBoxComponent& load(std::initializer_list<TextBox> texts)
    {
        m_box = std::make_unique<MultiTextBoxComponent>();
        m_box->m_textBoxes.clear();
        for (const TextBox& t : texts)
            m_box->m_textBoxes.push_back(t);
        m_box->setTemplate(&m_tpl);
        m_box->setActor(m_actor.get());
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        m_box->onFinalizeLoad();
        m_box->onBecomeActive();
        return *m_box;
    }

    static const FontTextArea& area(const MultiTextBoxComponent& box, u32 i) { return *box.getTextArea(i).m_textArea; }

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<FontTemplate> m_font;
    LocalisationManager m_localisation;
    LocalisationManager* m_previousLocalisation = nullptr;
    MultiTextBoxComponent_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<MultiTextBoxComponent> m_box;
};

TEST_F(MultiTextBoxTest, EachTextTakesItsLiteralOrItsLocalisedTextAndItsOwnStyle)
{
    TextBox literal = text("Title");
    literal.m_smartText.m_locId = LocalisationId(42);
    TextBox localised = literal;
    localised.m_smartText.m_useLiteral = false;
    localised.m_styleIndex = 1;
    localised.m_colorOverride = Color(0.0f, 1.0f, 0.0f, 1.0f);
    localised.m_hAlignOverride = FONT_ALIGN_RIGHT;
    localised.m_anchorOverride = AREA_ANCHOR_BOTTOM_RIGHT;
    MultiTextBoxComponent& box = load({literal, localised});

    ASSERT_EQ(box.getTextBoxCount(), 2u);
    EXPECT_STREQ(area(box, 0).getText().cStr(), "Title");
    EXPECT_STREQ(area(box, 1).getText().cStr(), "Forty-two");
    // Text 0 has style 0 as it stands; text 1 style 1 under its overrides.
    EXPECT_FLOAT_EQ(area(box, 0).getSize(), 10.0f);
    EXPECT_EQ(area(box, 0).getColor(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(area(box, 1).getSize(), 20.0f);
    EXPECT_EQ(area(box, 1).getColor(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(area(box, 1).getHAlignment(), FONT_ALIGN_RIGHT);
    EXPECT_EQ(area(box, 1).m_anchor, AREA_ANCHOR_BOTTOM_RIGHT);
    EXPECT_EQ(box.getTextArea(1).m_currentStyle, 1u);

    // Another style for text 0 only; an index past the template's styles
    // applies nothing but is recorded; NoStyle goes back to the text's own.
    box.setStyle(0, 1);
    EXPECT_FLOAT_EQ(area(box, 0).getSize(), 20.0f);
    EXPECT_FLOAT_EQ(area(box, 1).getSize(), 20.0f);
    box.setStyle(0, 7);
    EXPECT_EQ(box.getTextArea(0).m_currentStyle, 7u);
    EXPECT_FLOAT_EQ(area(box, 0).getSize(), 20.0f);
    box.setStyle(0, MultiTextBoxComponent::NoStyle);
    EXPECT_EQ(box.getTextArea(0).m_currentStyle, 0u);
    EXPECT_FLOAT_EQ(area(box, 0).getSize(), 10.0f);

    box.setIsVisible(1, false);
    EXPECT_FALSE(area(box, 1).getIsVisible());
    EXPECT_TRUE(area(box, 0).getIsVisible());
}

TEST_F(MultiTextBoxTest, OffsetsFollowTheActorInScreenAndWorldSpace)
{
    constexpr f32 Quarter = 1.5707963f;
    const struct
    {
        const char* name;
        bool is2D;
        f32 angle;
        Vec3d offset;
        Vec2d expected; // from the actor
    } cases[] = {
        // Screen y runs downwards: below the actor on screen.
        {"2D, unturned", true, 0.0f, Vec3d(0.0f, 10.0f, 0.0f), Vec2d(0.0f, 10.0f)},
        // World y runs upwards: above the actor.
        {"world, unturned", false, 0.0f, Vec3d(0.0f, 10.0f, 0.0f), Vec2d(0.0f, 10.0f)},
        // Turned +90 degrees, +x points up the screen.
        {"2D, turned", true, Quarter, Vec3d(10.0f, 0.0f, 0.0f), Vec2d(0.0f, -10.0f)},
        {"world, turned", false, Quarter, Vec3d(10.0f, 0.0f, 0.0f), Vec2d(0.0f, 10.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_actor = std::make_unique<Actor>();
        m_actor->setIs2D(c.is2D);
        m_actor->setPos(Vec3d(100.0f, 50.0f, 2.0f));
        m_actor->setAngle(c.angle);
        MultiTextBoxComponent& box = load({text("A", c.offset)});
        EXPECT_EQ(area(box, 0).m_screenSpace, c.is2D);
        EXPECT_EQ(box.needsDraw2D(), c.is2D);
        EXPECT_EQ(box.needsDraw(), !c.is2D);
        box.Update(0.0f);
        const Vec3d pos = area(box, 0).getPosition();
        EXPECT_NEAR(pos.x - 100.0f, c.expected.x, 1e-4f);
        EXPECT_NEAR(pos.y - 50.0f, c.expected.y, 1e-4f);
        EXPECT_FLOAT_EQ(pos.z, 2.001f);
    }

    // Depth and scale per text: z 1 in front of the actor, the scale times
    // the actor's.
    m_actor = std::make_unique<Actor>();
    m_actor->setPos(Vec3d(0.0f, 0.0f, 2.0f));
    m_actor->setScale(Vec2d(2.0f, 3.0f));
    TextBox scaled = text("B", Vec3d(0.0f, 0.0f, 1.0f));
    scaled.m_scale = Vec2d(0.5f, 2.0f);
    MultiTextBoxComponent& box = load({text("A"), scaled});
    box.Update(0.0f);
    EXPECT_FLOAT_EQ(area(box, 1).getPosition().z, 3.001f);
    EXPECT_EQ(area(box, 1).getLocalScale(), Vec2d(1.0f, 6.0f));
    EXPECT_EQ(area(box, 0).getLocalScale(), Vec2d(2.0f, 3.0f));
}

TEST_F(MultiTextBoxTest, ScaleToFitShrinksOnlyItsOwnText)
{
    TextBox fitted = text("aaaaaaaaaa"); // 60 wide at size 10
    fitted.m_scaleToFit = true;
    fitted.m_area = Vec2d(30.0f, 50.0f);
    TextBox plain = text("aaaaaaaaaa");
    plain.m_area = Vec2d(30.0f, 50.0f);
    MultiTextBoxComponent& box = load({fitted, plain});
    EXPECT_EQ(area(box, 0).getArea(), Vec2d(-1.0f, -1.0f));
    EXPECT_EQ(area(box, 1).getArea(), Vec2d(30.0f, 50.0f));
    box.Update(0.0f);
    EXPECT_NEAR(area(box, 0).getLocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(area(box, 1).getLocalScale().x, 1.0f, 1e-5f);
    // The actor's box grows over both texts.
    const AABB bounds = m_actor->getAABB();
    EXPECT_LE(bounds.getMin().x, area(box, 1).getAABB(false).getMin().x);
    EXPECT_GE(bounds.getMax().x, area(box, 1).getAABB(false).getMax().x);
}

TEST_F(MultiTextBoxTest, ComponentAlphaTimesShownAlphaOnEveryText)
{
    MultiTextBoxComponent& box = load({text("A"), text("B")});
    // EventShow sets the shown alpha at once, whatever its time.
    EventShow show(0.5f, 2.0f);
    box.onEvent(&show);
    EXPECT_FLOAT_EQ(box.getShownAlpha(), 0.5f);
    box.setAlpha(0.5f);
    box.Update(0.016f);
    for (u32 i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(area(box, i).m_alpha, 0.25f) << i;

    EventViewportVisibility visibility(5);
    box.onEvent(&visibility);
    for (u32 i = 0; i < 2; ++i)
        EXPECT_EQ(area(box, i).getViewportVisibility(), 5u) << i;

    box.onBecomeInactive();
    EXPECT_FALSE(area(box, 0).getIsActive());
    EXPECT_FALSE(area(box, 1).getIsActive());
}

TEST_F(MultiTextBoxTest, AnEmptyListGetsOneDefaultText)
{
    MultiTextBoxComponent& box = load({});
    ASSERT_EQ(box.getTextBoxCount(), 1u);
    EXPECT_STREQ(area(box, 0).getText().cStr(), "Text");
    box.Update(0.0f);
    EXPECT_FLOAT_EQ(area(box, 0).getSize(), 10.0f);
}

// A background fitted to text counts every text of the multi text box: they
// make its measured box, and they hide while it is not ready.
TEST_F(MultiTextBoxTest, BackgroundFittedToTextCountsEveryText)
{
    auto* texts = new MultiTextBoxComponent();
    texts->m_textBoxes.clear();
    texts->m_textBoxes.push_back(text("aaaa"));
    texts->m_textBoxes.push_back(text("aa", Vec3d(100.0f, 0.0f, 0.0f)));
    auto* fit = new TextAnimScaleComponent();
    TextAnimScaleComponent_Template fitTpl;
    loadWithFit(texts, fit, fitTpl);
    texts->Update(0.0f);

    EXPECT_EQ(fit->getTextActorCount(), 1u);
    // 24 wide at x 0 and 12 wide at x 100: one box over both.
    const AABB measured = fit->measure();
    EXPECT_GT(measured.getWidth(), 100.0f);
    fit->setIsReady(false);
    EXPECT_FALSE(texts->getTextArea(0).m_textArea->getIsVisible());
    EXPECT_FALSE(texts->getTextArea(1).m_textArea->getIsVisible());
    fit->setIsReady(true);
    EXPECT_TRUE(texts->getTextArea(1).m_textArea->getIsVisible());
}

// The background is fitted again whenever a text is placed again, also when
// the measured box comes out as before; until then a changed margin waits.
TEST_F(MultiTextBoxTest, BackgroundIsFittedAgainWhenItsTextsArePlacedAgain)
{
    auto* texts = new MultiTextBoxComponent();
    texts->m_textBoxes.clear();
    texts->m_textBoxes.push_back(text("aaaa"));
    auto* fit = new TextAnimScaleComponent();
    TextAnimScaleComponent_Template fitTpl;
    loadWithFit(texts, fit, fitTpl);
    auto frame = [&]()
    {
        texts->Update(0.0f);
        fit->Update(0.0f);
    };
    frame();
    const AABB measured = fit->measure();
    const f32 width = fit->getCurrentSize().x;
    EXPECT_EQ(width, measured.getWidth());

    fit->m_marginLeft = 10.0f;
    frame();
    EXPECT_EQ(fit->getCurrentSize().x, width) << "nothing placed since the fit";

    // Another text of the same width is placed again in the same box, and
    // the fit takes the new margin.
    texts->getTextArea(0).m_textArea->setText(String8("bbbb"));
    frame();
    EXPECT_EQ(fit->measure(), measured);
    EXPECT_EQ(fit->getCurrentSize().x, width + 10.0f);
}

// The cooked list: the component group (nothing of its own), the count,
// then per text its fields in order; written by the component's writer and
// found as laid out here by hand, then read back into a new component.
TEST_F(MultiTextBoxTest, CookedTextListMatchesBytesLaidOutByHand)
{
    MultiTextBoxComponent written;
    written.m_textBoxes.clear();
    TextBox first = text("Hi", Vec3d(1.0f, 2.0f, 3.0f), 1);
    first.m_smartText.m_locId = LocalisationId(42);
    first.m_area = Vec2d(100.0f, 20.0f);
    first.m_scale = Vec2d(2.0f, 0.5f);
    first.m_scaleToFit = true;
    first.m_maxWidth = 80.0f;
    first.m_scrollSpeed = 4.0f;
    first.m_scrollPause = 0.25f;
    first.m_colorOverride = Color(0.5f, 0.5f, 0.5f, 0.5f);
    first.m_hAlignOverride = FONT_ALIGN_CENTER;
    first.m_vAlignOverride = FONT_ALIGN_BOTTOM;
    first.m_anchorOverride = AREA_ANCHOR_BOTTOM_LEFT;
    written.m_textBoxes.push_back(first);
    written.m_textBoxes.push_back(TextBox());

    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    written.Serialize(&writer, ESerialize_Data_Save);
    const std::string bytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));

    BigEndianBytes expected;
    expected.u32be(2);
    // Text 0: literal "Hi", id 42, literal preferred.
    expected.u32be(2);
    expected.data += "Hi";
    expected.u32be(42).u32be(1);
    expected.f32be(100.0f).f32be(20.0f).f32be(1.0f).f32be(2.0f).f32be(3.0f).f32be(2.0f).f32be(0.5f);
    expected.u32be(1).u32be(1).f32be(80.0f).f32be(4.0f).f32be(0.25f);
    expected.f32be(0.5f).f32be(0.5f).f32be(0.5f).f32be(0.5f);
    expected.u32be(static_cast<u32>(FONT_ALIGN_CENTER)).u32be(static_cast<u32>(FONT_ALIGN_BOTTOM)).u32be(7);
    // Text 1: the default text.
    expected.u32be(4);
    expected.data += "Text";
    expected.u32be(0xFFFFFFFFu).u32be(0);
    expected.f32be(-1.0f).f32be(-1.0f).f32be(0.0f).f32be(0.0f).f32be(0.0f).f32be(1.0f).f32be(1.0f);
    expected.u32be(0).u32be(0).f32be(-1.0f).f32be(0.0f).f32be(0.0f);
    expected.f32be(0.0f).f32be(0.0f).f32be(0.0f).f32be(0.0f);
    expected.u32be(0xFFFFFFFFu).u32be(0xFFFFFFFFu).u32be(0xFFFFFFFFu);
    ASSERT_GE(bytes.size(), expected.data.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.data.size()), expected.data);

    ArchiveMemory reading(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&reading, false);
    MultiTextBoxComponent read;
    read.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_FALSE(reader.hasFailed());
    ASSERT_EQ(read.getTextBoxCount(), 2u);
    const TextBox& back = read.getTextArea(0);
    EXPECT_STREQ(back.m_smartText.m_literalText.cStr(), "Hi");
    EXPECT_EQ(back.m_smartText.m_locId, LocalisationId(42));
    EXPECT_EQ(back.m_offset, Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(back.m_anchorOverride, AREA_ANCHOR_BOTTOM_LEFT);
    EXPECT_TRUE(back.m_scaleToFit);
    // Every text read has an area of its own.
    EXPECT_NE(read.getTextArea(0).m_textArea, nullptr);
    EXPECT_NE(read.getTextArea(1).m_textArea, read.getTextArea(0).m_textArea);

    // A list cut short fails the read cleanly.
    const std::string cut = bytes.substr(0, bytes.size() - 20);
    ArchiveMemory cutArchive(reinterpret_cast<const u8*>(cut.data()), static_cast<i32>(cut.size()));
    CSerializerObjectBinary cutReader(&cutArchive, false);
    MultiTextBoxComponent cutRead;
    cutRead.Serialize(&cutReader, ESerialize_Data_Load);
    EXPECT_TRUE(cutReader.hasFailed());
}
} // namespace
