// The credits roll with the fixed-metrics fixture font: line creation and
// spacing, continued lines, culling at the top of the band, the single
// EventCreditsDone at the end and the trigger that clears and stops them.

#include "../../support/CreditsRoll.h"
#include "FixedFont.h"

#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/display/FontTemplate.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/CreditsComponent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
struct DoneCounter : IEventListener
{
    void onEvent(Event*) override { ++m_count; }
    u32 m_count = 0;
};

class UICreditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_font = ZOR::TestFonts::loadFixedFont();
        ASSERT_NE(m_font, nullptr);
        // Three styles of sizes 10, 20 and 30.
        m_tpl.m_styles.clear();
        for (f32 size : {10.0f, 20.0f, 30.0f})
        {
            FontTextArea::Style style;
            style.m_font = m_font.get();
            style.m_size = size;
            m_tpl.m_styles.push_back(style);
        }
        m_previousEvents = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &m_events;
        m_events.registerEvent(EventCreditsDone::GetClassCRCStatic(), &m_done);
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(0.0f, 100.0f, 0.0f));
    }
    void TearDown() override
    {
        m_credits.reset();
        m_actor.reset();
        Singletons::m_this->m_eventManager = m_previousEvents;
        m_font.reset();
        m_idServer.reset();
        String8::deleteThreadsData();
    }

    CreditsComponent& load(std::initializer_list<std::pair<const char*, u32>> entries)
    {
        test::setCreditsEntries(m_tpl, entries);
        m_credits = std::make_unique<CreditsComponent>();
        m_credits->m_visibleHeight = 50.0f;
        m_credits->m_scrollSpeed = 10.0f;
        test::loadCredits(*m_credits, m_tpl, *m_actor);
        return *m_credits;
    }

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<FontTemplate> m_font;
    CreditsComponent_Template m_tpl;
    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
    DoneCounter m_done;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<CreditsComponent> m_credits;
};

TEST_F(UICreditsTest, StyleCodesPickStylesModuloAndContinueFromOneHundred)
{
    CreditsComponent& credits = load({});
    EXPECT_EQ(credits.getStyle(203), &m_tpl.m_styles[0]);
    EXPECT_EQ(credits.getStyle(3), &m_tpl.m_styles[0]);
    EXPECT_EQ(credits.getStyle(101), &m_tpl.m_styles[1]);
    m_tpl.m_styles.clear();
    EXPECT_EQ(credits.getStyle(0), nullptr);
}

TEST_F(UICreditsTest, LinesAppearOneAtATimeAndRollOutOfTheBand)
{
    // The first entry continues nothing (no line yet): it starts a line.
    CreditsComponent& credits = load({{"A", 100}, {"B", 1}, {"C", 101}});
    credits.m_scrollSpeed = -10.0f;
    credits.Update(0.0f);
    ASSERT_EQ(credits.getLines().size(), 1u);
    EXPECT_FLOAT_EQ(credits.m_scrollSpeed, 10.0f);
    EXPECT_FLOAT_EQ(credits.getLines()[0].m_areas[0]->getPosition().y, 95.0f); // top at the actor
    // Risen by its font size (10): room for the next.
    credits.Update(0.5f);
    EXPECT_EQ(credits.getLines().size(), 1u);
    credits.Update(0.5f);
    ASSERT_EQ(credits.getLines().size(), 2u);
    EXPECT_EQ(credits.getEntries()[2].m_shownCount, 0u);
    // Once "B" (size 20) has risen by its size, "C" continues it.
    credits.Update(1.0f);
    credits.Update(1.0f);
    ASSERT_EQ(credits.getLines().size(), 2u);
    EXPECT_EQ(credits.getLines()[1].m_areas[0]->getText(), String8("B C"));
    for (const CreditsDatum& entry : credits.getEntries())
        EXPECT_EQ(entry.m_shownCount, 1u);
    // Roll until the lines leave; the end is broadcast once.
    for (u32 i = 0; i < 200; ++i)
        credits.Update(0.1f);
    EXPECT_TRUE(credits.getLines().empty());
    EXPECT_TRUE(credits.isStopped());
    EXPECT_EQ(m_done.m_count, 1u);
}

TEST_F(UICreditsTest, LinesAreTheActorsAtScaledSizeSpacedAndBoxed)
{
    m_actor->setPos(Vec3d(7.0f, 100.0f, 3.0f));
    m_actor->setAABB(AABB(Vec2d(7.0f, 100.0f)));
    m_tpl.m_styles[0].m_hAlignment = 1;
    CreditsComponent& credits = load({{"A", 0}, {"B", 1}});
    credits.m_fontScale = 2.0f;
    credits.m_lineSpacing = 5.0f;
    credits.Update(0.0f);
    ASSERT_EQ(credits.getLines().size(), 1u);
    const FontTextArea* first = credits.getLines()[0].m_areas[0];
    EXPECT_EQ(first->getOwner(), m_actor.get());
    EXPECT_FLOAT_EQ(first->getSize(), 20.0f); // 10 x 2
    EXPECT_EQ(first->getHAlignment(), 1);
    EXPECT_EQ(first->getVAlignment(), 2);
    EXPECT_FLOAT_EQ(first->getMaxWidth(), 5.0f);
    EXPECT_FLOAT_EQ(first->getPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(first->getPosition().y, 90.0f);
    EXPECT_FLOAT_EQ(first->getPosition().z, 3.0f);
    // The band above the actor, as wide as a line.
    EXPECT_FLOAT_EQ(m_actor->getAABB().getMin().x, 4.5f);
    EXPECT_FLOAT_EQ(m_actor->getAABB().getMin().y, 100.0f);
    EXPECT_FLOAT_EQ(m_actor->getAABB().getMax().x, 9.5f);
    EXPECT_FLOAT_EQ(m_actor->getAABB().getMax().y, 150.0f);
    // The next line needs a rise of 20 + 5: at 115 "B" (40) starts at
    // 115 - 15 - 20 = 80.
    credits.Update(2.0f);
    EXPECT_EQ(credits.getLines().size(), 1u);
    credits.Update(0.5f);
    ASSERT_EQ(credits.getLines().size(), 2u);
    EXPECT_FLOAT_EQ(credits.getLines()[1].m_areas[0]->getPosition().y, 80.0f);
}

TEST_F(UICreditsTest, EndsAtOnceWithoutEntriesAndNeverWithoutStylesOrSpeed)
{
    load({}).Update(0.1f);
    EXPECT_EQ(m_done.m_count, 1u);
    m_done.m_count = 0;

    CreditsComponent& still = load({{"A", 0}});
    still.m_scrollSpeed = 0.0f;
    for (u32 i = 0; i < 10; ++i)
        still.Update(1.0f);
    EXPECT_TRUE(still.getLines().empty());
    EXPECT_EQ(m_done.m_count, 0u);

    m_tpl.m_styles.clear();
    CreditsComponent& unstyled = load({{"A", 0}});
    for (u32 i = 0; i < 10; ++i)
        unstyled.Update(1.0f);
    EXPECT_FALSE(unstyled.isStopped());
    EXPECT_EQ(m_done.m_count, 0u);
}

TEST_F(UICreditsTest, DeactivatingTriggerClearsAndStopsActivatingOneRestarts)
{
    CreditsComponent& credits = load({{"A", 0}, {"B", 0}});
    credits.Update(0.0f);
    ASSERT_FALSE(credits.getLines().empty());
    EventTrigger off;
    off.setActivated(false);
    credits.onEvent(&off);
    EXPECT_TRUE(credits.getLines().empty());
    EXPECT_TRUE(credits.isStopped());
    credits.Update(1.0f);
    EXPECT_TRUE(credits.getLines().empty());
    EventTrigger on;
    on.setActivated(true);
    credits.onEvent(&on);
    credits.Update(0.0f);
    EXPECT_EQ(credits.getLines().size(), 1u);
    EXPECT_EQ(credits.getEntries()[1].m_shownCount, 0u);
}
} // namespace
