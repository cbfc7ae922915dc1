// The HUD's touch feedback: its effect actors found among its linked
// children by tag, the press state its touches keep and the selection
// report it takes each update.

#include "ItemWorld.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/HUD/HUDTouch.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace ZOR::ItemWorldTest;

namespace
{
class HudTouchWorld : public ItemWorld
{
protected:
    // A linked child carrying an effect controller, with a tag.
    Actor* effectChild(Actor* owner, const char* name, u32 tag)
    {
        Actor* child = addLinkedChild(owner, name, m_recorder, {}, StringID(tag));
        add<FXControllerComponent>(child);
        return child;
    }
    static void touch(HUDTouch* hud, u32 state)
    {
        TouchDataList touches;
        TouchData data;
        data.state = state;
        touches.push_back(data);
        hud->Receive(touches);
    }
    Recorder m_recorder;
};
} // namespace

// The last child tagged for the touch effect carries it, and the selection
// effect too unless a child is tagged for the selection.
TEST_F(HudTouchWorld, TheLastTaggedChildrenCarryTheEffects)
{
    struct Case
    {
        const char* name;
        bool selectChild;
    };
    for (const Case& c : {Case{"touch actor selects", false}, Case{"own selection actor", true}})
    {
        SCOPED_TRACE(c.name);
        Actor* owner = addActor(0.0f, 0.0f);
        HUDTouch* hud = add<HUDTouch>(owner);
        effectChild(owner, c.selectChild ? "t1a" : "t1b", HUDTouch::TagTouchFx);
        Actor* last = effectChild(owner, c.selectChild ? "t2a" : "t2b", HUDTouch::TagTouchFx);
        Actor* select = c.selectChild ? effectChild(owner, "sel", HUDTouch::TagSelectFx) : nullptr;
        Actor* extra = effectChild(owner, c.selectChild ? "xa" : "xb", HUDTouch::TagExtraFx);
        hud->onBecomeActive();
        EXPECT_EQ(hud->getTouchFxActor(), last);
        EXPECT_EQ(hud->getSelectFxActor(), c.selectChild ? select : last);
        EXPECT_EQ(hud->getExtraFxActor(), extra);
        hud->onBecomeInactive();
    }
}

// A press starts the press clock, which runs while the finger is down and
// is reset by the release.
TEST_F(HudTouchWorld, APressIsTimedUntilItsRelease)
{
    Actor* owner = addActor(0.0f, 0.0f);
    HUDTouch* hud = add<HUDTouch>(owner);
    effectChild(owner, "touch", HUDTouch::TagTouchFx);
    hud->onBecomeActive();
    touch(hud, TouchData::State_Began);
    EXPECT_TRUE(hud->isPressed());
    hud->Update(0.1f);
    hud->Update(0.15f);
    EXPECT_FLOAT_EQ(hud->getPressDuration(), 0.25f);
    touch(hud, TouchData::State_Ended);
    EXPECT_FALSE(hud->isPressed());
    EXPECT_FLOAT_EQ(hud->getPressDuration(), 0.0f);
    hud->Update(0.1f);
    EXPECT_FLOAT_EQ(hud->getPressDuration(), 0.0f);
    hud->onBecomeInactive();
}

// The HUD reads the interaction manager's selection report every update,
// which clears it, even when it has no selection effect to play: an old
// selection is not kept for later.
TEST_F(HudTouchWorld, EachUpdateTakesTheSelectionReport)
{
    Actor* owner = addActor(0.0f, 0.0f);
    HUDTouch* hud = add<HUDTouch>(owner);
    hud->onBecomeActive();
    ASSERT_EQ(hud->getSelectFxActor(), nullptr);
    auto* item = addItem<LKF_InteractiveGenComponent>(2.0f, 0.0f, 2);
    item->onBecomeActive();
    manager().ActivateSelectedInteraction(refOf(item));
    hud->Update(0.1f);
    Vec2d point;
    EXPECT_FALSE(manager().InteractionIsSelected(point));
    hud->onBecomeInactive();
}
