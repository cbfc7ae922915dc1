// The save notification: which saves show it, the minimum display time, the
// fades it sends (taken by the icon's graphic component) and the boot warning
// that holds it up.

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/actors/Actor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/SaveNotificationComponent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
class ScriptedSavegame : public Adapter_Savegame
{
public:
    void save(bool saving, u32 reason = 0)
    {
        m_isSaving = saving ? 1 : 0;
        m_saveReason = reason;
    }
};

// Records the EventShow alphas and times the actor receives.
class ShowRecorder : public ActorComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
            m_shows.push_back(*static_cast<EventShow*>(event));
    }
    std::vector<EventShow> m_shows;
};

class UISaveNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_previous = Singletons::m_this->m_savegameAdapter;
        Singletons::m_this->m_savegameAdapter = &m_savegame;
        m_actor = std::make_unique<Actor>();
        m_notification = new SaveNotificationComponent();
        m_recorder = new ShowRecorder();
        for (ActorComponent* component :
             {static_cast<ActorComponent*>(m_notification), static_cast<ActorComponent*>(m_recorder)})
        {
            m_actor->addComponent(component);
            component->setActor(m_actor.get());
        }
        m_actor->registerEvent(EventShow::GetClassCRCStatic(), m_recorder);
        m_notification->setTemplate(&m_tpl);
        m_notification->onBecomeActive();
        m_recorder->m_shows.clear();
    }
    void TearDown() override
    {
        m_actor.reset();
        Singletons::m_this->m_savegameAdapter = m_previous;
        setEventFactory(m_previousEvents);
        m_idServer.reset();
        String8::deleteThreadsData();
    }
    void run(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
            m_notification->Update(0.1f);
    }

    std::unique_ptr<IdServer> m_idServer;
    ObjectFactory m_events{"saveNotificationTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    ScriptedSavegame m_savegame;
    Adapter_Savegame* m_previous = nullptr;
    SaveNotificationComponent_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    SaveNotificationComponent* m_notification = nullptr;
    ShowRecorder* m_recorder = nullptr;
};

TEST_F(UISaveNotificationTest, OnlyListedReasonsShowIt)
{
    const struct
    {
        std::vector<u32> reasons;
        bool shows;
    } cases[] = {{{1, 2}, false}, {{3}, true}, {{}, true}};
    for (const auto& c : cases)
    {
        m_notification->hide();
        m_recorder->m_shows.clear();
        m_notification->m_saveReasons.clear();
        for (u32 reason : c.reasons)
            m_notification->m_saveReasons.push_back(reason);
        m_savegame.save(true, 3);
        m_notification->Update(0.1f);
        EXPECT_EQ(m_notification->isShown(), c.shows) << c.reasons.size();
        ASSERT_EQ(m_recorder->m_shows.size(), c.shows ? 1u : 0u);
        if (c.shows)
        {
            EXPECT_FLOAT_EQ(m_recorder->m_shows[0].getAlpha(), 1.0f);
            EXPECT_FLOAT_EQ(m_recorder->m_shows[0].getFadeDuration(), 1.5f);
        }
    }
}

TEST_F(UISaveNotificationTest, StaysForTheMinimumTimeOrTheWholeSave)
{
    // A short save: up until the display time exceeds 2 s.
    m_savegame.save(true);
    m_notification->Update(0.1f);
    run(0.5f);
    m_savegame.save(false);
    run(1.3f);
    EXPECT_TRUE(m_notification->isShown());
    run(0.2f);
    EXPECT_FALSE(m_notification->isShown());
    ASSERT_EQ(m_recorder->m_shows.size(), 2u);
    EXPECT_FLOAT_EQ(m_recorder->m_shows[1].getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(m_recorder->m_shows[1].getFadeDuration(), 1.5f);

    // A long save: up for all of it, down at the first update after.
    m_savegame.save(true);
    run(5.0f);
    EXPECT_TRUE(m_notification->isShown());
    m_savegame.save(false);
    m_notification->Update(0.1f);
    EXPECT_FALSE(m_notification->isShown());
}

TEST_F(UISaveNotificationTest, ShowWhileShownRestartsTheTimeWithoutAnotherFade)
{
    m_notification->show();
    run(1.0f);
    m_notification->show();
    EXPECT_FLOAT_EQ(m_notification->getDisplayTimer(), 0.0f);
    EXPECT_EQ(m_recorder->m_shows.size(), 1u);
    // Not displayed: kept shown past the minimum time.
    m_actor->setIsRunning(false);
    run(3.0f);
    EXPECT_TRUE(m_notification->isShown());
    m_actor->setIsRunning(true);
    m_notification->Update(0.1f);
    EXPECT_FALSE(m_notification->isShown());
}

TEST_F(UISaveNotificationTest, TheIconStartsTransparentAndFadesInAndOut)
{
    auto* icon = new GraphicComponent();
    m_actor->addComponent(icon);
    icon->setActor(m_actor.get());
    m_actor->registerEvent(EventShow::GetClassCRCStatic(), icon);
    m_notification->onBecomeActive();
    EXPECT_FLOAT_EQ(icon->getAlpha(), 0.0f);
    m_savegame.save(true);
    m_notification->Update(0.1f);
    // Halfway through the 1.5 s fade in.
    icon->Update(0.75f);
    EXPECT_FLOAT_EQ(icon->getAlpha(), 0.5f);
    icon->Update(0.75f);
    EXPECT_FLOAT_EQ(icon->getAlpha(), 1.0f);
    m_notification->hide();
    icon->Update(1.5f);
    EXPECT_FLOAT_EQ(icon->getAlpha(), 0.0f);
}
} // namespace
