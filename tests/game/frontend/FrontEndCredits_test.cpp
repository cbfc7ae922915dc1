// The game's two-column credits roll: where it places its cells and lines;
// the cooked fields of the roll and of the pulsing badge.

#include "../../engine/components/ComponentTestSupport.h"
#include "../../support/CreditsRoll.h"
#include "../../support/EngineObjects.h"

#include "LKF/Misc/LKF_CreditsComponent.h"
#include "LKF/Mobile/LKF_GamePadSwitcher.h"
#include "LKF/Mobile/LKF_ScaleAnimationComponent.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/display/FontTextArea.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

using namespace ZOR;

namespace
{
class CreditsRollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_engine = std::make_unique<EngineObjects>(false);
        // Styles by index: sizes 10, 20, 30, 10 and 20.
        m_tpl.m_styles.clear();
        for (f32 size : {10.0f, 20.0f, 30.0f, 10.0f, 20.0f})
        {
            FontTextArea::Style style;
            style.m_size = size;
            m_tpl.m_styles.push_back(style);
        }
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(0.0f, 100.0f, 0.0f));
    }
    void TearDown() override
    {
        m_credits.reset();
        m_actor.reset();
        m_engine.reset();
        String8::deleteThreadsData();
    }

    LKF_CreditsComponent& load(std::initializer_list<std::pair<const char*, u32>> entries)
    {
        test::setCreditsEntries(m_tpl, entries);
        m_credits = std::make_unique<LKF_CreditsComponent>();
        m_credits->m_lineMaxWidth = 100.0f;
        m_credits->m_visibleHeight = 200.0f;
        m_credits->m_scrollSpeed = 10.0f;
        m_credits->m_lineSpacing = 2.0f;
        test::loadCredits(*m_credits, m_tpl, *m_actor);
        return *m_credits;
    }

    static const FontTextArea& area(const LKF_CreditsComponent& credits, u32 line)
    {
        return *credits.getLines()[line].m_areas[0];
    }

    std::unique_ptr<EngineObjects> m_engine;
    LKF_CreditsComponent_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<LKF_CreditsComponent> m_credits;
};
} // namespace

// A left cell (3) and a right cell (4) share one row with their tops at the
// row's top; only the right cell moves the cursor down, by its height and the
// line spacing. The next full-width line starts below it, centred.
TEST_F(CreditsRollTest, ALeftAndARightCellShareARow)
{
    LKF_CreditsComponent& credits = load({{"Role", 3}, {"Name", 4}, {"Title", 0}});
    credits.m_columnGap = 4.0f;
    credits.m_columnSplitOffset = 2.0f;
    credits.m_rightColumnMargin = 6.0f;
    credits.m_scrollSpeed = -10.0f;
    credits.updateLayout(0.0f);
    EXPECT_FLOAT_EQ(credits.m_scrollSpeed, 10.0f);
    // The row closed the cursor below the actor: nothing more this frame.
    ASSERT_EQ(credits.getLines().size(), 2u);

    // Style 3 is the fourth style (size 10), style 4 the fifth (size 20).
    const f32 leftWidth = 2.0f + (100.0f - 4.0f) / 2.0f;   // 50
    const f32 leftCentre = 2.0f + 0.0f - leftWidth / 2.0f; // -23
    const f32 rightWidth = 100.0f - leftWidth - 4.0f - 0.1f - 3.0f;
    const FontTextArea& left = area(credits, 0);
    const FontTextArea& right = area(credits, 1);
    EXPECT_FLOAT_EQ(left.getPosition().x, leftCentre);
    EXPECT_FLOAT_EQ(left.getPosition().y + left.getSize() / 2.0f, 100.0f) << "top at the row's top";
    EXPECT_FLOAT_EQ(left.getArea().x, leftWidth);
    EXPECT_EQ(left.getHAlignment(), FONT_ALIGN_RIGHT);
    EXPECT_FLOAT_EQ(right.getPosition().x, leftCentre + leftWidth / 2.0f + rightWidth / 2.0f + 2.0f + 3.0f);
    EXPECT_FLOAT_EQ(right.getPosition().y + right.getSize() / 2.0f, 100.0f);
    EXPECT_FLOAT_EQ(right.getArea().x, rightWidth);
    EXPECT_EQ(right.getHAlignment(), FONT_ALIGN_LEFT);

    // Risen by 25: the cells keep their columns, and the full-width line
    // starts below the right cell (height 20) and the spacing, centred.
    credits.updateLayout(2.5f);
    ASSERT_EQ(credits.getLines().size(), 3u);
    EXPECT_FLOAT_EQ(area(credits, 0).getPosition().x, leftCentre);
    EXPECT_FLOAT_EQ(area(credits, 0).getPosition().y, 95.0f + 25.0f);
    const FontTextArea& title = area(credits, 2);
    EXPECT_FLOAT_EQ(title.getPosition().y + title.getSize() / 2.0f, 100.0f + 25.0f - 20.0f - 2.0f);
    EXPECT_FLOAT_EQ(title.getPosition().x, 0.0f);
}

// A continuation (above 99) after existing lines is appended to the last
// line's text with a space; the first entry of a roll with a number above 99
// makes a line (104 a right cell, others full width).
TEST_F(CreditsRollTest, ContinuationsAppendOrStartALine)
{
    {
        LKF_CreditsComponent& credits = load({{"Lead", 0}, {"and more", 103}});
        credits.updateLayout(0.0f);
        credits.updateLayout(2.0f);
        ASSERT_EQ(credits.getLines().size(), 1u);
        EXPECT_STREQ(area(credits, 0).getText().cStr(), "Lead and more");
    }
    {
        LKF_CreditsComponent& credits = load({{"Right", 104}});
        credits.updateLayout(0.0f);
        ASSERT_EQ(credits.getLines().size(), 1u);
        EXPECT_EQ(area(credits, 0).getHAlignment(), FONT_ALIGN_LEFT);
        EXPECT_GT(area(credits, 0).getPosition().x, 0.0f);
    }
    {
        LKF_CreditsComponent& credits = load({{"Wide", 101}});
        credits.updateLayout(0.0f);
        ASSERT_EQ(credits.getLines().size(), 1u);
        EXPECT_FLOAT_EQ(area(credits, 0).getPosition().x, 0.0f);
    }
}

// A scroll speed of 0 creates and removes nothing; lines above the band go;
// an entry without a style stops the layout for the frame.
TEST_F(CreditsRollTest, StillRollAndCullingAndMissingStyle)
{
    LKF_CreditsComponent& credits = load({{"A", 0}, {"B", 0}});
    credits.m_scrollSpeed = 0.0f;
    credits.updateLayout(1.0f);
    EXPECT_TRUE(credits.getLines().empty());

    credits.m_scrollSpeed = 10.0f;
    credits.updateLayout(0.0f);
    ASSERT_EQ(credits.getLines().size(), 1u);
    // Risen far above the band: removed; the next entry comes.
    credits.updateLayout(25.0f);
    ASSERT_EQ(credits.getLines().size(), 1u);
    EXPECT_STREQ(area(credits, 0).getText().cStr(), "B");

    m_tpl.m_styles.clear();
    LKF_CreditsComponent& bare = load({{"A", 0}});
    bare.updateLayout(0.0f);
    EXPECT_TRUE(bare.getLines().empty());
    EXPECT_EQ(bare.getEntries()[0].m_shownCount, 0u);
}

// The roll's three column fields follow the engine roll's fields; the
// pulsing badge's scales and half period read back as written, and a cut
// record fails.
TEST(FrontEndCookedFields, CreditsColumnsAndPulseReadBack)
{
    String8::createThreadsData();
    auto engine = std::make_unique<EngineObjects>(false);
    {
        LKF_CreditsComponent credits;
        credits.m_columnGap = 0.5f;
        credits.m_columnSplitOffset = 1.5f;
        credits.m_rightColumnMargin = 2.5f;
        credits.m_columnPadding = 9.0f;
        CreditsComponent base;
        const std::string bytes = componentstest::writeFields(credits, ESerialize_Data_Load);
        EXPECT_EQ(bytes.size(), componentstest::writeFields(base, ESerialize_Data_Load).size() + 3 * sizeof(f32));
        LKF_CreditsComponent read;
        ASSERT_TRUE(componentstest::readFields(read, bytes, ESerialize_Data_Load));
        EXPECT_FLOAT_EQ(read.m_columnGap, 0.5f);
        EXPECT_FLOAT_EQ(read.m_columnSplitOffset, 1.5f);
        EXPECT_FLOAT_EQ(read.m_rightColumnMargin, 2.5f);
        EXPECT_FLOAT_EQ(read.m_columnPadding, 0.1f) << "not cooked";
        LKF_CreditsComponent cut;
        EXPECT_FALSE(componentstest::readFields(cut, bytes.substr(0, bytes.size() - 2), ESerialize_Data_Load));
    }
    {
        LKF_ScaleAnimationComponent pulse;
        pulse.m_halfPeriod = 0.75f;
        const std::string bytes = componentstest::writeFields(pulse, ESerialize_Data_Load);
        LKF_GamePadSwitcher base; // no field of its own
        EXPECT_EQ(bytes.size(), componentstest::writeFields(base, ESerialize_Data_Load).size() + 5 * sizeof(f32));
        LKF_ScaleAnimationComponent read;
        ASSERT_TRUE(componentstest::readFields(read, bytes, ESerialize_Data_Load));
        EXPECT_FLOAT_EQ(read.m_halfPeriod, 0.75f);
        EXPECT_FLOAT_EQ(read.getMinScale().x, 0.15f);
        EXPECT_FLOAT_EQ(read.getMaxScale().y, 0.2f);
        LKF_ScaleAnimationComponent cut;
        EXPECT_FALSE(componentstest::readFields(cut, bytes.substr(0, bytes.size() - 1), ESerialize_Data_Load));
    }
    engine.reset();
    String8::deleteThreadsData();
}
