// The draggable object: its rail from the linked actors cut to whole steps,
// the ways it may move, its steps, its slide speed and its generic events.

#include "ItemWorld.h"

#include "LKF/GPE/DraggableObject.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
class DraggableTest : public ItemWorldTest::ItemWorld
{
protected:
    // A draggable at x with linked actors at the given x (all at height 0),
    // loaded and activated.
    LKF_DraggableObject* draggable(f32 x, std::initializer_list<f32> ends, f32 step = 2.2f, bool flipped = false,
                                   u32 itemType = 14)
    {
        auto* item = addItem<LKF_DraggableObject>(x, 0.0f, itemType);
        item->getActor()->setIsFlipped(flipped);
        item->setStepLength(step);
        int index = 0;
        for (f32 end : ends)
        {
            const std::string name = "end" + std::to_string(m_names++) + "_" + std::to_string(index++);
            Actor* linked = addLinkedChild(item->getActor(), name.c_str(), m_recorder, {});
            linked->set2DPos(Vec2d(end, 0.0f));
        }
        if (ends.size() == 0)
            add<LinkComponent>(item->getActor());
        item->onFinalizeLoad();
        item->onBecomeActive();
        return item;
    }
    static void send(LKF_DraggableObject* item, u32 id, bool value = true)
    {
        EventGeneric generic;
        generic.setId(StringID(id));
        generic.setValue(value);
        item->onEvent(&generic);
    }

    // A straight ground edge through the origin at that angle, the object's
    // body stuck to it.
    StickToPolylinePhysComponent* stickTo(LKF_DraggableObject* item, f32 angle)
    {
        m_ground = std::make_unique<PolyLine>();
        m_ground->addPoint(Vec2d(-20.0f * std::cos(angle), -20.0f * std::sin(angle)));
        m_ground->addPoint(Vec2d(20.0f * std::cos(angle), 20.0f * std::sin(angle)));
        m_ground->executeRecomputeData();
        auto* phys = add<StickToPolylinePhysComponent>(item->getActor());
        phys->setStickedEdge(m_ground.get(), 0);
        return phys;
    }

    Recorder m_recorder;
    int m_names = 0;
    std::unique_ptr<PolyLine> m_ground;
};

TEST_F(DraggableTest, TheRailIsCutToWholeStepsAndTheEndsStopTheMoves)
{
    // Two linked actors 5.0 apart, the right one first.
    LKF_DraggableObject* item = draggable(3.0f, {6.0f, 1.0f});
    stickTo(item, 0.0f);
    EXPECT_FLOAT_EQ(item->getRailMin().x, 1.0f);
    EXPECT_NEAR(item->getRailLength(), 4.4f, 1e-5f);
    EXPECT_NEAR(item->getRailMax().x, 5.4f, 1e-5f);

    // Steps 0, 1 and 2; the last step refuses a move right within 0.1 of
    // the end, the first one a move left. The next step counts from the
    // step the update stored: n + 1 on the last one, n past the rail.
    const struct
    {
        f32 x;
        u32 step, next;
        bool left, right;
    } cases[] = {
        {1.0f, 0, 1, false, true}, {1.05f, 0, 1, false, true}, {1.15f, 0, 1, true, true},   {3.2f, 1, 2, true, true},
        {5.25f, 2, 3, true, true}, {5.35f, 2, 3, true, false}, {-40.0f, 0, 1, false, true}, {9.0f, 4, 2, true, false},
    };
    for (const auto& c : cases)
    {
        item->getActor()->set2DPos(Vec2d(c.x, 0.0f));
        EXPECT_EQ(item->getCurrentSnapId(), c.step) << "x " << c.x;
        item->Update(1.0f / 60.0f);
        EXPECT_EQ(item->getSnapIndex(), c.step) << "x " << c.x;
        EXPECT_EQ(item->getNextSnapId(), c.next) << "x " << c.x;
        EXPECT_EQ(item->canMoveLeft(), c.left) << "x " << c.x;
        EXPECT_EQ(item->canMoveRight(), c.right) << "x " << c.x;
    }
    // Moved since the last update: the next step still follows the stored
    // one (step 1 at 3.2), not the live position on step 0.
    item->getActor()->set2DPos(Vec2d(3.2f, 0.0f));
    item->Update(1.0f / 60.0f);
    item->getActor()->set2DPos(Vec2d(1.0f, 0.0f));
    EXPECT_EQ(item->getNextSnapId(), 2u);

    item->getActor()->set2DPos(Vec2d(3.25f, 0.0f));
    EXPECT_TRUE(item->isOnSnap()) << "within 0.1 of step 1 at 3.2";
    EXPECT_TRUE(item->isOnSnap(1));
    EXPECT_FALSE(item->isOnSnap(2));
    item->getActor()->set2DPos(Vec2d(3.5f, 0.0f));
    EXPECT_FALSE(item->isOnSnap());
}

TEST_F(DraggableTest, RailEndsComeFromTheLinksAndAShortRailGrowsToOneStepTowardsTheFacing)
{
    const struct
    {
        const char* name;
        f32 x;
        std::initializer_list<f32> ends;
        bool flipped;
        f32 min, max;
    } cases[] = {
        {"no link: one step to the right", 2.0f, {}, false, 2.0f, 4.2f},
        {"no link, flipped: one step to the left", 2.0f, {}, true, -0.2f, 2.0f},
        {"one link: from the object to it", 2.0f, {7.0f}, false, 2.0f, 6.4f},
        {"one link on the left", 2.0f, {-3.0f}, false, -3.0f, 1.4f},
        {"short rail, flipped: cut to nothing, then a step left", 2.0f, {1.0f, 2.5f}, true, -1.2f, 1.0f},
        {"the object outside its rail", 9.0f, {0.0f, 4.5f}, false, 0.0f, 4.4f},
    };
    for (const auto& c : cases)
    {
        LKF_DraggableObject* item = draggable(c.x, c.ends, 2.2f, c.flipped);
        EXPECT_NEAR(item->getRailMin().x, c.min, 1e-5f) << c.name;
        EXPECT_NEAR(item->getRailMax().x, c.max, 1e-5f) << c.name;
        EXPECT_NEAR(item->getRailLength(), c.max - c.min, 1e-5f) << c.name;
    }
}

TEST_F(DraggableTest, WithoutALinkComponentThePreviousRailStays)
{
    auto* item = addItem<LKF_DraggableObject>(1.0f, 0.0f, 14);
    item->setStepLength(1.0f);
    item->setRail(Vec2d(0.0f, 0.0f), Vec2d(3.5f, 0.0f));
    item->onFinalizeLoad();
    item->getActor()->set2DPos(Vec2d(8.0f, 0.0f));
    item->onBecomeActive();
    EXPECT_FLOAT_EQ(item->getRailMin().x, 0.0f);
    EXPECT_FLOAT_EQ(item->getRailMax().x, 3.0f);
    EXPECT_EQ(item->getSavedPosition(), Vec2d(8.0f, 0.0f));
}

TEST_F(DraggableTest, WithoutAPositiveStepThereIsNoRail)
{
    for (f32 step : {0.0f, -2.0f, NAN})
    {
        LKF_DraggableObject* item = draggable(3.0f, {0.0f, 10.0f}, step);
        EXPECT_FALSE(item->hasRail()) << step;
        EXPECT_EQ(item->getRailMin(), Vec2d(3.0f, 0.0f)) << step;
        EXPECT_EQ(item->getRailMax(), Vec2d(3.0f, 0.0f)) << step;
        EXPECT_FALSE(item->canMoveLeft()) << step;
        EXPECT_FALSE(item->canMoveRight()) << step;
        EXPECT_EQ(item->getCurrentSnapId(), 0u) << step;
        EXPECT_EQ(item->getNextSnapId(), 0u) << step;
    }
}

TEST_F(DraggableTest, DragDirectionFacingAndTheKnockedDownKindChooseTheWays)
{
    const struct
    {
        const char* name;
        u32 direction;
        bool flipped;
        u32 itemType;
        bool left, right;
    } cases[] = {
        {"both ways", 2, false, 14, true, true},
        {"direction 0", 0, false, 14, true, false},
        {"direction 1", 1, false, 14, false, true},
        {"flipped, direction 0: right only", 0, true, 14, false, true},
        {"flipped, direction 0, knocked-down kind: left only", 0, true, 20, true, false},
        {"direction 0, knocked-down kind", 0, false, 20, false, true},
        {"a direction outside 0 to 2: neither way", 3, false, 14, false, false},
        {"a direction outside 0 to 2, flipped: neither way", 3, true, 14, false, false},
    };
    for (const auto& c : cases)
    {
        LKF_DraggableObject* item = draggable(3.0f, {0.0f, 6.6f}, 2.2f, c.flipped, c.itemType);
        item->setDragDirection(c.direction);
        EXPECT_EQ(item->canMoveLeft(), c.left) << c.name;
        EXPECT_EQ(item->canMoveRight(), c.right) << c.name;
        item->setLocked(true);
        EXPECT_FALSE(item->canMoveLeft() || item->canMoveRight()) << c.name << ", locked";
    }
}

TEST_F(DraggableTest, SlideSpeedFollowsTheSlopeBetweenItsAngles)
{
    auto* item = addItem<LKF_DraggableObject>(0.0f, 0.0f, 14);
    // Speed 20, angles 0.1 to 0.4, acceleration 1: from rest on the steepest
    // slope it gains 20/60 per update, downhill (towards -x on a rising
    // edge).
    EXPECT_NEAR(item->computeSlideSpeed(0.4f, 0.0f), -20.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(item->computeSlideSpeed(-0.6f, 0.0f), 20.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(item->computeSlideSpeed(0.25f, 0.0f), -0.5f * 20.0f * 0.5f / 60.0f, 1e-5f);
    EXPECT_NEAR(item->computeSlideSpeed(0.1f, 3.0f), 3.0f, 1e-6f) << "at the lowest angle nothing is added";

    // Equal angles: full speed above them instead of 0/0.
    LKF_DraggableObject::SlideSettings slide;
    slide.minAngle = 0.2f;
    slide.maxAngle = 0.2f;
    item->setSlide(slide);
    const f32 s = item->computeSlideSpeed(-0.3f, 0.0f);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_NEAR(s, 20.0f / 60.0f, 1e-5f);
}

TEST_F(DraggableTest, KnockFreezeReleaseAndLockEvents)
{
    // Any kind: the knock flips toggled and marks the object knocked; it
    // stays offered.
    LKF_DraggableObject* crate = draggable(3.0f, {0.0f, 6.6f});
    send(crate, LKF_DraggableObject::Event_Knocked);
    EXPECT_TRUE(crate->isKnocked());
    EXPECT_TRUE(crate->isToggled());
    EXPECT_TRUE(crate->isActive());
    EXPECT_FALSE(crate->isFrozen());
    send(crate, LKF_DraggableObject::Event_Knocked);
    EXPECT_FALSE(crate->isToggled()) << "an even number of knocks";

    // The lock event's flag opens the object; freeze and release.
    send(crate, LKF_DraggableObject::Event_Lock, false);
    EXPECT_TRUE(crate->isLocked());
    EXPECT_FALSE(crate->canMoveLeft());
    send(crate, LKF_DraggableObject::Event_Lock, true);
    EXPECT_FALSE(crate->isLocked());
    send(crate, LKF_DraggableObject::Event_Freeze);
    EXPECT_TRUE(crate->isFrozen());
    send(crate, LKF_DraggableObject::Event_Release);
    EXPECT_FALSE(crate->isFrozen());

    // The knocked-down kind goes down for good: frozen, no longer offered,
    // also after a checkpoint and a new activation.
    LKF_DraggableObject* low = draggable(3.0f, {0.0f, 6.6f}, 2.2f, false, LKF_DraggableObject::ItemType_Down);
    EXPECT_TRUE(low->isActive());
    send(low, LKF_DraggableObject::Event_Knocked);
    EXPECT_TRUE(low->isKnocked());
    EXPECT_TRUE(low->isFrozen());
    EXPECT_FALSE(low->isActive());
    low->getActor()->set2DPos(Vec2d(5.0f, 0.0f));
    low->onCheckpointLoaded();
    EXPECT_EQ(low->getActor()->get2DPos(), Vec2d(3.0f, 0.0f)) << "back to its saved place";
    EXPECT_FALSE(low->isActive());
    low->onBecomeActive();
    EXPECT_FALSE(low->isActive());
}
TEST_F(DraggableTest, AttachBindsToTheCarriersTaggedAttachAndReleaseUnbinds)
{
    // Two carriers tagged "ATTACH" between an untagged end: each is bound in
    // turn, so the last one carries the object. The body is left as it is:
    // binding and unbinding neither switch it off nor back on.
    auto* item = addItem<LKF_DraggableObject>(3.0f, 0.0f, 14);
    Actor* self = item->getActor();
    addLinkedChild(self, "drag_end", m_recorder, {});
    Actor* first = addLinkedChild(self, "drag_carrier_a", m_recorder, {}, StringID("ATTACH"));
    Actor* second = addLinkedChild(self, "drag_carrier_b", m_recorder, {}, StringID("ATTACH"));
    auto* phys = add<StickToPolylinePhysComponent>(self);
    item->onFinalizeLoad();
    item->onBecomeActive();

    send(item, LKF_DraggableObject::Event_Attach, true);
    EXPECT_NE(self->getBoundParent(), first);
    EXPECT_EQ(self->getBoundParent(), second);
    EXPECT_FALSE(phys->getDisabled());

    send(item, LKF_DraggableObject::Event_Attach, false);
    EXPECT_EQ(self->getBoundParent(), nullptr);
    EXPECT_FALSE(phys->getDisabled());

    // Frozen while carried, the object stays frozen once unbound.
    send(item, LKF_DraggableObject::Event_Attach, true);
    send(item, LKF_DraggableObject::Event_Freeze);
    EXPECT_TRUE(phys->getDisabled());
    send(item, LKF_DraggableObject::Event_Attach, false);
    EXPECT_EQ(self->getBoundParent(), nullptr);
    EXPECT_TRUE(phys->getDisabled());
    EXPECT_TRUE(item->isFrozen());
}

TEST_F(DraggableTest, OnASlopeTheFreeObjectSlidesDownhillUnlessSomethingHoldsIt)
{
    const f32 slope = 0.4f;
    const f32 dt = 1.0f / 60.0f;
    const struct
    {
        const char* name;
        f32 x;
        int knocks;
        f32 slideSpeed;
        bool slides;
    } cases[] = {
        {"free on its rail", 3.0f, 0, 20.0f, true}, {"after one knock", 3.0f, 1, 20.0f, false},
        {"after two knocks", 3.0f, 2, 20.0f, true}, {"sliding switched off", 3.0f, 0, 0.0f, false},
        {"at its left end", 0.0f, 0, 20.0f, false}, {"right of its rail", 7.0f, 0, 20.0f, false},
    };
    for (const auto& c : cases)
    {
        LKF_DraggableObject* item = draggable(c.x, {0.0f, 6.6f});
        StickToPolylinePhysComponent* phys = stickTo(item, slope);
        LKF_DraggableObject::SlideSettings slide;
        slide.speed = c.slideSpeed;
        item->setSlide(slide);
        for (int i = 0; i < c.knocks; ++i)
            send(item, LKF_DraggableObject::Event_Knocked);
        phys->setSpeed(Vec2d(0.5f, 0.0f));
        item->Update(dt);
        if (c.slides)
        {
            // From a speed of 0.5 towards -20 on the steepest slope: down the
            // edge, that is towards -x.
            const f32 s = 0.5f + (-20.0f - 0.5f) / 60.0f;
            EXPECT_NEAR(phys->getSpeed().x, s * std::cos(slope), 1e-4f) << c.name;
            EXPECT_NEAR(phys->getSpeed().y, s * std::sin(slope), 1e-4f) << c.name;
        }
        else
        {
            EXPECT_EQ(phys->getSpeed(), Vec2d(0.0f, 0.0f)) << c.name;
        }
        // The actor's angle follows the edge at its rate.
        EXPECT_NEAR(item->getActor()->getAngle(), slope - slope * 10.0f * dt, 1e-5f) << c.name;
    }
}

TEST_F(DraggableTest, OnFlatGroundItSlowsDownAndTheUpdateKeepsItsStepAndPosition)
{
    LKF_DraggableObject* item = draggable(3.0f, {0.0f, 6.6f});
    StickToPolylinePhysComponent* phys = stickTo(item, 0.0f);
    phys->setSpeed(Vec2d(2.0f, 0.0f));
    item->getActor()->set2DPos(Vec2d(4.3f, 0.0f));
    item->Update(0.1f);
    EXPECT_NEAR(phys->getSpeed().x, 2.0f * 0.995f, 1e-5f);
    EXPECT_EQ(item->getSnapIndex(), 2u);
    EXPECT_EQ(item->getSavedPosition(), Vec2d(4.3f, 0.0f));

    // Frozen, it does nothing.
    send(item, LKF_DraggableObject::Event_Freeze);
    item->getActor()->set2DPos(Vec2d(1.0f, 0.0f));
    item->Update(0.1f);
    EXPECT_EQ(item->getSnapIndex(), 2u);
    EXPECT_EQ(item->getSavedPosition(), Vec2d(4.3f, 0.0f));
}

TEST_F(DraggableTest, LevelDataAndCheckpointStateReadBackWhole)
{
    auto bytesOf = [](LKF_DraggableObject& item, u32 flags)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary serializer(&archive, false);
        item.Serialize(&serializer, flags);
        EXPECT_FALSE(serializer.hasFailed());
        return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
    };
    auto read = [](const std::vector<u8>& bytes, LKF_DraggableObject& item, u32 flags)
    {
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary serializer(&archive, false);
        item.Serialize(&serializer, flags);
        return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
    };

    LKF_DraggableObject* item = draggable(3.0f, {0.0f, 6.6f}, 1.5f);
    item->setLocked(true);
    item->setGrabPointFromLink(true);
    LKF_DraggableObject::SlideSettings slide;
    slide.speed = 7.0f;
    slide.maxAngle = 0.6f;
    item->setSlide(slide);
    item->getActor()->set2DPos(Vec2d(4.5f, 0.0f));
    send(item, LKF_DraggableObject::Event_Knocked);
    item->getActor()->set2DPos(Vec2d(4.5f, 0.0f));

    LKF_DraggableObject level;
    ASSERT_TRUE(read(bytesOf(*item, ESerialize_Data_Save), level, ESerialize_Data_Load));
    EXPECT_FLOAT_EQ(level.getStepLength(), 1.5f);
    EXPECT_TRUE(level.isLocked());
    EXPECT_TRUE(level.getGrabPointFromLink());
    EXPECT_FLOAT_EQ(level.getSlide().speed, 7.0f);
    EXPECT_FLOAT_EQ(level.getSlide().maxAngle, 0.6f);
    EXPECT_FALSE(level.isKnocked()) << "level data carries no checkpoint state";

    LKF_DraggableObject restored;
    ASSERT_TRUE(read(bytesOf(*item, ESerialize_Checkpoint_Save), restored, ESerialize_Checkpoint_Load));
    EXPECT_TRUE(restored.isKnocked());
    EXPECT_EQ(restored.getSavedPosition(), Vec2d(3.0f, 0.0f));

    // A cut stream fails to read.
    std::vector<u8> cut = bytesOf(*item, ESerialize_Checkpoint_Save);
    cut.resize(cut.size() - 3);
    LKF_DraggableObject broken;
    EXPECT_FALSE(read(cut, broken, ESerialize_Checkpoint_Load));
}
} // namespace
