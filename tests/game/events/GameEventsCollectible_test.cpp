// Collectible, encyclopaedia and interactive-object events: identity, golden
// payloads written from the class descriptions, round trips, creation from
// data, and the vehicle settings whose speeds travel only when asked for.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "engine/events/EventFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kCollectibleEvents = {
    GAME_EVENT(
        LKF_EventOnOpenInGameWiki, [](PayloadWriter& w) { w.u(kInvalid); },
        FILL(LKF_EventOnOpenInGameWiki, x.setEntryId(12)), Event),
    GAME_EVENT(
        LKF_EventForcePickCollectible, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventForcePickCollectible, x.setSkipDisplayPhase(true)), Event),
    GAME_EVENT(LKF_EventWikiTouch, &noPayload, nullptr, Event),
    GAME_EVENT(
        LKF_EventInteractiveFlag, [](PayloadWriter& w) { w.b(true).b(true); },
        FILL(LKF_EventInteractiveFlag, x.setSelectable(false); x.setCollision(false)), Event),
    GAME_EVENT(
        LKF_PuzzleBrickEvent, [](PayloadWriter& w) { w.b(false); }, FILL(LKF_PuzzleBrickEvent, x.setActive(true)),
        Event),
    // The colour is four floats (white), then the icon index.
    GAME_EVENT(
        LKF_ChangeBubbleIconColor, [](PayloadWriter& w) { w.f(1.0f).f(1.0f).f(1.0f).f(1.0f).u(kInvalid); },
        FILL(LKF_ChangeBubbleIconColor, x.setColor(Color(0.1f, 0.2f, 0.3f, 0.4f)); x.setIconIndex(2)), Event),
    GAME_EVENT(
        LKF_InteractiveDisplayEvent, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_InteractiveDisplayEvent, x.setDisplay(true)), Event),
    GAME_EVENT(
        LKF_InteractiveChangeSymmetryEvent, [](PayloadWriter& w) { w.i(0); },
        FILL(LKF_InteractiveChangeSymmetryEvent, x.setSymmetry(LKF_InteractiveChangeSymmetryEvent::PositiveX)), Event),
    GAME_EVENT(
        LKF_EventChangeInteractiveComponentFlags, [](PayloadWriter& w) { w.u(0); },
        FILL(LKF_EventChangeInteractiveComponentFlags, x.setUserMask(3)), Event),
    GAME_EVENT(LKF_EventForceInteraction, &noPayload, nullptr, Event),
    GAME_EVENT(
        LKF_HookEvent, [](PayloadWriter& w) { w.b(false); }, FILL(LKF_HookEvent, x.setHooked(true)), Event),
    GAME_EVENT(
        LKF_GoDepthEvent, [](PayloadWriter& w) { w.f(0.0f); }, FILL(LKF_GoDepthEvent, x.setDepth(-2.5f)), Event),
    GAME_EVENT(
        LKF_CustomAnimEvt, [](PayloadWriter& w) { w.u(kInvalid).u(kInvalid); },
        FILL(LKF_CustomAnimEvt, x.setAnimation(StringID(0x11u)); x.setEffect(StringID(0x22u))), Event),
    // Four bools; the speeds are left out while setSpeeds is off.
    GAME_EVENT(
        LKF_VehicleSettings_Evt, [](PayloadWriter& w) { w.b(false).b(false).b(true).b(false); },
        FILL(LKF_VehicleSettings_Evt, x.setFireEnabled(true); x.setAimEnabled(true); x.setMoveEnabled(false);
             x.setSetSpeeds(true); x.setForwardSpeed(2.0f); x.setBackwardSpeed(0.5f)),
        Event),
    GAME_EVENT(
        LKF_EventSwapMainCharacter, [](PayloadWriter& w) { w.i(-1); },
        FILL(LKF_EventSwapMainCharacter, x.setCharacter(MainChar13)), Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(CollectibleEvents, kCollectibleEvents)

TEST(CollectibleEvents, VehicleSpeedsTravelOnlyWithSetSpeeds)
{
    struct Case
    {
        const char* name;
        bool setSpeeds;
        Bytes data; // data-archive form, after the sender
    };
    const Case cases[] = {
        {"fixed speeds", false, PayloadWriter().b(true).b(false).b(true).b(false).out.bytes},
        {"new speeds", true, PayloadWriter().b(true).b(false).b(true).b(true).f(2.0f).f(0.25f).out.bytes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_VehicleSettings_Evt event;
        event.setFireEnabled(true);
        event.setSetSpeeds(c.setSpeeds);
        event.setForwardSpeed(2.0f);
        event.setBackwardSpeed(0.25f);
        Bytes expected = defaultSenderBytes();
        expected.insert(expected.end(), c.data.begin(), c.data.end());
        EXPECT_EQ(writeBinary(event, 0x80), expected);

        LKF_VehicleSettings_Evt read;
        ASSERT_TRUE(readBinary(expected, read, 0x40));
        EXPECT_TRUE(read.getFireEnabled());
        EXPECT_EQ(read.getSetSpeeds(), c.setSpeeds);
        EXPECT_EQ(read.getForwardSpeed(), c.setSpeeds ? 2.0f : 1.0f);
        EXPECT_EQ(read.getBackwardSpeed(), c.setSpeeds ? 0.25f : 1.0f);
    }

    // The reader goes by the flag it has just read: an event that held
    // setSpeeds reads four values when the data says off.
    LKF_VehicleSettings_Evt wasSet;
    wasSet.setSetSpeeds(true);
    ASSERT_TRUE(readBinary(cases[0].data, wasSet, 0x4));
    EXPECT_FALSE(wasSet.getSetSpeeds());
    EXPECT_EQ(wasSet.getForwardSpeed(), 1.0f);
}

TEST(CollectibleEvents, RuntimeFieldsStayOutOfCopies)
{
    LKF_EventWikiTouch touch;
    touch.setClose(true);
    touch.setChoosePage(true);
    touch.setHistoricPage(true);
    EXPECT_TRUE(writeBinary(touch, 0x8).empty());

    GameEventTests::TestEventFactory factory;
    factory.add<LKF_EventWikiTouch>();
    factory.add<LKF_InteractiveDisplayEvent>();
    std::unique_ptr<Event> clone(cloneEvent(&touch));
    ASSERT_NE(clone, nullptr);
    const auto& copy = static_cast<const LKF_EventWikiTouch&>(*clone);
    EXPECT_FALSE(copy.getClose());
    EXPECT_FALSE(copy.getChoosePage());
    EXPECT_FALSE(copy.getHistoricPage());

    LKF_InteractiveDisplayEvent display;
    display.setDisplay(true);
    display.setTapped(true);
    std::unique_ptr<Event> displayClone(cloneEvent(&display));
    ASSERT_NE(displayClone, nullptr);
    EXPECT_TRUE(static_cast<const LKF_InteractiveDisplayEvent&>(*displayClone).getDisplay());
    EXPECT_FALSE(static_cast<const LKF_InteractiveDisplayEvent&>(*displayClone).getTapped());
}

TEST(CollectibleEvents, BubbleIconColourStartsWhiteWhateverTheMemoryHeld)
{
    // Built in place over leftover bytes, as a load-in-place block would.
    alignas(LKF_ChangeBubbleIconColor) unsigned char memory[sizeof(LKF_ChangeBubbleIconColor)];
    std::memset(memory, 0x7F, sizeof(memory));
    LKF_ChangeBubbleIconColor* event =
        LKF_ChangeBubbleIconColor::CreatePlacementNewObjectStatic(reinterpret_cast<char*>(memory));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(writeBinary(*event, 0x8), PayloadWriter().f(1.0f).f(1.0f).f(1.0f).f(1.0f).u(kInvalid).out.bytes);
    event->~LKF_ChangeBubbleIconColor();
}
