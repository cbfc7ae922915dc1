// The receptacle: what it takes and hands back, the outcome senders and
// bubbles, the reward, the holding options, its events, and the held item
// across a checkpoint.

#include "ItemWorld.h"

#include "../../support/SkeletalRig.h"

#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
const StringID ReceptacleTestGoodBubble(0xF1AAB2DBu);
const StringID ReceptacleTestTakenBubble(0x4BECD4A7u);

std::vector<u8> receptacleWrite(ActorComponent& component, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

bool receptacleRead(const std::vector<u8>& bytes, ActorComponent& component, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

class ReceptacleTest : public ItemWorldTest::ItemWorld
{
protected:
    // A loaded, active receptacle taking type 3 (and type 7 as a wrong but
    // taken one); each outcome sender sends a generic event named after it
    // to the linked "slotDoor" each time; the bubbles of the good and the taken
    // outcomes are linked with their tags.
    LKF_Receptacle* addReceptacle()
    {
        auto* receptacle = addItem<LKF_Receptacle>(0.0f, 0.0f, 34);
        receptacle->setGoodTypes({3});
        receptacle->setBadAuthorizeTypes({7});
        const char* names[] = {"GOOD_PLACED", "GOOD_ITEM", "TAKEN_PLACED", "BAD_ITEM"};
        for (u32 list = 0; list < 4; ++list)
        {
            auto* event = new EventGeneric();
            event->setId(StringID(names[list]));
            EventSender& sender = receptacle->addSender(LKF_Receptacle::SenderList(list));
            sender.setEvent(event);
            sender.m_once = false;
        }
        receptacle->addSender(LKF_Receptacle::Senders_Refused);
        const std::initializer_list<u32> heard = {EventTrigger::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic()};
        addLinkedChild(receptacle->getActor(), "slotDoor", m_door, heard);
        addLinkedChild(receptacle->getActor(), "goodBubble", m_goodBubble, heard, ReceptacleTestGoodBubble);
        addLinkedChild(receptacle->getActor(), "takenBubble", m_takenBubble, heard, ReceptacleTestTakenBubble);
        receptacle->onFinalizeLoad();
        receptacle->onBecomeActive();
        return receptacle;
    }
    ActorRef item(u32 itemType, f32 x = 3.0f)
    {
        return ActorRef(addItem<LKF_InteractiveGenComponent>(x, 0.0f, itemType)->getActor()->getRef());
    }
    // What the door heard, "TRIGGER" for a trigger.
    std::vector<std::string> heard() const
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < m_door.classes.size(); ++i)
        {
            if (m_door.classes[i] == EventTrigger::GetClassCRCStatic())
                out.push_back("TRIGGER");
            else
            {
                for (const char* name : {"GOOD_PLACED", "GOOD_ITEM", "TAKEN_PLACED", "BAD_ITEM"})
                {
                    if (m_door.ids[i] == StringID(name))
                        out.push_back(name);
                }
            }
        }
        return out;
    }
    static bool destroyed(const ActorRef& ref)
    {
        const Actor* actor = ref.getActor();
        return actor != nullptr && actor->hasStatus(Pickable::Status_DestructionRequested);
    }

    Recorder m_door;
    Recorder m_goodBubble;
    Recorder m_takenBubble;
};

using ReceptacleHeard = std::vector<std::string>;

TEST_F(ReceptacleTest, AGoodItemIsTakenAndTheRewardHandedBackInsteadOfTheOldItem)
{
    LKF_Receptacle* receptacle = addReceptacle();
    EXPECT_EQ(receptacle->getPutAnim(), StringID("LEVER_PLUG"));
    const ActorRef old = item(3, 4.0f);
    ActorRef back;
    ASSERT_TRUE(receptacle->setItemInPlace(old, back));
    EXPECT_EQ(back, ActorRef());
    m_door.clear();
    m_goodBubble.clear();

    receptacle->setRewardActorPath(Path("world/reward.act"));
    receptacle->onGoodItem();
    EXPECT_EQ(receptacle->getStatus(), 1u);
    Actor* reward = addItem<LKF_InteractiveGenComponent>(5.0f, 0.0f, 9)->getActor();
    receptacle->onRewardSpawned(reward); // the spawner reports it ready
    EXPECT_EQ(LKF_InteractiveGenComponent::of(ActorRef(reward->getRef()))->getSpawnerRef(), refOf(receptacle));

    const ActorRef good = item(3);
    ASSERT_TRUE(receptacle->setItemInPlace(good, back));
    EXPECT_EQ(receptacle->getItemInPlace(), good);
    EXPECT_EQ(LKF_InteractiveGenComponent::of(good)->getStatus(), 1u) << "the held item is in use";
    EXPECT_EQ(good.getActor()->getPos(), Vec3d(0.0f, 0.0f, 0.0f)) << "placed on the receptacle";
    EXPECT_EQ(back, ActorRef(reward->getRef()));
    EXPECT_TRUE(destroyed(old)) << "the old item gives way to the reward";
    EXPECT_TRUE(receptacle->isActivated());
    EXPECT_FALSE(receptacle->isActive()) << "deactivated once rewarded";
    EXPECT_EQ(heard(), (ReceptacleHeard{"GOOD_ITEM", "GOOD_PLACED"}));
    ASSERT_EQ(m_goodBubble.ids.size(), 1u);
    EXPECT_EQ(m_goodBubble.ids[0], StringID("ON"));
    EXPECT_EQ(receptacle->getOpenBubbleTag(), ReceptacleTestGoodBubble);
}

TEST_F(ReceptacleTest, TheCharacterOnTheReceptacleHoldsAPlacedItemAtItsWaist)
{
    LKF_Receptacle* receptacle = addReceptacle();
    auto* character = add<LKF_Actor_Rea>(receptacle->getActor());
    const ActorRef given = item(3);
    ActorRef back;
    ASSERT_TRUE(receptacle->setItemInPlace(given, back));
    EXPECT_EQ(character->getHeldItem(), ActorRef()) << "no waist bone: nothing to hold it by";

    receptacle->setItemInPlace(ActorRef(), back);
    character->setWaistBoneIndex(0);
    const ActorRef next = item(7, 5.0f);
    ASSERT_TRUE(receptacle->setItemInPlace(next, back));
    EXPECT_EQ(character->getHeldItem(), next);
}

// A receptacle is finalized before its animation has loaded, as an actor's
// load runs them: the item bone it then finds in the loaded animation holds
// the placed item at the bone, at the receptacle's depth, turned half round.
TEST_F(ReceptacleTest, AnItemBoneThatLoadsAfterTheReceptacleHoldsThePlacedItem)
{
    auto* receptacle = addItem<LKF_Receptacle>(0.0f, 0.0f, 34, 0.25f);
    receptacle->setGoodTypes({3});
    auto* anim = add<AnimLightComponent>(receptacle->getActor());
    test::SkeletalRig rig({"root", "B_SNAP_ITEM"}, false);
    test::RigTrackDesc hold;
    hold.name = "hold";
    hold.bones = {{{0, 0, 0, 0}}, {{0, 1, -2, 0}}};
    hold.lastFrame = 30;
    rig.addTrack(hold);
    rig.bindSkeleton(*anim);
    receptacle->onFinalizeLoad();
    rig.attach(*anim);
    anim->Update(0.0f);
    receptacle->onResourceReady();
    receptacle->onBecomeActive();
    Vec3d bonePos;
    f32 boneAngle = 0.0f;
    ASSERT_TRUE(anim->getBonePos(1, bonePos));
    ASSERT_TRUE(anim->getBoneAngle(1, boneAngle));
    ASSERT_NE(Vec2d(bonePos.x, bonePos.y), Vec2d(0.0f, 0.0f)) << "the bone must lie off the offset's place";

    const ActorRef given = item(3);
    ActorRef back;
    ASSERT_TRUE(receptacle->setItemInPlace(given, back));
    receptacle->Update(1.0f / 60.0f);
    const Actor* held = given.getActor();
    EXPECT_NEAR(held->get2DPos().x, bonePos.x, 1e-4f);
    EXPECT_NEAR(held->get2DPos().y, bonePos.y, 1e-4f);
    EXPECT_FLOAT_EQ(held->getDepth(), 0.25f);
    EXPECT_NEAR(held->getAngle(), boneAngle + 3.1415927f, 1e-4f);
}

TEST_F(ReceptacleTest, OfferingsByListsHoldingOptionsAndAvailability)
{
    const struct
    {
        const char* name;
        bool snapItem;
        bool consumeItem;
        bool available;
        u32 offeredType;
        bool taken;
        bool comesBack;
        bool held;
        ReceptacleHeard heard;
    } cases[] = {
        {"good and held", true, false, true, 3, true, false, true, {"GOOD_PLACED"}},
        {"wrong but taken", true, false, true, 7, true, false, true, {"TAKEN_PLACED"}},
        {"wrong", true, false, true, 8, false, true, false, {}},
        {"not held: straight back", false, false, true, 3, true, true, false, {"GOOD_PLACED"}},
        {"consumed", true, true, true, 3, true, false, false, {"GOOD_PLACED"}},
        {"closed: refused", true, false, false, 3, false, false, false, {"TRIGGER"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_door.clear();
        LKF_Receptacle* receptacle = addReceptacle();
        LKF_Receptacle::Holding holding;
        holding.snapItem = c.snapItem;
        holding.consumeItem = c.consumeItem;
        holding.hideItem = true; // consumption wins over hiding
        receptacle->setHolding(holding);
        EventGeneric available;
        available.setId(StringID("Available"));
        available.setValue(c.available);
        receptacle->onEvent(&available);
        const ActorRef offered = item(c.offeredType);
        ActorRef back;
        EXPECT_EQ(receptacle->setItemInPlace(offered, back), c.taken);
        EXPECT_EQ(back, c.comesBack ? offered : ActorRef());
        EXPECT_EQ(receptacle->getItemInPlace(), c.held ? offered : ActorRef());
        EXPECT_EQ(destroyed(offered), c.consumeItem);
        EXPECT_EQ(heard(), c.heard);
    }
}

TEST_F(ReceptacleTest, TypeListsAnyTypeAndTheirChangeByEvent)
{
    LKF_Receptacle* receptacle = addReceptacle();
    receptacle->setGoodTypes({-1});
    receptacle->setBadAuthorizeTypes({-1});
    EXPECT_TRUE(receptacle->isGoodType(0)) << "-1 accepts even the empty hand";
    EXPECT_FALSE(receptacle->isBadAuthorizeType(5)) << "-1 is no wildcard among the wrong types";
    EXPECT_TRUE(receptacle->isBadAuthorizeType(u32(-1)));

    LKF_EventReceptacleItemTypes types;
    types.setAcceptedType(ItemType(12));
    types.setAuthorizedWrongType(ItemType(13));
    receptacle->onEvent(&types);
    EXPECT_FALSE(receptacle->isGoodType(5));
    EXPECT_TRUE(receptacle->isGoodType(12));
    EXPECT_TRUE(receptacle->isBadAuthorizeType(13));
    types.setClearLists(false);
    types.setAcceptedType(ItemType(14));
    receptacle->onEvent(&types);
    EXPECT_TRUE(receptacle->isGoodType(12) && receptacle->isGoodType(14));
}

TEST_F(ReceptacleTest, TheOpenBubbleFreesTheReceptacleWhenItReportsClosing)
{
    LKF_Receptacle* receptacle = addReceptacle();
    receptacle->onGoodItem();
    ActorRef back;
    receptacle->setItemInPlace(item(7), back);
    ASSERT_EQ(receptacle->getOpenBubbleTag(), ReceptacleTestTakenBubble);
    EventGeneric closed;
    closed.setId(StringID(0x2FD98C82u));
    closed.setSender(refOf(receptacle)); // not the bubble
    receptacle->onEvent(&closed);
    EXPECT_TRUE(receptacle->isBubbleOpen());
    LinkComponent* links = receptacle->getActor()->GetComponent<LinkComponent>();
    AIUtils::LinkIterator it(links);
    closed.setSender(it.getNextActorWithTag(ReceptacleTestTakenBubble)->getRef());
    receptacle->onEvent(&closed);
    EXPECT_FALSE(receptacle->isBubbleOpen());
    EXPECT_EQ(receptacle->getStatus(), 0u);
}

// The held item survives a checkpoint: it is taken back where it lies and
// its outcome is told again, without being handed back, destroyed or
// rewarded once more.
TEST_F(ReceptacleTest, TheHeldItemSurvivesACheckpointPlacedAgain)
{
    const struct
    {
        const char* name;
        u32 type;
        bool available;
        bool placed;
        bool good;
        ReceptacleHeard heard;
    } cases[] = {
        {"good item: its reward deactivates the box again", 3, true, true, true, {"GOOD_PLACED"}},
        {"wrong but taken", 7, true, true, false, {"TAKEN_PLACED"}},
        {"closed since: refused, still held where it lies", 3, false, false, false, {"TRIGGER"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_Receptacle* receptacle = addReceptacle();
        const ActorRef held = item(c.type);
        ActorRef back;
        ASSERT_TRUE(receptacle->setItemInPlace(held, back));
        const std::vector<u8> saved = receptacleWrite(*receptacle, ESerialize_Checkpoint_Save);

        m_door.clear();
        m_goodBubble.clear();
        m_takenBubble.clear();
        LKF_Receptacle* restored = addReceptacle();
        restored->setRewardActorPath(Path("world/reward.act"));
        const ActorRef reward = addActor(6.0f, 0.0f)->getRef();
        restored->onRewardSpawned(reward.getActor());
        EventGeneric available;
        available.setId(StringID("Available"));
        available.setValue(c.available);
        restored->onEvent(&available);
        EXPECT_FALSE(restored->isThereItemInPlace());
        ASSERT_TRUE(receptacleRead(saved, *restored, ESerialize_Checkpoint_Load));
        held.getActor()->setPos(Vec3d(9.0f, 9.0f, 0.0f));
        LKF_InteractiveGenComponent::of(held)->setStatus(0);
        restored->onCheckpointLoaded();
        EXPECT_EQ(restored->getItemInPlace(), held);
        EXPECT_EQ(held.getActor()->getPos(), c.placed ? Vec3d(0.0f, 0.0f, 0.0f) : Vec3d(9.0f, 9.0f, 0.0f));
        EXPECT_EQ(LKF_InteractiveGenComponent::of(held)->getStatus(), c.placed ? 1u : 0u);
        EXPECT_FALSE(destroyed(held));
        EXPECT_FALSE(destroyed(reward));
        EXPECT_EQ(restored->isActive(), !c.good);
        EXPECT_EQ(restored->isActivated(), c.good);
        EXPECT_EQ(heard(), c.heard);
        EXPECT_EQ(m_goodBubble.ids.size(), c.good ? 1u : 0u);
        EXPECT_EQ(m_takenBubble.ids.size(), c.placed && !c.good ? 1u : 0u);
    }
}

// The holding fields exist only for a held item and the deactivation flag
// only with a reward; the checkpoint holds the held item alone.
TEST_F(ReceptacleTest, TheDataHoldsItsConditionalFieldsOnlyWhenTheyApply)
{
    const struct
    {
        const char* name;
        bool snapItem;
        const char* rewardPath;
    } cases[] = {{"held, no reward", true, ""}, {"not held", false, ""}, {"held, rewarded", true, "world/gift.act"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* source = addItem<LKF_Receptacle>(0.0f, 0.0f, 34);
        LKF_Receptacle::Holding holding;
        holding.snapItem = c.snapItem;
        holding.itemOffset = Vec2d(0.5f, 1.0f);
        holding.pauseItem = true;
        source->setHolding(holding);
        source->setDogCanUse(true);
        source->setRewardActorPath(Path(c.rewardPath));
        source->setDeactivateOnReward(false);
        const std::vector<u8> bytes = receptacleWrite(*source, ESerialize_Data_Save);

        auto* copy = addItem<LKF_Receptacle>(0.0f, 0.0f, 34);
        ASSERT_TRUE(receptacleRead(bytes, *copy, ESerialize_Data_Load));
        EXPECT_EQ(copy->getHolding().snapItem, c.snapItem);
        EXPECT_EQ(copy->getHolding().itemOffset, c.snapItem ? Vec2d(0.5f, 1.0f) : Vec2d(0.0f, 0.0f));
        EXPECT_EQ(copy->getHolding().pauseItem, c.snapItem);
        EXPECT_TRUE(copy->getDogCanUse());
        EXPECT_EQ(copy->getDeactivateOnReward(), std::string(c.rewardPath).empty());
        EXPECT_EQ(copy->getItemType(), 34u);
    }
}
} // namespace
