// The player character's feedback: colour fades (requests, requesters,
// removal, shell shadows), the bubbles (choice by pad or touch, one shown at
// a time, clearing, removal with their interactive), the tap pulse, the
// touch scale and the choice of the bubbles kept on screen.

#include "TavishEventsWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/GPE/Ladder.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/frieze/Frise.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/RegionsManager.h"

using namespace ZOR;
using namespace ZOR::TavishEventsTest;
using namespace ZOR::TavishState;

namespace
{
const Color k_white(1.0f, 1.0f, 1.0f, 1.0f);

// A system adapter whose device information the test fills.
class DeviceSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

// A camera manager placed where the test wants it.
class PlacedCamera : public CameraControllerManager
{
public:
    void place(const Vec3d& position) { m_cameraData.m_position = position; }
};
const Color k_grey(0.5f, 0.5f, 0.5f, 1.0f);

class TavishFeedbackTest : public TavishEventsWorld
{
protected:
    Color colour() const { return m_anim->getGFXPrimitiveParam().m_colorFactor; }
    f32 blend() const { return m_anim->getGFXPrimitiveParam().m_defaultShaderValue; }
    std::vector<u32> requesters() const
    {
        std::vector<u32> out;
        for (const LKF_Tavish::s_ColorFadeRequest& request : m_tavish->m_colorFades)
            out.push_back(request.requester);
        return out;
    }
    void expectColour(const Color& expected)
    {
        const Color c = colour();
        EXPECT_NEAR(c.m_r, expected.m_r, 1e-4f);
        EXPECT_NEAR(c.m_g, expected.m_g, 1e-4f);
        EXPECT_NEAR(c.m_b, expected.m_b, 1e-4f);
        EXPECT_NEAR(c.m_a, expected.m_a, 1e-4f);
    }
};

TEST_F(TavishFeedbackTest, AFadeBlendsToItsColourAndBackOverTheSameTime)
{
    expectColour(k_white);
    m_tavish->colorFade_AddRequest(LKF_Tavish::k_fadeHidden, k_grey, 0.3f);
    EXPECT_EQ(requesters(), (std::vector<u32>{0, 1}));
    m_tavish->ColorFade_Update(0.15f);
    expectColour(Color(0.75f, 0.75f, 0.75f, 1.0f));
    EXPECT_FLOAT_EQ(blend(), GFXPrimitiveParam::ms_default.m_defaultShaderValue);
    m_tavish->ColorFade_Update(0.15f);
    expectColour(k_grey);

    m_tavish->colorFade_RemoveRequest(LKF_Tavish::k_fadeHidden);
    EXPECT_EQ(requesters(), (std::vector<u32>{0}));
    EXPECT_FLOAT_EQ(m_tavish->m_colorFades.back().duration, 0.3f);
    m_tavish->ColorFade_Update(0.15f);
    expectColour(Color(0.75f, 0.75f, 0.75f, 1.0f));
    m_tavish->ColorFade_Update(0.15f);
    expectColour(k_white);
    // The base request ends the fade once it is back.
    EXPECT_TRUE(m_tavish->m_colorFades.empty());
}

TEST_F(TavishFeedbackTest, FadeColourKeepsTheEndsNearZeroAndOne)
{
    const Color target(0.0f, 0.2f, 0.4f, 0.0f);
    struct Case
    {
        f32 progress;
        Color expected;
    };
    const Case cases[] = {
        {0.0f, k_white}, {0.02f, k_white}, {0.25f, Color(0.75f, 0.8f, 0.85f, 0.75f)}, {0.98f, target}, {1.0f, target},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.progress);
        const Color got = LKF_Tavish::fadeColour(k_white, target, c.progress);
        EXPECT_NEAR(got.m_r, c.expected.m_r, 1e-5f);
        EXPECT_NEAR(got.m_g, c.expected.m_g, 1e-5f);
        EXPECT_NEAR(got.m_b, c.expected.m_b, 1e-5f);
        EXPECT_NEAR(got.m_a, c.expected.m_a, 1e-5f);
    }
}

TEST_F(TavishFeedbackTest, AZeroDurationJumpsAndAnIntensityDrivesTheBlend)
{
    m_tavish->colorFade_AddRequest(LKF_Tavish::k_fadeShellShadow, k_grey, 0.0f);
    m_tavish->ColorFade_Update(0.001f);
    expectColour(k_grey);

    m_tavish->colorFade_AddRequest(LKF_Tavish::k_fadeHighlight, k_white, 0.3f, 1.0f);
    m_tavish->ColorFade_Update(0.06f);
    EXPECT_NEAR(blend(), 0.2f, 1e-5f);
    expectColour(Color(0.6f, 0.6f, 0.6f, 1.0f));
}

TEST_F(TavishFeedbackTest, RemovingAnOlderRequestLeavesTheRunningFade)
{
    m_tavish->colorFade_AddRequest(LKF_Tavish::k_fadeHidden, k_grey, 0.3f);
    m_tavish->colorFade_AddRequest(LKF_Tavish::k_fadeHighlight, k_white, 0.5f, 1.0f);
    m_tavish->ColorFade_Update(0.25f);
    const f32 progress = m_tavish->m_colorFadeProgress;
    m_tavish->colorFade_RemoveRequest(LKF_Tavish::k_fadeHidden);
    EXPECT_EQ(requesters(), (std::vector<u32>{0, 3}));
    EXPECT_FLOAT_EQ(m_tavish->m_colorFadeProgress, progress);
    EXPECT_FLOAT_EQ(m_tavish->m_colorFades.front().duration, 0.3f);

    // Removing a requester that is not queued changes nothing.
    m_tavish->colorFade_RemoveRequest(LKF_Tavish::k_fadeShellShadow);
    EXPECT_FLOAT_EQ(m_tavish->m_colorFadeProgress, progress);
}

TEST_F(TavishFeedbackTest, ShellShadowsAddTheirFadeOnceAndRemoveItWhenGone)
{
    Actor* shell = actor(Vec3d(10.0f, 5.0f, 1.0f));
    for (int frame = 0; frame < 2; ++frame)
    {
        m_tavish->m_shellShadows.push_back(shell->getRef());
        m_tavish->ShellsShadowing_Update();
        EXPECT_TRUE(m_tavish->m_shellShadows.empty());
    }
    EXPECT_EQ(requesters(), (std::vector<u32>{0, 2}));
    const Color shadow = m_tavish->m_colorFades.back().colour;
    EXPECT_FLOAT_EQ(shadow.m_r, 0.4f);
    EXPECT_FLOAT_EQ(m_tavish->m_colorFades.back().duration, 0.3f);

    m_tavish->ShellsShadowing_Update();
    EXPECT_EQ(requesters(), (std::vector<u32>{0}));
}

TEST_F(TavishFeedbackTest, HighlightAndHideEventsQueueTheirFadeOnce)
{
    LKF_EventHighlightPlayer highlight;
    highlight.setHighlight(true);
    m_tavish->onEvent(&highlight);
    m_tavish->onEvent(&highlight);
    EventHidePlayers hide;
    hide.setHide(true);
    m_tavish->onEvent(&hide);
    m_tavish->onEvent(&hide);
    EXPECT_EQ(requesters(), (std::vector<u32>{0, 3, 1}));
    EXPECT_FLOAT_EQ(m_tavish->m_colorFades[1].intensity, 1.0f);
    EXPECT_FLOAT_EQ(m_tavish->m_colorFades[2].intensity, -1.0f);

    highlight.setHighlight(false);
    m_tavish->onEvent(&highlight);
    EXPECT_EQ(requesters(), (std::vector<u32>{0, 1}));
}

TEST_F(TavishFeedbackTest, TouchBubblesShowTheIconAndOnlyOneInteractive)
{
    makeBubbles();
    LKF_InteractiveGenComponent* first = interactive(Vec3d(12.0f, 0.0f, 1.0f));
    first->setMobileFeedbackIconIndex(3);
    LKF_InteractiveGenComponent* second = interactive(Vec3d(14.0f, 0.0f, 1.0f));
    second->setMobileFeedbackIconIndex(1);
    LKF_InteractiveGenComponent* silent = interactive(Vec3d(16.0f, 0.0f, 1.0f));
    silent->setInteractKind(24); // no icon
    const ActorRef touchBubble = m_tavish->m_bubbles[LKF_Tavish::k_bubbleTouch];

    m_tavish->displayFeedback(first->getActor(), true);
    ASSERT_EQ(m_tavish->m_feedbacks.size(), 1u);
    EXPECT_EQ(m_tavish->m_feedbacks[0].bubble, touchBubble);
    EXPECT_FLOAT_EQ(shownAlpha(touchBubble), 1.0f);
    EXPECT_EQ(touchBubble.getActor()->GetComponent<TextureGraphicComponent>()->getCurrentSpriteIndex(), 3u);
    EXPECT_FLOAT_EQ(touchBubble.getActor()->getDepth(), 1.0f);
    EXPECT_EQ(m_tavish->m_feedbacks[0].baseScale, Vec2d(128.0f, 128.0f));

    // The second interactive takes the same bubble over, without fading it.
    m_tavish->displayFeedback(second->getActor(), true);
    EXPECT_EQ(hides(touchBubble), 0u);
    ASSERT_EQ(m_tavish->m_feedbacks.size(), 1u);
    EXPECT_EQ(m_tavish->m_feedbacks[0].interactive, ActorRef(second->getActor()->getRef()));
    EXPECT_FLOAT_EQ(shownAlpha(touchBubble), 1.0f);

    m_tavish->displayFeedback(silent->getActor(), true);
    EXPECT_EQ(m_tavish->m_feedbacks.size(), 1u);

    m_tavish->displayFeedback(second->getActor(), false);
    EXPECT_TRUE(m_tavish->m_feedbacks[0].disabled);
    EXPECT_FLOAT_EQ(shownAlpha(touchBubble), 0.0f);
}

TEST_F(TavishFeedbackTest, PadBubblesFollowItemTypeAndPadIcon)
{
    makeBubbles();
    m_input.connected = true;
    struct Case
    {
        u32 itemType;
        u32 kind;
        i32 padIcon;
        i32 bubble; // -1: none
    };
    const Case cases[] = {
        {9, 9, 2, -1}, {2, 17, 2, -1}, {4, 9, -1, 0}, {17, 9, -1, 0}, {2, 9, 2, 2},   {2, 9, 3, 0},
        {2, 9, 5, 3},  {2, 9, 6, 5},   {2, 9, 4, -1}, {2, 9, 7, -1},  {2, 9, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.itemType << " " << c.kind << " " << c.padIcon);
        m_tavish->clearFeedbacks(true);
        LKF_InteractiveGenComponent* item = interactive(Vec3d(12.0f, 0.0f, 1.0f), c.itemType);
        item->setInteractKind(c.kind);
        item->setPadIcon(c.padIcon);
        m_tavish->displayFeedback(item->getActor(), true);
        if (c.bubble < 0)
        {
            EXPECT_TRUE(m_tavish->m_feedbacks.empty());
            continue;
        }
        ASSERT_EQ(m_tavish->m_feedbacks.size(), 1u);
        EXPECT_EQ(m_tavish->m_feedbacks[0].bubble, m_tavish->m_bubbles[c.bubble]);
    }
}

TEST_F(TavishFeedbackTest, ShowingAnotherBubbleHidesTheFirstAndLockedShowsNone)
{
    makeBubbles();
    m_input.connected = true;
    LKF_InteractiveGenComponent* button = interactive(Vec3d(12.0f, 0.0f, 1.0f), 4);
    LKF_InteractiveGenComponent* above = interactive(Vec3d(8.0f, 0.0f, 1.0f));
    above->setPadIcon(5);
    m_tavish->displayFeedback(button->getActor(), true);
    m_tavish->displayFeedback(above->getActor(), true);
    ASSERT_EQ(m_tavish->m_feedbacks.size(), 2u);
    EXPECT_TRUE(m_tavish->m_feedbacks[0].disabled);
    EXPECT_FALSE(m_tavish->m_feedbacks[1].disabled);
    EXPECT_FLOAT_EQ(shownAlpha(m_tavish->m_bubbles[LKF_Tavish::k_bubbleButton]), 0.0f);
    EXPECT_FLOAT_EQ(shownAlpha(m_tavish->m_bubbles[LKF_Tavish::k_bubbleAbove]), 1.0f);

    // Showing the first again reuses its record.
    m_tavish->displayFeedback(button->getActor(), true);
    ASSERT_EQ(m_tavish->m_feedbacks.size(), 2u);
    EXPECT_FALSE(m_tavish->m_feedbacks[0].disabled);
    EXPECT_TRUE(m_tavish->m_feedbacks[1].disabled);

    m_tavish->clearFeedbacks(true);
    setState(STATE_LOCKED);
    m_tavish->displayFeedback(button->getActor(), true);
    EXPECT_TRUE(m_tavish->m_feedbacks.empty());
}

TEST_F(TavishFeedbackTest, ClearingKeepsTheTappedBubbleUnlessAll)
{
    makeBubbles();
    m_input.connected = true;
    LKF_InteractiveGenComponent* tapped = interactive(Vec3d(12.0f, 0.0f, 1.0f), 4);
    LKF_InteractiveGenComponent* other = interactive(Vec3d(8.0f, 0.0f, 1.0f));
    other->setPadIcon(5);
    m_tavish->displayFeedback(other->getActor(), true);
    m_tavish->displayFeedback(tapped->getActor(), true);
    m_tavish->m_tapTarget = tapped->getActor()->getRef();
    m_tavish->clearFeedbacks(false);
    EXPECT_FALSE(m_tavish->m_feedbacks[1].disabled);

    m_tavish->clearFeedbacks(true);
    EXPECT_TRUE(m_tavish->m_feedbacks.empty());
    EXPECT_FALSE(m_tavish->m_tapTarget.isValid());
    EXPECT_FLOAT_EQ(shownAlpha(m_tavish->m_bubbles[LKF_Tavish::k_bubbleButton]), 0.0f);
}

TEST_F(TavishFeedbackTest, ARecordGoesWhenItsInteractiveIsDisabledAndItsBubbleFaded)
{
    makeBubbles();
    LKF_InteractiveGenComponent* item = interactive(Vec3d(12.0f, 0.0f, 1.0f));
    item->setMobileFeedbackIconIndex(0);
    m_tavish->displayFeedback(item->getActor(), true);
    m_tavish->m_tapTarget = item->getActor()->getRef();
    m_tavish->updateFeedback(0.01f);
    ASSERT_EQ(m_tavish->m_feedbacks.size(), 1u);

    item->setEnabled(false);
    m_tavish->updateFeedback(0.01f);
    ASSERT_EQ(m_tavish->m_feedbacks.size(), 1u);
    EXPECT_TRUE(m_tavish->m_feedbacks[0].disabled);
    EXPECT_FALSE(m_tavish->m_tapTarget.isValid());

    graphicOf(m_tavish->m_bubbles[LKF_Tavish::k_bubbleTouch])->setAlpha(0.0f);
    m_tavish->updateFeedback(0.01f);
    EXPECT_TRUE(m_tavish->m_feedbacks.empty());
}

TEST_F(TavishFeedbackTest, ATappedBubblePulsesFadesAndReturnsToItsScale)
{
    makeBubbles();
    LKF_Tavish::s_Feedback record;
    record.bubble = m_tavish->m_bubbles[LKF_Tavish::k_bubbleTouch];
    record.baseScale = Vec2d(192.0f, 192.0f);
    record.bumping = true;
    Actor* bubble = record.bubble.getActor();

    record.BumpFeedback(0.15f);
    EXPECT_NEAR(bubble->getScale().x, 166.4f, 1e-3f);
    EXPECT_NEAR(bubble->getScale().y, 166.4f, 1e-3f);
    EXPECT_FLOAT_EQ(shownAlpha(record.bubble), -1.0f);
    record.BumpFeedback(0.075f);
    EXPECT_NEAR(bubble->getScale().x, 147.2f, 1e-3f);
    EXPECT_FLOAT_EQ(shownAlpha(record.bubble), 0.0f);
    record.BumpFeedback(0.075f);
    EXPECT_NEAR(bubble->getScale().x, 128.0f, 1e-3f);
    record.BumpFeedback(0.2f);
    EXPECT_TRUE(record.bumping);
    EXPECT_NEAR(bubble->getScale().x, 128.0f, 1e-3f);
    record.BumpFeedback(0.2f);
    EXPECT_FALSE(record.bumping);
    EXPECT_FLOAT_EQ(record.bumpTime, 0.0f);
    EXPECT_EQ(bubble->getScale(), Vec2d(128.0f, 128.0f));
}

TEST_F(TavishFeedbackTest, TouchBubbleScaleByDeviceClassAndId)
{
    EXPECT_EQ(LKF_Tavish::touchBubbleScale(1, 23), Vec2d(128.0f, 128.0f));
    EXPECT_EQ(LKF_Tavish::touchBubbleScale(3, 7), Vec2d(192.0f, 192.0f));
    EXPECT_EQ(LKF_Tavish::touchBubbleScale(3, 23), Vec2d(100.0f, 100.0f));

    // In touch mode the system adapter's device class and the detected
    // device id choose.
    {
        DeviceSystem system;
        system.getDeviceInfo().sizeClass = 3;
        LKF_Tavish::setDeviceIdSource([]() -> u32 { return 23; });
        EXPECT_EQ(m_tavish->newBubbleBaseScale(nullptr), Vec2d(100.0f, 100.0f));
        LKF_Tavish::setDeviceIdSource(nullptr);
        EXPECT_EQ(m_tavish->newBubbleBaseScale(nullptr), Vec2d(192.0f, 192.0f));
    }

    // With a pad the bubble keeps its own scale.
    makeBubbles();
    m_input.connected = true;
    Actor* bubble = m_tavish->m_bubbles[LKF_Tavish::k_bubbleButton].getActor();
    bubble->setScale(Vec2d(2.0f, 3.0f));
    EXPECT_EQ(m_tavish->newBubbleBaseScale(bubble), Vec2d(2.0f, 3.0f));
}

TEST_F(TavishFeedbackTest, ForcedBubblesChooseTheNearestAndOnePerSide)
{
    // The character stands at (10, 2).
    Actor* a = actor(Vec3d(0.0f, 0.0f, 0.0f));
    Actor* b = actor(Vec3d(0.0f, 0.0f, 0.0f));
    Actor* c = actor(Vec3d(0.0f, 0.0f, 0.0f));
    Actor* d = actor(Vec3d(0.0f, 0.0f, 0.0f));
    auto box = [](f32 x, f32 y) { return AABB(Vec2d(x - 0.5f, y - 0.5f), Vec2d(x + 0.5f, y + 0.5f)); };
    const ActorRef ra(a->getRef()), rb(b->getRef()), rc(c->getRef()), rd(d->getRef());
    EXPECT_FALSE(m_tavish->displayBubblesForcedOnScreen(ra, box(12.0f, 2.0f))); // s = 4
    m_tavish->displayBubblesForcedOnScreen(rb, box(7.0f, 2.0f));                // s = -9
    m_tavish->displayBubblesForcedOnScreen(rc, box(15.0f, 2.0f));               // s = 25
    m_tavish->displayBubblesForcedOnScreen(rd, box(9.0f, 2.0f));                // s = -1
    m_tavish->updateBubblesForcedOnScreen();
    EXPECT_EQ(m_tavish->m_forcedBubbleNearest, rd);
    EXPECT_EQ(m_tavish->m_forcedBubbleRight, ra);
    EXPECT_EQ(m_tavish->m_forcedBubbleLeft, rb);
    EXPECT_TRUE(m_tavish->displayBubblesForcedOnScreen(rd, box(9.0f, 2.0f)));
    EXPECT_TRUE(m_tavish->displayBubblesForcedOnScreen(ra, box(12.0f, 2.0f)));
    EXPECT_FALSE(m_tavish->displayBubblesForcedOnScreen(rc, box(15.0f, 2.0f)));

    m_tavish->removeBubblesForcedOnScreen(rd);
    m_tavish->updateBubblesForcedOnScreen();
    EXPECT_EQ(m_tavish->m_forcedBubbleNearest, ra);
    EXPECT_EQ(m_tavish->m_forcedBubbleRight, rc);
    EXPECT_EQ(m_tavish->m_forcedBubbleLeft, rb);
}

TEST_F(TavishFeedbackTest, ATapOnAShownBubbleChoosesItsInteractive)
{
    makeBubbles();
    LKF_InteractiveGenComponent* dogItem = interactive(Vec3d(12.0f, 0.0f, 1.0f));
    dogItem->setMobileFeedbackIconIndex(2);
    dogItem->setInteractKind(11);
    dogItem->setWalkTo(true);
    m_tavish->displayFeedback(dogItem->getActor(), true);
    Actor* bubble = m_tavish->m_bubbles[LKF_Tavish::k_bubbleTouch].getActor();
    bubble->setAABB(AABB(Vec2d(11.0f, 1.0f), Vec2d(13.0f, 3.0f)));

    m_tavish->m_touchWorldPos = Vec3d(20.0f, 2.0f, 1.0f);
    EXPECT_FALSE(m_tavish->foundFeedbackTarget());
    m_tavish->m_touchWorldPos = Vec3d(12.5f, 2.0f, 1.0f);
    m_tavish->m_dogOrderMode = 1;
    EXPECT_FALSE(m_tavish->foundFeedbackTarget());
    m_tavish->m_dogOrderMode = 0;

    const ActorRef item(dogItem->getActor()->getRef());
    m_tavish->m_pendingKind = 9;
    ASSERT_TRUE(m_tavish->foundFeedbackTarget());
    EXPECT_EQ(m_tavish->m_tapTarget, item);
    EXPECT_EQ(m_tavish->m_touchedInteractive, item);
    EXPECT_EQ(m_tavish->m_wantedTarget, item);
    EXPECT_EQ(m_tavish->m_pendingKind, 0u);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(12.0f, 0.0f) + m_tavish->getInteractionOffset(item, false));
    EXPECT_TRUE(m_tavish->m_feedbacks[0].bumping);
}

TEST_F(TavishFeedbackTest, TheFloatingBubbleFollowsTheCharacter)
{
    makeBubbles();
    m_input.connected = true;
    LKF_InteractiveGenComponent* item = interactive(Vec3d(14.0f, 0.0f, 1.0f));
    item->setPadIcon(5);
    m_tavish->displayFeedback(item->getActor(), true);
    m_character->setPos(Vec3d(20.0f, 3.0f, 1.0f));
    m_tavish->updateFeedback(0.01f);
    const Actor* bubble = m_tavish->m_bubbles[LKF_Tavish::k_bubbleAbove].getActor();
    EXPECT_EQ(bubble->getPos(), Vec3d(20.0f, 3.0f, 1.0f) + Vec3d(tpl().m_bubbleAboveOffset, 0.0f));
}

TEST_F(TavishFeedbackTest, AChoiceOutsideTheViewNarrowsItAndMayDropTheNearestSide)
{
    PlacedCamera* camera = CameraControllerManager::create<PlacedCamera>(1);
    ASSERT_NE(camera, nullptr);
    camera->place(Vec3d(10.0f, 2.0f, 11.0f));
    AABB view;
    ASSERT_TRUE(camera->getAABB(1.0f, view));
    const f32 edge = view.getMax().x;
    auto box = [](f32 x) { return AABB(Vec2d(x - 0.5f, 1.5f), Vec2d(x + 0.5f, 2.5f)); };
    const ActorRef nearest(actor(Vec3d(0.0f, 0.0f, 0.0f))->getRef());
    const ActorRef right(actor(Vec3d(0.0f, 0.0f, 0.0f))->getRef());

    // Both inside: both kept.
    m_tavish->displayBubblesForcedOnScreen(nearest, box(edge - 0.6f));
    m_tavish->displayBubblesForcedOnScreen(right, box(edge - 0.55f));
    m_tavish->updateBubblesForcedOnScreen();
    EXPECT_EQ(m_tavish->m_forcedBubbleNearest, nearest);
    EXPECT_EQ(m_tavish->m_forcedBubbleRight, right);

    // The right choice sticks out: the view loses its width on the right and
    // the nearest, no longer inside, drops the right side.
    m_tavish->displayBubblesForcedOnScreen(right, box(edge + 1.0f));
    m_tavish->updateBubblesForcedOnScreen();
    EXPECT_EQ(m_tavish->m_forcedBubbleNearest, nearest);
    EXPECT_FALSE(m_tavish->m_forcedBubbleRight.isValid());

    // A nearest well inside keeps the right choice.
    m_tavish->displayBubblesForcedOnScreen(nearest, box(edge - 3.0f));
    m_tavish->updateBubblesForcedOnScreen();
    EXPECT_EQ(m_tavish->m_forcedBubbleRight, right);
    CameraControllerManager::destroy();
}

TEST_F(TavishFeedbackTest, TheGroundSoundSwitchFollowsTheLadderMaterialOnChange)
{
    RecordingAudio audio;
    auto* ladder = new (MemoryId::mId_Component) LKF_Ladder();
    ladder->setMaterial(LKF_Ladder::Material_Wood);
    Actor* ladderActor = placeActor(Vec3d(11.0f, 2.0f, 1.0f), {ladder});
    m_tavish->m_interactionActor = ladderActor->getRef();
    m_tavish->updateGMat();
    m_tavish->updateGMat();
    ladder->setMaterial(LKF_Ladder::Material_Metal);
    m_tavish->updateGMat();
    ladder->setMaterial(LKF_Ladder::Material_None);
    m_tavish->updateGMat();
    ASSERT_EQ(audio.switches.size(), 2u);
    EXPECT_EQ(audio.switches[0].group, 0xF5C8E508u);
    EXPECT_EQ(audio.switches[0].value, 0x09DF17B2u);
    EXPECT_EQ(audio.switches[0].object, m_character->getRef());
    EXPECT_EQ(audio.switches[1].value, 0x8A0AFB6Eu);
}

TEST_F(TavishFeedbackTest, AimDotsShowAndHide)
{
    std::vector<TextureGraphicComponent*> textures;
    m_tavish->m_aimDots.clear();
    for (int i = 0; i < 2; ++i)
    {
        textures.push_back(new (MemoryId::mId_Component) TextureGraphicComponent());
        m_tavish->m_aimDots.push_back(placeActor(Vec3d(0.0f, 0.0f, 0.0f), {textures.back()})->getRef());
    }
    m_tavish->m_aimDots.push_back(ActorRef()); // a dot that failed to spawn
    m_tavish->displayHUDBalistic(true);
    for (TextureGraphicComponent* texture : textures)
    {
        EXPECT_FLOAT_EQ(texture->getAlpha(), 1.0f);
        EXPECT_EQ(texture->getActor()->getScale(), Vec2d(1.5f, 1.5f));
    }
    m_tavish->displayHUDBalistic(false);
    for (TextureGraphicComponent* texture : textures)
        EXPECT_FLOAT_EQ(texture->getAlpha(), 0.0f);
}

// A water frieze that keeps the swim events it receives.
class SwimFrieze : public Frise
{
public:
    void onEvent(Event* event) override
    {
        if (const EventSwiming* swim = event->DynamicCast<EventSwiming>(EventSwiming::GetClassCRCStatic()))
            entering.push_back(swim->getEntering());
    }
    std::vector<bool> entering;
};

TEST_F(TavishFeedbackTest, EnteringAndLeavingWaterTellsTheFriezes)
{
    RegionsManager regions;
    Singletons::get().m_regionsManager = &regions;
    auto pool = [](f32 x0, f32 x1, SwimFrieze& frieze)
    {
        auto polyline = std::make_unique<PolyLine>();
        for (const Vec2d& p : {Vec2d(x0, -5.0f), Vec2d(x1, -5.0f), Vec2d(x1, 5.0f), Vec2d(x0, 5.0f)})
            polyline->addPoint(p);
        polyline->setLoop(true);
        polyline->executeRecomputeData();
        polyline->setOwnerFrieze(&frieze);
        return polyline;
    };
    SwimFrieze first;
    SwimFrieze second;
    std::unique_ptr<PolyLine> a = pool(5.0f, 15.0f, first);
    std::unique_ptr<PolyLine> b = pool(8.0f, 30.0f, second);
    const DepthRange depth(m_character->getDepth());
    regions.addRegion(a->getRef(), StringID(AIUtils::SwimRegionId), depth);
    regions.addRegion(b->getRef(), StringID(AIUtils::SwimRegionId), depth);

    // Two overlapping pools: the first reported is the one swum in.
    m_tavish->updateWaterRegion();
    m_tavish->updateWaterRegion();
    EXPECT_EQ(first.entering, (std::vector<bool>{true}));
    EXPECT_TRUE(second.entering.empty());

    m_character->setPos(Vec3d(20.0f, 0.0f, m_character->getDepth()));
    m_tavish->updateWaterRegion();
    EXPECT_EQ(first.entering, (std::vector<bool>{true, false}));
    EXPECT_EQ(second.entering, (std::vector<bool>{true}));

    m_character->setPos(Vec3d(40.0f, 0.0f, m_character->getDepth()));
    m_tavish->updateWaterRegion();
    m_tavish->updateWaterRegion();
    EXPECT_EQ(second.entering, (std::vector<bool>{true, false}));
    EXPECT_EQ(first.entering.size(), 2u);
    Singletons::get().m_regionsManager = nullptr;
}
} // namespace
