// Touch gestures through the touch-interaction manager: taps and their
// responses, holds counted over interactions without movement, swipes,
// releases on and off the shape, the hold trigger's timing, input and
// release, and the manager's delivery order, held touches and pause.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/events/TriggerEvents.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/Components/Drc/TouchHoldTriggerComponent.h"
#include "gameplay/Components/Drc/TouchScreenInputComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Logs the gestures and level-logic events it receives, by name.
class Touchable : public TestActor
{
public:
    // Logged on arrival, before the components handle it (and send what
    // it causes).
    void onEvent(Event* event) override
    {
        std::string line;
        if (event->IsClassCRC(EventDRCTapped::GetClassCRCStatic()))
            line = "tap";
        else if (event->IsClassCRC(EventDRCHold::GetClassCRCStatic()))
            line = "hold";
        else if (event->IsClassCRC(EventDRCReleased::GetClassCRCStatic()))
            line = static_cast<EventDRCReleased*>(event)->getWasSwiped() ? "released-swiping" : "released";
        else if (const auto* swipe = event->DynamicCast<EventDRCSwiped>(EventDRCSwiped::GetClassCRCStatic()))
            line = "swipe " + std::to_string(static_cast<int>(swipe->getSwipeLength())) +
                   (swipe->getStartedInside() ? " on" : " off");
        else if (event->IsClassCRC(EventDRCSwipeEnd::GetClassCRCStatic()))
            line = "end";
        else if (event->IsClassCRC(EventTutoSuccess::GetClassCRCStatic()))
            line = "tuto";
        else if (const auto* input = event->DynamicCast<EventSetUintInput>(EventSetUintInput::GetClassCRCStatic()))
            line = "input " + std::to_string(input->getValue());
        else if (const auto* generic = event->DynamicCast<EventGeneric>(EventGeneric::GetClassCRCStatic()))
            line = generic->getId() == StringID("held") ? "HOLD" : "RELEASE";
        if (!line.empty())
            m_log.push_back(line);
        TestActor::onEvent(event);
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(m_log);
        return out;
    }
    std::vector<std::string> m_log;
};

template <typename E>
void registerEventClass(ObjectFactory& factory)
{
    factory.RegisterObject<E>(E::GetClassCRCStatic());
}

class TouchInputTest : public ComponentWorld
{
protected:
    TouchInputTest()
    {
        m_componentTemplates.RegisterObject<TouchScreenInputComponent_Template>(
            TouchScreenInputComponent_Template::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TouchHoldTriggerComponent_Template>(
            TouchHoldTriggerComponent_Template::GetClassCRCStatic());
        registerEventClass<EventDRCInteract>(m_events);
        registerEventClass<EventDRCTapped>(m_events);
        registerEventClass<EventDRCHold>(m_events);
        registerEventClass<EventDRCSwiped>(m_events);
        registerEventClass<EventDRCSwipeEnd>(m_events);
        registerEventClass<EventDRCReleased>(m_events);
        registerEventClass<EventDisableDRCInteraction>(m_events);
        registerEventClass<EventQueryDRCInteractPosition>(m_events);
        registerEventClass<EventTutoSuccess>(m_events);
        DRCInteractManager::ms_instance = &m_manager;
    }
    ~TouchInputTest() override { DRCInteractManager::ms_instance = nullptr; }

    struct Options
    {
        u32 priority = 10;
        bool withHold = true;
        bool strong = false;
        bool noResponse = false;
        f32 holdDuration = 0.0f;
        StringID holdInput = StringID(0xA551EFE5u);
        Vec3d pos = Vec3d(0.0f, 0.0f, 0.0f);
    };

    // A touchable actor with a unit box (extent 1) at its position,
    // registered with the manager.
    Touchable* touchable(const Options& o)
    {
        auto* input = new TouchScreenInputComponent_Template();
        auto* box = new PhysShapeBox();
        box->setExtent(Vec2d(1.0f, 1.0f));
        input->m_factoryShape = box;
        input->m_interactPriority = o.priority;
        std::vector<ActorComponent_Template*> templates = {input};
        m_input = new TouchScreenInputComponent();
        std::vector<ActorComponent*> instance = {m_input};
        m_hold = nullptr;
        if (o.withHold)
        {
            auto* hold = new TouchHoldTriggerComponent_Template();
            hold->m_strongResponse = o.strong;
            hold->m_noResponse = o.noResponse;
            hold->m_holdInput = o.holdInput;
            templates.push_back(hold);
            m_hold = new TouchHoldTriggerComponent();
            m_hold->m_holdDuration = o.holdDuration;
            auto* held = new EventGeneric();
            held->setId(StringID("held"));
            m_hold->m_onHoldEvent.setEvent(held);
            m_hold->m_onHoldEvent.m_once = false;
            auto* released = new EventGeneric();
            released->setId(StringID("released"));
            m_hold->m_onReleaseEvent.setEvent(released);
            m_hold->m_onReleaseEvent.m_once = false;
            instance.push_back(m_hold);
        }
        const std::string path = freshTemplatePath("touchable");
        cookTemplate(path.c_str(), templates);
        auto* actor = new Touchable();
        m_actors.push_back(actor);
        actor->setTemplatePath(Path(path.c_str()));
        actor->setPos(o.pos);
        for (ActorComponent* c : instance)
            actor->addComponent(c);
        actor->setScene(&m_scene);
        actor->onLoaded(Pickable::HotReloadType_None);
        m_input->Update(0.0f);
        m_input->onBecomeActive();
        return actor;
    }

    static TouchData touch(u32 state, Vec2d pos, Vec2d prev)
    {
        TouchData t;
        t.touchId = 1;
        t.state = state;
        t.screenPos = pos;
        t.screenPrevPos = prev;
        return t;
    }
    // One frame with one touch record.
    void frame(u32 state, Vec2d pos, Vec2d prev)
    {
        TouchDataList batch;
        batch.push_back(touch(state, pos, prev));
        m_manager.Receive(batch);
        m_manager.update();
    }
    void press(Vec2d at = Vec2d(0.5f, 0.5f)) { frame(TouchData::State_Began, at, at); }

    DRCInteractManager m_manager;
    TouchScreenInputComponent* m_input = nullptr;
    TouchHoldTriggerComponent* m_hold = nullptr;
};

TEST_F(TouchInputTest, APressOnTheShapeAnswersTheTapResponse)
{
    struct Case
    {
        const char* name;
        bool withHold, strong, noResponse;
        u32 response;
    };
    const Case cases[] = {
        {"hold trigger", true, false, false, 7},
        {"strong response", true, true, false, 13},
        {"no response", true, false, true, 0},
        {"nobody writes it", false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Options o;
        o.withHold = c.withHold;
        o.strong = c.strong;
        o.noResponse = c.noResponse;
        Touchable* actor = touchable(o);
        EXPECT_EQ(m_manager.sendInteraction(touch(TouchData::State_Began, Vec2d(0.5f, 0.5f), Vec2d(0.5f, 0.5f)),
                                            TouchData::State_Began),
                  c.response);
        EXPECT_EQ(actor->m_log.front(), "tap");
        m_input->onBecomeInactive();
    }
}

TEST_F(TouchInputTest, HeldStillEveryFifteenthInteractionIsAHoldAndAMoveRestarts)
{
    Options o;
    o.withHold = false;
    Touchable* actor = touchable(o);
    press();
    EXPECT_EQ(actor->take(), std::vector<std::string>{"tap"});
    // Frames without a record: the manager sends held interactions.
    std::vector<int> holds;
    for (int i = 1; i <= 29; ++i)
    {
        m_manager.update();
        if (!actor->take().empty())
            holds.push_back(i);
    }
    EXPECT_EQ(holds, (std::vector<int>{14, 29}));
    for (int i = 0; i < 10; ++i)
        m_manager.update();
    frame(TouchData::State_Moved, Vec2d(0.5f, 0.5f), Vec2d(0.2f, 0.5f));
    EXPECT_EQ(actor->take(), std::vector<std::string>{"swipe 0 on"});
    for (int i = 0; i < 14; ++i)
        m_manager.update();
    EXPECT_EQ(actor->take(), std::vector<std::string>{}) << "the count restarted at the move";
    m_manager.update();
    EXPECT_EQ(actor->take(), std::vector<std::string>{"hold"});
}

TEST_F(TouchInputTest, ReleasesOnAndOffTheShape)
{
    Options o;
    o.withHold = false;
    Touchable* actor = touchable(o);
    press();
    actor->take();
    frame(TouchData::State_Ended, Vec2d(0.5f, 0.5f), Vec2d(0.5f, 0.5f));
    EXPECT_EQ(actor->take(), (std::vector<std::string>{"released", "end"}));
    press();
    actor->take();
    frame(TouchData::State_Moved, Vec2d(5.0f, 5.0f), Vec2d(0.5f, 0.5f));
    EXPECT_EQ(actor->take(), std::vector<std::string>{"swipe 6 off"});
    frame(TouchData::State_Ended, Vec2d(5.0f, 5.0f), Vec2d(5.0f, 5.0f));
    EXPECT_EQ(actor->take(), std::vector<std::string>{"end"});
    EXPECT_EQ(m_manager.getDownTouchCount(), 0u);
}

TEST_F(TouchInputTest, HoldTriggerTimesTheHoldAndReleasesOnSwipeEnd)
{
    Options o;
    o.holdDuration = 0.5f;
    Touchable* actor = touchable(o);
    press();
    EXPECT_EQ(actor->take(), (std::vector<std::string>{"tap", "input 1", "tuto"}));
    std::vector<int> sent;
    for (int i = 1; i <= 5; ++i)
    {
        m_hold->Update(0.2f);
        if (!actor->take().empty())
            sent.push_back(i);
    }
    EXPECT_EQ(sent, std::vector<int>{3});
    // A second tap during the hold starts nothing new.
    m_input->onBecomeInactive();
    EXPECT_EQ(actor->take(), (std::vector<std::string>{"end", "RELEASE", "input 0"}));
    m_input->onBecomeActive();
    press();
    press();
    EXPECT_EQ(actor->take(), (std::vector<std::string>{"tap", "input 1", "tuto", "tap"}));
}

TEST_F(TouchInputTest, HoldWithoutDurationOrInput)
{
    Options o;
    o.holdInput = StringID();
    Touchable* actor = touchable(o);
    frame(TouchData::State_Moved, Vec2d(0.5f, 0.5f), Vec2d(0.5f, 0.4f));
    EXPECT_EQ(actor->take(), (std::vector<std::string>{"swipe 0 on", "HOLD", "tuto"}));
    frame(TouchData::State_Ended, Vec2d(0.5f, 0.5f), Vec2d(0.5f, 0.5f));
    EXPECT_EQ(actor->take(), (std::vector<std::string>{"released", "end", "RELEASE"}));
}

TEST_F(TouchInputTest, RegistrationFollowsActivityAndEndsWithTheComponents)
{
    Options o;
    o.withHold = false;
    Touchable* actor = touchable(o);
    ASSERT_EQ(m_manager.getActors().size(), 1u);
    EventDisableDRCInteraction disable;
    actor->onEvent(&disable);
    EXPECT_EQ(m_manager.getActors().size(), 0u);
    disable.setDisable(false);
    actor->onEvent(&disable);
    actor->onEvent(&disable);
    EXPECT_EQ(m_manager.getActors().size(), 1u) << "registered once";
    // An actor cleared while registered leaves no pointer behind.
    m_input->onActorClearComponents();
    EXPECT_EQ(m_manager.getActors().size(), 0u);
}

TEST_F(TouchInputTest, ManagerStopsAtTheFirstTakerButEndsReachEveryone)
{
    Options front;
    front.withHold = true;
    front.priority = 1;
    Touchable* first = touchable(front);
    Options back;
    back.withHold = true;
    back.priority = 5;
    Touchable* second = touchable(back);
    press();
    EXPECT_FALSE(first->take().empty());
    EXPECT_TRUE(second->take().empty()) << "the first actor took the press";
    // Pause: the touch still down ends for everyone.
    TouchSurfacesManager touches;
    m_manager.listenTo(&touches);
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Gameplay), 1u);
    press();
    first->take();
    touches.pauseEnvironment(true, TouchSurfacesManager::Environment_Gameplay);
    m_manager.update();
    EXPECT_EQ(m_manager.getDownTouchCount(), 0u);
    EXPECT_EQ(first->take(), (std::vector<std::string>{"end", "RELEASE", "input 0"}));
    m_manager.update();
    EXPECT_TRUE(first->take().empty());
    m_manager.listenTo(nullptr);
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Gameplay), 0u);
}
} // namespace
