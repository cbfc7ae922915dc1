// The head-up display and collectible screens: signs, clues, diaries and the
// encyclopaedia.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Hud.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
using Clue = LKF_EventClue;

// An empty path: no directory, no name, the invalid id, flags 0.
PayloadWriter& emptyPath(PayloadWriter& w)
{
    return w.u(0).u(0).u(0xFFFFFFFFu).u(0);
}

const std::vector<GameEventCase> kHudEvents = {
    // followTarget, mirrorWithTarget, duration, signIndex, offset, anim,
    // depthOffset, drawDepthOffset.
    GAME_EVENT(
        LKF_EventPlaySignFeedback,
        [](PayloadWriter& w)
        { w.b(false).b(false).f(5.0f).u(0xFFFFFFFFu).v2(0.0f, 0.0f).u(0xFFFFFFFFu).f(0.0f).f(0.0f); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventPlaySignFeedback&>(e);
            x.setFollowTarget(true);
            x.setMirrorWithTarget(true);
            x.setDuration(0.6f);
            x.setSignIndex(3);
            x.setOffset(Vec2d(0.5f, 1.5f));
            x.setAnim(StringID("WARN_LEFT"));
            x.setDepthOffset(1.0f);
            x.setDrawDepthOffset(5.0f);
        },
        Event),
    // exitZone, completed, then the batch: no items and timingIndex.
    GAME_EVENT(
        LKF_EventClue,
        [](PayloadWriter& w) { w.b(false).b(true).record(sizeof(Clue::stClueBatch)).u(0).u(0xFFFFFFFFu); },
        [](Event& e)
        {
            auto& x = static_cast<Clue&>(e);
            x.setExitZone(true);
            x.setCompleted(false);
            Clue::stClueItem* item = x.getBatch().items.emplace_back();
            item->textId = 42;
            item->actorPath = Path("clues/mill.act");
            x.getBatch().items.emplace_back()->textId = 43;
            x.getBatch().timingIndex = 1;
        },
        Event),
    GAME_EVENT(
        LKF_EventClueTouch, [](PayloadWriter& w) { w.b(false); },
        [](Event& e)
        {
            static_cast<LKF_EventClueTouch&>(e).setForceOpen(true);
            static_cast<LKF_EventClueTouch&>(e).setCloseNow(true);
        },
        Event),
    GAME_EVENT(
        LKF_EventCharDiarOpen, [](PayloadWriter& w) { w.b(false); },
        [](Event& e)
        {
            static_cast<LKF_EventCharDiarOpen&>(e).setOpen(true);
            static_cast<LKF_EventCharDiarOpen&>(e).setCloseNow(true);
        },
        Event),
    GAME_EVENT(
        LKF_EventCharDiarDisplayIcon, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<LKF_EventCharDiarDisplayIcon&>(e).setDisplay(true); }, Event),
    // show, itemId, itemIndex.
    GAME_EVENT(
        LKF_EventWiki, [](PayloadWriter& w) { w.b(false).u(0xFFFFFFFFu).u(0xFFFFFFFFu); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventWiki&>(e);
            x.setShow(true);
            x.setItemId(0x1234u);
            x.setItemIndex(2);
            x.setClear(true);
            x.setCollectible(true);
        },
        Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(GameEventsHud, kHudEvents)

// Under the load-in-place form the batch and every item carry their own
// "sizeof" word; the items' paths are full paths.
TEST(GameEventsHud, ClueBatchAndItemsAreNestedRecords)
{
    Clue clue;
    clue.setExitZone(true);
    Clue::stClueItem* first = clue.getBatch().items.emplace_back();
    first->textId = 42;
    first->actorPath = Path("clues/mill.act");
    clue.getBatch().items.emplace_back()->textId = 43;
    clue.getBatch().timingIndex = 1;

    for (bool inPlace : {false, true})
    {
        PayloadWriter w;
        w.sizeRecords = inPlace;
        w.record(sizeof(Clue)).b(true).b(true);
        w.record(sizeof(Clue::stClueBatch)).u(2);
        w.record(sizeof(Clue::stClueItem))
            .u(42)
            .text("clues/")
            .text("mill.act")
            .u(StringID("clues/mill.act").getId())
            .u(0);
        emptyPath(w.record(sizeof(Clue::stClueItem)).u(43));
        w.u(1);
        EXPECT_EQ(inPlace ? writeInPlace(clue, 0x8) : writeBinary(clue, 0x8), w.out.bytes) << inPlace;
    }

    Clue read;
    ASSERT_TRUE(readBinary(writeBinary(clue, 0x8), read, 0x4));
    ASSERT_EQ(read.getBatch().items.size(), 2u);
    EXPECT_EQ(read.getBatch().items[0].actorPath, Path("clues/mill.act"));
    EXPECT_EQ(read.getBatch().items[1].textId, 43u);
    EXPECT_TRUE(read.getExitZone());
}

TEST(GameEventsHud, RuntimeFlagsStayOutOfTheCopies)
{
    LKF_EventWiki wiki;
    wiki.setClear(true);
    wiki.setCollectible(true);
    LKF_EventWiki wikiCopy;
    ASSERT_TRUE(readBinary(writeBinary(wiki, 0x80), wikiCopy, 0x40));
    EXPECT_FALSE(wikiCopy.getClear());
    EXPECT_FALSE(wikiCopy.getCollectible());

    LKF_EventClueTouch touch;
    touch.setCloseNow(true);
    LKF_EventClueTouch touchCopy;
    ASSERT_TRUE(readBinary(writeBinary(touch, 0x80), touchCopy, 0x40));
    EXPECT_FALSE(touchCopy.getCloseNow());
}
