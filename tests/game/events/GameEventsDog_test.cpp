// Orders, interaction and noises between the player character, the dog and
// the non-player characters.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const ObjectRef kRef(0x0A0B0C0Du);

const std::vector<GameEventCase> kDogEvents = {
    GAME_EVENT(LKF_EventViensIci, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventVaCherche, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventItemInHand, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventObey, &noPayload, nullptr, Event),
    // orderKind, anim, lookAhead, stay, duration, interruptible.
    GAME_EVENT(
        LKF_EventObeyLD, [](PayloadWriter& w) { w.i(0).u(0xFFFFFFFFu).b(false).b(false).f(5.0f).b(true); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventObeyLD&>(e);
            x.setOrderKind(LKF_EventObeyLD::playAnim);
            x.setAnim(StringID(0x11223344u));
            x.setLookAhead(true);
            x.setStay(true);
            x.setDuration(-1.0f);
            x.setInterruptible(false);
            x.setMoveMode(2);
            x.setActivator(kRef);
        },
        Event),
    GAME_EVENT(LKF_EventInteract, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventPLayWithMe, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventDisturbedMe, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventStateChange, &noPayload, nullptr, Event),
    GAME_EVENT(
        LKF_EventSound, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<LKF_EventSound&>(e).setIgnore(true); }, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(GameEventsDog, kDogEvents)

// Six classes keep an activator of their own (the target of the order, the
// object that made the noise); it is a runtime field, so a copy through data
// has none. The others keep the base's answers.
TEST(GameEventsDog, OwnActivatorIsKeptButNotSerialized)
{
    for (const GameEventCase& c : kDogEvents)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Event> event(c.create());
        event->setActivator(kRef);
        const std::string name = c.name;
        const bool ownActivator = name != "LKF_EventItemInHand" && name != "LKF_EventPLayWithMe" &&
                                  name != "LKF_EventDisturbedMe" && name != "LKF_EventStateChange";
        EXPECT_EQ(event->getActivator(), ownActivator ? kRef : ObjectRef::InvalidRef);

        std::unique_ptr<Event> copy(c.create());
        ASSERT_TRUE(readBinary(writeBinary(*event, 0x80), *copy, 0x40));
        EXPECT_FALSE(copy->getActivator().isValid());
    }
}

TEST(GameEventsDog, RuntimeFieldsStayOutOfTheCopies)
{
    LKF_EventObeyLD order;
    order.setMoveMode(2);
    LKF_EventObeyLD orderCopy;
    ASSERT_TRUE(readBinary(writeBinary(order, 0x80), orderCopy, 0x40));
    EXPECT_EQ(orderCopy.getMoveMode(), 0u);

    LKF_EventItemInHand inHand;
    inHand.setItem(kRef);
    LKF_EventItemInHand inHandCopy;
    ASSERT_TRUE(readBinary(writeBinary(inHand, 0x80), inHandCopy, 0x40));
    EXPECT_FALSE(inHandCopy.getItem().isValid());
}

TEST(GameEventsDog, SoundIgnoreIsReachedThroughItsVirtualOperations)
{
    LKF_EventSound sound;
    LKF_EventSound& asSound = sound;
    asSound.setIgnore(true);
    EXPECT_TRUE(asSound.getIgnore());
    EXPECT_EQ(writeBinary(sound, 0x8), PayloadWriter().b(true).out.bytes);
}
