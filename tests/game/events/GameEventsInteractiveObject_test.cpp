// Events that steer interactive objects, reactive characters and the player
// character: identity, golden payloads written from the class descriptions,
// round trips and creation from data.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kInteractiveObjectEvents = {
    GAME_EVENT(
        LKF_EventActorRea_ChangeHitFlag, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventActorRea_ChangeHitFlag, x.setCanBeHit(true)), Event),
    GAME_EVENT(
        LKF_EventHidePlayer, [](PayloadWriter& w) { w.b(true).b(true); },
        FILL(LKF_EventHidePlayer, x.setHide(false); x.setSneakMode(false)), Event),
    GAME_EVENT(
        LKF_EventHighlightPlayer, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventHighlightPlayer, x.setHighlight(true)), Event),
    GAME_EVENT(
        LKF_EventDisguiseScreen, [](PayloadWriter& w) { w.b(true).b(true); },
        FILL(LKF_EventDisguiseScreen, x.setEnable(false); x.setUpdateCostume(false)), Event),
    GAME_EVENT(
        LKF_EventReceptacleItemTypes, [](PayloadWriter& w) { w.i(0).i(0).b(true); },
        FILL(LKF_EventReceptacleItemTypes, x.setAcceptedType(ItemType_None); x.setAuthorizedWrongType(ItemType_Key);
             x.setClearLists(false)),
        Event),
    // The tag before the five flags.
    GAME_EVENT(
        LKF_EventSetBindChilds, [](PayloadWriter& w) { w.u(kInvalid).b(false).b(false).b(false).b(false).b(false); },
        FILL(LKF_EventSetBindChilds, x.setBind(true); x.setTag(StringID(0x99u)); x.setUseParentFlip(true);
             x.setUseParentScale(true); x.setUseParentAlpha(true); x.setDestroyWithParent(true)),
        Event),
    GAME_EVENT(
        LKF_EventLaunchCelebration, [](PayloadWriter& w) { w.b(false); },
        FILL(LKF_EventLaunchCelebration, x.setPlayLinkedSequence(true)), Event),
    GAME_EVENT(LKF_EventReset, &noPayload, nullptr, Event),
    GAME_EVENT(
        LKF_EventEnable, [](PayloadWriter& w) { w.b(true); }, FILL(LKF_EventEnable, x.setEnable(false)), Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(InteractiveObjectEvents, kInteractiveObjectEvents)

TEST(InteractiveObjectEvents, FieldsTravelInPayloadOrder)
{
    // One field set at a time, so that two fields swapped in the payload show.
    struct Case
    {
        const char* name;
        Event* (*create)();
        void (*set)(Event&);
        Bytes payload; // checkpoint form
    };
    const Case cases[] = {
        {"bind tag", &createEvent<LKF_EventSetBindChilds>, FILL(LKF_EventSetBindChilds, x.setTag(StringID(0x0A0Bu))),
         PayloadWriter().u(0x0A0Bu).b(false).b(false).b(false).b(false).b(false).out.bytes},
        {"bind flag", &createEvent<LKF_EventSetBindChilds>, FILL(LKF_EventSetBindChilds, x.setBind(true)),
         PayloadWriter().u(kInvalid).b(true).b(false).b(false).b(false).b(false).out.bytes},
        {"bind scale", &createEvent<LKF_EventSetBindChilds>, FILL(LKF_EventSetBindChilds, x.setUseParentScale(true)),
         PayloadWriter().u(kInvalid).b(false).b(false).b(true).b(false).b(false).out.bytes},
        {"bind destroy", &createEvent<LKF_EventSetBindChilds>,
         FILL(LKF_EventSetBindChilds, x.setDestroyWithParent(true)),
         PayloadWriter().u(kInvalid).b(false).b(false).b(false).b(false).b(true).out.bytes},
        {"wrong type", &createEvent<LKF_EventReceptacleItemTypes>,
         FILL(LKF_EventReceptacleItemTypes, x.setAuthorizedWrongType(ItemType_None)),
         PayloadWriter().i(0).i(-1).b(true).out.bytes},
        {"sneak", &createEvent<LKF_EventHidePlayer>, FILL(LKF_EventHidePlayer, x.setSneakMode(false)),
         PayloadWriter().b(true).b(false).out.bytes},
        {"costume", &createEvent<LKF_EventDisguiseScreen>, FILL(LKF_EventDisguiseScreen, x.setUpdateCostume(false)),
         PayloadWriter().b(true).b(false).out.bytes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Event> event(c.create());
        c.set(*event);
        EXPECT_EQ(writeBinary(*event, 0x8), c.payload);
    }
}
