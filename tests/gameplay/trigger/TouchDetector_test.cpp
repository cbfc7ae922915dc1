// The touch detector's gestures from raw interactions: taps (with a
// required count), holds and swipes (direction and tolerance). Without a
// main view a screen point is its own world point.

#include "TriggerTestSupport.h"

#include "engine/physics/PhysShapes.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/Components/Trigger/Detector/TouchDetectorComponent.h"

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class TouchDetectorTest : public TriggerWorld
{
protected:
    TouchDetectorTest()
    {
        m_components.RegisterObject<TouchDetectorComponent>(TouchDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TouchDetectorComponent_Template>(
            TouchDetectorComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventDRCInteract>(EventDRCInteract::GetClassCRCStatic());
    }

    TouchDetectorComponent* make(TouchDetectorComponent* detector)
    {
        auto* tpl = new TouchDetectorComponent_Template();
        auto* box = new PhysShapeBox();
        box->setExtent(Vec2d(2.0f, 2.0f));
        tpl->m_shape = box;
        m_zone = owner("zone", {tpl}, {detector});
        detector->Update(0.0f);
        return detector;
    }

    u32 touch(u32 state, Vec2d at, Vec2d from)
    {
        EventDRCInteract interact;
        TouchData data;
        data.state = state;
        data.screenPos = at;
        data.screenPrevPos = from;
        interact.setTouch(data);
        m_zone->onEvent(&interact);
        return interact.getResult();
    }

    Recorder* m_zone = nullptr;
};

TEST_F(TouchDetectorTest, PressAndReleaseMakeTwoTaps)
{
    auto* detector = new TouchDetectorComponent();
    detector->m_requiredTaps = 2;
    make(detector);
    const Vec2d at(0.5f, 0.5f);
    EXPECT_EQ(touch(TouchData::State_Began, at, at), 0u);
    EXPECT_EQ(touch(TouchData::State_Ended, at, at), 0u);
    EXPECT_EQ(touch(TouchData::State_None, at, at), 2u);
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"zone"}));
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());

    // A press beside the shape counts nothing.
    touch(TouchData::State_Began, Vec2d(10.0f, 0.0f), Vec2d(10.0f, 0.0f));
    touch(TouchData::State_None, Vec2d(10.0f, 0.0f), Vec2d(10.0f, 0.0f));
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
}

// A recognised gesture is listed only when no interaction follows it before
// the update: a new press on the shape, though it counts a tap, forgets it.
TEST_F(TouchDetectorTest, ARecognisedTapLastsUntilTheNextInteraction)
{
    auto* detector = new TouchDetectorComponent();
    detector->m_requiredTaps = 2;
    make(detector);
    const Vec2d at(0.5f, 0.5f);
    touch(TouchData::State_Began, at, at);
    touch(TouchData::State_Ended, at, at);
    EXPECT_EQ(touch(TouchData::State_None, at, at), 2u);
    EXPECT_EQ(touch(TouchData::State_Began, at, at), 0u); // the first tap of the next gesture
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
}

TEST_F(TouchDetectorTest, HoldListsTheActorOncePerHeldInteraction)
{
    auto* detector = new TouchDetectorComponent();
    detector->m_holdMode = true;
    make(detector);
    const Vec2d at(0.0f, 0.0f);
    touch(TouchData::State_Began, at, at);
    touch(TouchData::State_Moved, at, at);
    touch(TouchData::State_Moved, at, at);
    EXPECT_EQ(detector->m_actorsInside.size(), 2u);
    detector->Update(0.1f);
    EXPECT_EQ(detector->m_actorsInside.size(), 1u);
    touch(TouchData::State_Ended, at, at);
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
}

TEST_F(TouchDetectorTest, SwipesNeedDirectionAndLength)
{
    struct Case
    {
        const char* name;
        f32 tolerance;
        bool bothWays;
        f32 step; // along x, three moves
        bool recognized;
    };
    const Case cases[] = {
        {"along the expected direction", 0.3f, false, 8.0f, true},
        {"too short", 0.3f, false, 6.0f, false},
        {"the other way", 0.3f, false, -8.0f, false},
        {"the other way, both ways allowed", 0.3f, true, -8.0f, true},
        {"no tolerance: never", 0.0f, true, 8.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* detector = new TouchDetectorComponent();
        detector->m_tapMode = false;
        detector->m_swipeAngleTolerance = Angle(c.tolerance);
        detector->m_swipeBothWays = c.bothWays;
        make(detector);
        Vec2d at(0.0f, 0.0f);
        touch(TouchData::State_Began, at, at);
        for (int i = 0; i < 3; ++i)
        {
            const Vec2d next(at.x + c.step, at.y);
            touch(TouchData::State_Moved, next, at);
            at = next;
        }
        detector->Update(0.1f);
        EXPECT_EQ(detector->m_actorsInside.size(), c.recognized ? 1u : 0u);
    }
}
} // namespace
