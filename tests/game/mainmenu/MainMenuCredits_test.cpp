#include "MainMenuTestSupport.h"

#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/stats/GameStatsManager.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/Components/UI/UIItem.h"

using namespace ZOR;
using namespace ZOR::MainMenuTest;
using MM = LKF_GS_MainMenu_Mobile;

namespace
{
// The credits menu's world with the rolls and the skip tip (and, when asked,
// the final credits' sequence actor), the main menu at its main page.
class CreditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menu = std::make_unique<Menu>();
        world = std::make_unique<World>();
        scene = new Scene();
        for (const char* name :
             {MM::CreditsActorName, MM::FirstRollActorName, MM::LastRollActorName, MM::SkipTipActorName})
            add(name);
        world->addScene(scene);
        menu->menus.getUIMenu(StringID(MM::CreditsMenuId))->setWorld(world.get());
        menu->boot();
        ASSERT_EQ(menu->screen->getState(), MM::State_MainPage);
    }
    void TearDown() override
    {
        menu.reset();
        world.reset();
    }

    Actor* add(const char* name)
    {
        Actor* actor = new Actor();
        actor->setUserFriendly(name);
        scene->addActor(actor);
        actors.push_back(actor);
        return actor;
    }
    Actor* find(const char* name) const
    {
        for (Actor* actor : actors)
        {
            if (actor->getUserFriendly() == String8(name))
                return actor;
        }
        return nullptr;
    }
    // The tip's item, covering the screen box (100, 100)-(200, 150).
    UIItemBasic* giveTipItem()
    {
        Actor* tip = find(MM::SkipTipActorName);
        tip->setIs2D(true);
        tip->setAABB(AABB(Vec2d(100.0f, 100.0f), Vec2d(200.0f, 150.0f)));
        auto* item = new UIItemBasic();
        tip->addComponent(item);
        item->setActor(tip);
        item->setTemplate(&tipTemplate);
        item->onActorLoaded(Pickable::HotReloadType_None);
        return item;
    }
    bool running(const char* name) const
    {
        for (const Actor* actor : actors)
        {
            if (actor->getUserFriendly() == String8(name))
                return actor->isRunning();
        }
        return false;
    }
    // Which of the three rolls run.
    std::vector<bool> rolls() const
    {
        return {running(MM::CreditsActorName), running(MM::FirstRollActorName), running(MM::LastRollActorName)};
    }
    void rollEnds()
    {
        EventCreditsDone done;
        menu->screen->onEvent(&done);
    }
    void pad(u32 action) { menu->screen->Receive(0, 1.0f, StringID(action)); }
    // A touch of the main controller released at that screen point.
    void touch(f32 x, f32 y)
    {
        TouchData data;
        data.controllerId = menu->manager->getMainPlayerControllerId();
        data.state = TouchData::State_Ended;
        data.screenPos = Vec2d(x, y);
        TouchDataList touches;
        touches.push_back(data);
        menu->screen->Receive(touches);
    }
    MM& screen() { return *menu->screen; }

    std::unique_ptr<Menu> menu;
    std::unique_ptr<World> world;
    Scene* scene = nullptr;
    std::vector<Actor*> actors;
    UIItemBasic_Template tipTemplate;
};
} // namespace

// The tip comes only on request after 7 s of roll, hides itself after 2 s
// without input, and then comes again on the next request.
TEST_F(CreditsTest, SkipTipTiming)
{
    screen().startCredits();
    EXPECT_EQ(screen().getState(), MM::State_Credits);
    EXPECT_EQ(rolls(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(menu->menus.isCursorDisabled());

    screen().update(6.9f);
    pad(MM::SkipRequestAction);
    EXPECT_FALSE(screen().isSkipCreditsShown());
    EXPECT_FALSE(running(MM::SkipTipActorName));

    screen().update(0.2f);
    pad(MM::SkipRequestAction);
    EXPECT_TRUE(screen().isSkipCreditsShown());
    EXPECT_TRUE(running(MM::SkipTipActorName));
    EXPECT_FALSE(menu->menus.isCursorDisabled());

    screen().update(2.1f);
    EXPECT_FALSE(screen().isSkipCreditsShown());
    EXPECT_FALSE(running(MM::SkipTipActorName));
    EXPECT_EQ(screen().getTimer(), MM::SkipTipDelay);
    screen().update(0.01f);
    pad(MM::SkipRequestAction);
    EXPECT_TRUE(screen().isSkipCreditsShown());
}

// The options page's credits end with their roll or a skip through the
// shown tip; validating while the tip is hidden skips nothing.
TEST_F(CreditsTest, OptionsCreditsReturnToTheOptionsPage)
{
    struct Row
    {
        const char* name;
        bool showTip;
        u32 action; // 0: the roll ends instead
        u32 state;
    };
    const Row rows[] = {
        {"roll ends", false, 0, MM::State_ChoseOption},
        {"valid with the tip", true, MM::MenuValidAction, MM::State_ChoseOption},
        {"back with the tip", true, MM::MenuBackAction, MM::State_ChoseOption},
        {"valid without the tip", false, MM::MenuValidAction, MM::State_Credits},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        screen().startCredits();
        if (row.showTip)
        {
            screen().update(7.5f);
            pad(MM::SkipRequestAction);
            ASSERT_TRUE(screen().isSkipCreditsShown());
        }
        if (row.action == 0)
            rollEnds();
        else
            pad(row.action);
        EXPECT_EQ(screen().getState(), row.state);
        if (row.state == MM::State_ChoseOption)
        {
            EXPECT_FALSE(running(MM::SkipTipActorName));
        }
    }
}

// Final credits: first roll, the sequence (when its actor is there), last
// roll, then the main page with the statistics event.
TEST_F(CreditsTest, FinalCreditsRunToTheMainPage)
{
    for (bool withSequence : {false, true})
    {
        SCOPED_TRACE(withSequence ? "with the sequence actor" : "without the sequence actor");
        if (withSequence)
            add(MM::FinalSequenceActorName);
        menu->manager->setCreditsRequested(true);
        screen().startMainPage(false);
        EXPECT_FALSE(menu->manager->isCreditsRequested());
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsStart);
        EXPECT_EQ(rolls(), (std::vector<bool>{false, true, false}));

        screen().update(0.1f);
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsRoll);
        rollEnds();
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsPlaySequence);
        screen().update(0.1f);
        EXPECT_EQ(screen().getState(),
                  withSequence ? MM::State_FinalCreditsSequence : MM::State_FinalCreditsLastRollStart);
        if (withSequence)
            screen().update(0.1f);
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsLastRollStart);
        screen().update(0.1f);
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsLastRoll);
        EXPECT_EQ(rolls(), (std::vector<bool>{false, false, true}));
        rollEnds();
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsEnd);
        screen().update(0.1f);
        EXPECT_EQ(screen().getState(), MM::State_MainPage);
        EXPECT_TRUE(menu->world.stats->GlobalEventHasFloatValue(StringID(MM::FinalCreditsStatEvent), 0.0f));
    }
}

// A validation with the tip shown ends the final credits from any running
// state; without the tip it does nothing.
TEST_F(CreditsTest, FinalCreditsSkipThroughTheTip)
{
    menu->manager->setCreditsRequested(true);
    screen().startMainPage(false);
    screen().update(0.1f);
    ASSERT_EQ(screen().getState(), MM::State_FinalCreditsRoll);
    pad(MM::MenuValidAction);
    EXPECT_EQ(screen().getState(), MM::State_FinalCreditsRoll);
    screen().update(7.5f);
    pad(MM::SkipRequestAction);
    ASSERT_TRUE(screen().isSkipCreditsShown());
    pad(MM::MenuValidAction);
    EXPECT_EQ(screen().getState(), MM::State_MainPage);
    EXPECT_FALSE(running(MM::SkipTipActorName));
}

// Touches in the credits: after 7 s of roll one shows the tip, with the pad
// cursor on it; a touch beside the shown tip does nothing, one on it skips.
TEST_F(CreditsTest, TouchesShowTheTipAndATouchOnItSkips)
{
    UIItemBasic* item = giveTipItem();
    struct Row
    {
        const char* name;
        bool final;
        u32 skippedTo;
    };
    const Row rows[] = {
        {"options credits", false, MM::State_ChoseOption},
        {"final credits", true, MM::State_MainPage},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.final)
        {
            menu->manager->setCreditsRequested(true);
            screen().startMainPage(false);
            screen().update(0.1f);
        }
        else
            screen().startCredits();
        const u32 rolling = screen().getState();
        menu->menus.m_padCursorItem = nullptr;
        touch(150.0f, 120.0f);
        EXPECT_FALSE(screen().isSkipCreditsShown());

        screen().update(7.5f);
        touch(10.0f, 10.0f);
        ASSERT_TRUE(screen().isSkipCreditsShown());
        EXPECT_EQ(menu->menus.m_padCursorItem, item);
        EXPECT_FALSE(menu->menus.isCursorDisabled());
        touch(10.0f, 10.0f);
        EXPECT_EQ(screen().getState(), rolling);
        EXPECT_TRUE(screen().isSkipCreditsShown());

        touch(150.0f, 120.0f);
        EXPECT_EQ(screen().getState(), row.skippedTo);
        EXPECT_FALSE(running(MM::SkipTipActorName));
        menu->menus.m_padCursorItem = nullptr;
    }
}

// The final credits wait for the cinematic sequence they started; a
// validation with the tip shown ends them even then.
TEST_F(CreditsTest, FinalCreditsWaitForTheSequenceTheyPlay)
{
    // The sequence player hears its commands once the event class is known.
    ObjectFactory events{"creditsEvents"};
    registerEngineEventClasses(events);
    events.RegisterObject<EventSequenceControl>(EventSequenceControl::GetClassCRCStatic());
    ObjectFactory* previous = getEventFactory();
    setEventFactory(&events);
    // A long sequence (a label far away keeps it playing); it outlives the
    // menu world's actors.
    static SequencePlayerComponent_Template* longSequence = []
    {
        auto* longOne = new SequencePlayerComponent_Template();
        auto* hold = new Label_evtTemplate();
        hold->m_startFrame = 100000;
        longOne->m_events.push_back(hold);
        return longOne;
    }();
    auto* sequence = new SequencePlayerComponent();
    Actor* sequenceActor = add(MM::FinalSequenceActorName);
    sequenceActor->addComponent(sequence);
    sequence->setActor(sequenceActor);
    sequence->setTemplate(longSequence);
    sequence->onActorLoaded(Pickable::HotReloadType_None);
    for (bool skip : {false, true})
    {
        SCOPED_TRACE(skip ? "skipped during the sequence" : "the sequence ends");
        sequence->setState(SequencePlayerComponent::State_Stopped);
        menu->manager->setCreditsRequested(true);
        screen().startMainPage(false);
        screen().update(0.1f);
        rollEnds();
        screen().update(0.1f);
        ASSERT_EQ(screen().getState(), MM::State_FinalCreditsSequence);
        EXPECT_TRUE(sequence->isStartRequested());
        // Updated before the player has run the start, the screen waits.
        screen().update(0.1f);
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsSequence);
        sequence->Update(0.1f); // the menu world's update
        EXPECT_EQ(sequence->getState(), u32(SequencePlayerComponent::State_Playing));
        screen().update(7.5f);
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsSequence);
        if (skip)
        {
            pad(MM::SkipRequestAction);
            pad(MM::MenuValidAction);
            EXPECT_EQ(screen().getState(), MM::State_MainPage);
            continue;
        }
        sequence->setState(SequencePlayerComponent::State_Stopped);
        screen().update(0.1f);
        EXPECT_EQ(screen().getState(), MM::State_FinalCreditsLastRollStart);
    }
    setEventFactory(previous);
}

namespace
{
// A group of the title screen: notes the sequence commands it is given.
class GroupActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventSequenceControl::GetClassCRCStatic()))
            commands.push_back(static_cast<const EventSequenceControl*>(event)->getCommand());
        Actor::onEvent(event);
    }
    std::vector<u32> commands;
};
} // namespace

// The final credits play the title screen's credits and title groups when
// they start, and its exit group when they end.
TEST_F(CreditsTest, FinalCreditsPlayTheTitleScreenGroups)
{
    // The title screen's world (the test's: the screen lets go of it).
    World titleWorld;
    auto* titleScene = new Scene();
    titleWorld.addScene(titleScene);
    ASSERT_EQ(screen().getWorld(), nullptr);
    screen().setWorld(&titleWorld);
    GroupActor* groups[3] = {};
    const char* names[3] = {MM::CreditsGroupName, MM::PressStartGroupName, MM::CreditsExitGroupName};
    for (u32 i = 0; i < 3; ++i)
    {
        groups[i] = new GroupActor();
        groups[i]->setUserFriendly(names[i]);
        groups[i]->setIsRunning(false);
        titleScene->addActor(groups[i]);
    }
    const auto played = [&](u32 i)
    { return groups[i]->isRunning() && groups[i]->commands == std::vector<u32>{EventSequenceControl::Command_Play}; };

    menu->manager->setCreditsRequested(true);
    screen().startMainPage(false);
    screen().update(0.1f);
    ASSERT_EQ(screen().getState(), MM::State_FinalCreditsRoll);
    EXPECT_TRUE(played(0));
    EXPECT_TRUE(played(1));
    EXPECT_TRUE(groups[2]->commands.empty());

    screen().update(7.5f);
    pad(MM::SkipRequestAction);
    pad(MM::MenuValidAction);
    EXPECT_EQ(screen().getState(), MM::State_MainPage);
    EXPECT_TRUE(played(2));
    screen().setWorld(nullptr);
}
