// The stims manager: stims swept through the physics world's phantoms reach
// each touched collidable's actor once, with that actor's contacts; the
// sender hears of each delivery; shapes and stims are pooled.
#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "core/memory/Memory.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/StimsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
// An actor that records what it receives.
class Receiver : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventStim::GetClassCRCStatic()) && !m_record)
        {
            ++m_stimCount;
        }
        else if (event->IsClassCRC(EventStim::GetClassCRCStatic()))
        {
            ++m_stimCount;
            const auto* stim = static_cast<EventStim*>(event);
            Delivery delivery;
            delivery.collidable = stim->getReceiverCollidable();
            for (const SCollidableContact& contact : stim->getContacts())
                delivery.contacts.push_back(contact.m_collidableRef);
            m_stims.push_back(delivery);
            if (onStim)
                onStim(*static_cast<EventStim*>(event));
        }
        else if (event->IsClassCRC(EventStimNotify::GetClassCRCStatic()) && m_record)
        {
            m_notifies.push_back(*static_cast<EventStimNotify*>(event));
        }
    }
    struct Delivery
    {
        ObjectRef collidable;
        std::vector<ObjectRef> contacts;
    };
    std::vector<Delivery> m_stims;
    std::vector<EventStimNotify> m_notifies;
    std::function<void(EventStim&)> onStim;
    // Off: only counts (recording allocates).
    bool m_record = true;
    u32 m_stimCount = 0;
};

class StimsManagerTest : public ::testing::Test
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    StimsManagerTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_stims = std::make_unique<StimsManager>();
        m_sender = std::make_unique<Receiver>();
    }
    ~StimsManagerTest() override
    {
        m_stims.reset();
        for (PhysPhantom* phantom : m_phantoms)
        {
            m_world->removePhantom(phantom);
            m_world->deallocPhantom(phantom);
        }
        m_world.reset();
        m_actors.clear();
        m_polylineShapes.clear();
        m_polylines.clear();
        m_sender.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Receiver* actor()
    {
        m_actors.push_back(std::make_unique<Receiver>());
        return m_actors.back().get();
    }

    // A phantom (a circle of radius 0.5 by default) at x on the axis, owned
    // by owner.
    PhysPhantom* phantom(f32 x, const ObjectRef& owner, const PhysShape* shape = nullptr, u32 filter = 2)
    {
        PhysPhantomInitCommonInfo info;
        info.m_shape = shape ? shape : &m_circle;
        info.m_pos = Vec2d(x, 0.0f);
        info.m_owner = owner;
        info.m_collisionFilter = filter;
        PhysPhantom* made = m_world->allocPhantom(info);
        m_world->insertPhantom(made, 0.0f);
        made->updateAABB();
        m_phantoms.push_back(made);
        return made;
    }

    // A hit from the sender along the axis, from 0 to 10.
    HitStim* sendHit()
    {
        HitStim* hit = m_stims->requestStim<HitStim>(&m_circle);
        EXPECT_NE(hit, nullptr);
        if (hit == nullptr)
            return nullptr;
        hit->setSender(m_sender->getRef());
        hit->setPrevPos(Vec2d(0.0f, 0.0f));
        hit->setPos(Vec2d(10.0f, 0.0f));
        m_stims->sendStim(hit);
        return hit;
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<StimsManager> m_stims;
    std::unique_ptr<Receiver> m_sender;
    std::vector<std::unique_ptr<Receiver>> m_actors;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
    std::vector<std::unique_ptr<PhysShapePolyline>> m_polylineShapes;
    std::vector<PhysPhantom*> m_phantoms;
    PhysShapeCircle m_circle{0.5f};
};

TEST_F(StimsManagerTest, EachCollidableIsStimmedOnceWithItsActorsLaterContacts)
{
    Receiver* a = actor();
    Receiver* b = actor();
    // In sweep order: a (2), b (4), a again (6); and the sender's own
    // phantom (1), which it never hits.
    phantom(1.0f, m_sender->getRef());
    PhysPhantom* a1 = phantom(2.0f, a->getRef());
    PhysPhantom* b1 = phantom(4.0f, b->getRef());
    PhysPhantom* a2 = phantom(6.0f, a->getRef());
    sendHit();
    m_stims->update(0.016f);

    // a: twice (two collidables), the first delivery carrying both of its
    // contacts, the second only its own.
    ASSERT_EQ(a->m_stims.size(), 2u);
    EXPECT_EQ(a->m_stims[0].collidable, a1->getRef());
    EXPECT_EQ(a->m_stims[0].contacts, (std::vector<ObjectRef>{a1->getRef(), a2->getRef()}));
    EXPECT_EQ(a->m_stims[1].collidable, a2->getRef());
    EXPECT_EQ(a->m_stims[1].contacts, (std::vector<ObjectRef>{a2->getRef()}));
    ASSERT_EQ(b->m_stims.size(), 1u);
    EXPECT_EQ(b->m_stims[0].collidable, b1->getRef());
    EXPECT_TRUE(m_sender->m_stims.empty());

    // One notice per delivery, in delivery order, from the receiver.
    ASSERT_EQ(m_sender->m_notifies.size(), 3u);
    EXPECT_EQ(m_sender->m_notifies[0].getSender(), a->getRef());
    EXPECT_EQ(m_sender->m_notifies[0].getContactCollidable(), a1->getRef());
    EXPECT_EQ(m_sender->m_notifies[1].getSender(), b->getRef());
    EXPECT_EQ(m_sender->m_notifies[2].getContactCollidable(), a2->getRef());
    EXPECT_EQ(m_sender->m_notifies[2].getContactOwner(), a->getRef());
}

TEST_F(StimsManagerTest, StopPropagationEndsTheDeliveryAndLateStimsWaitAFrame)
{
    Receiver* first = actor();
    Receiver* second = actor();
    phantom(2.0f, first->getRef());
    phantom(4.0f, second->getRef());
    // The first receiver stops the stim and sends one of its own.
    first->onStim = [this, first](EventStim& stim)
    {
        stim.setStopPropagation(true);
        if (HitStim* answer = m_stims->requestStim<HitStim>(nullptr))
        {
            answer->setSender(first->getRef());
            m_stims->sendStim(answer);
        }
    };
    sendHit();
    m_stims->update(0.016f);
    EXPECT_EQ(first->m_stims.size(), 1u);
    EXPECT_TRUE(second->m_stims.empty());
    EXPECT_EQ(m_sender->m_notifies.size(), 1u);
    EXPECT_EQ(m_stims->getPendingCount(), 1u);
    m_stims->update(0.016f);
    EXPECT_EQ(m_stims->getPendingCount(), 0u);
}

TEST_F(StimsManagerTest, EdgesWhoseMaterialRefusesStimsAreSkipped)
{
    static GameMaterial_Template s_noStim;
    s_noStim.setNoStim(true);
    ZOR::Test::setEngineHookEntry(&GameMaterialHooks::find,
                                  [](const StringID& id) -> const GameMaterial_Template*
                                  { return id == StringID(0x5717u) ? &s_noStim : nullptr; });
    Receiver* owner = actor();
    // Two polylines of the same actor, in collision: the first's edge has
    // the refusing material, the second's none.
    std::vector<PhysPhantom*> made;
    for (f32 x : {2.0f, 4.0f})
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine& polyline = *m_polylines.back();
        polyline.addPoint(Vec2d(x, -1.0f));
        polyline.addPoint(Vec2d(x, 1.0f));
        polyline.executeRecomputeData();
        polyline.setOwnerActorRef(owner->getRef());
        if (x == 2.0f)
            polyline.getPointList().setGameMaterial(StringID(0x5717u));
        m_polylineShapes.push_back(std::make_unique<PhysShapePolyline>());
        m_polylineShapes.back()->setPolyline(&polyline);
        PhysPhantom* p = phantom(0.0f, polyline.getRef(), m_polylineShapes.back().get());
        polyline.setPhysBody(p);
        made.push_back(p);
        ASSERT_TRUE(polyline.isCollisionActive());
    }
    sendHit();
    m_stims->update(0.016f);
    ASSERT_EQ(owner->m_stims.size(), 1u);
    EXPECT_EQ(owner->m_stims[0].collidable, made[1]->getRef());

    // Out of collision the material no longer matters.
    m_polylines[0]->setPhysBody(nullptr);
    owner->m_stims.clear();
    sendHit();
    m_stims->update(0.016f);
    EXPECT_EQ(owner->m_stims.size(), 2u);
}

TEST_F(StimsManagerTest, ShapePoolsRefuseTheHundredAndFirstShapeOfAKindUntilTheUpdate)
{
    PhysShapeBox box;
    box.setExtent(Vec2d(1.0f, 1.0f));
    std::vector<EventStim*> requested;
    for (u32 i = 0; i < StimsManager::ShapePoolSize; ++i)
    {
        HitStim* stim = m_stims->requestStim<HitStim>(&box);
        ASSERT_NE(stim, nullptr) << i;
        ASSERT_NE(stim->getShape(), nullptr);
        EXPECT_EQ(stim->getShape()->GetObjectClassCRC(), PhysShapeBox::GetClassCRCStatic());
        EXPECT_EQ(static_cast<PhysShapeBox*>(stim->getShape())->getExtent(), Vec2d(1.0f, 1.0f));
        requested.push_back(stim);
    }
    EXPECT_EQ(m_stims->requestStim<HitStim>(&box), nullptr);
    // Other kinds have their own pools; a shape of another class has none.
    std::unique_ptr<WindStim> wind(m_stims->requestStim<WindStim>(&m_circle));
    EXPECT_NE(wind, nullptr);
    PhysShapePolyline polylineShape;
    EXPECT_EQ(m_stims->requestStim<SolidStim>(&polylineShape), nullptr);
    for (EventStim* stim : requested)
        m_stims->sendStim(stim);
    m_stims->update(0.016f);
    EXPECT_EQ(m_stims->getFreeShapeCount(PhysShapeBox::GetClassCRCStatic()), StimsManager::ShapePoolSize);
    std::unique_ptr<HitStim> again(m_stims->requestStim<HitStim>(&box));
    EXPECT_NE(again, nullptr);
}

// Net count of engine allocations while installed.
struct AllocationCount
{
    static inline u64 count = 0;
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        ++count;
        return Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(u64 size)
    {
        ++count;
        return Memory::defaultMalloc(size);
    }
    AllocationCount()
    {
        count = 0;
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_mallocFunction = &malloc;
    }
    ~AllocationCount()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
    }
};

TEST_F(StimsManagerTest, StimsAreRecycledWithoutAllocatingOnceWarm)
{
    Receiver* target = actor();
    phantom(3.0f, target->getRef());
    auto frame = [this]()
    {
        for (int i = 0; i < 3; ++i)
            sendHit();
        m_stims->update(0.016f);
    };
    frame();
    frame();
    HitStim* recycled = m_stims->requestStim<HitStim>(&m_circle);
    ASSERT_NE(recycled, nullptr);
    // A recycled stim comes back fresh.
    EXPECT_FALSE(recycled->getSender().isValid());
    EXPECT_EQ(recycled->getFaction(), HitStim::OwnFaction);
    EXPECT_EQ(recycled->getContacts().size(), 0u);
    m_stims->sendStim(recycled);
    m_stims->update(0.016f);
    target->m_record = false;
    m_sender->m_record = false;
    {
        AllocationCount counting;
        frame();
        frame();
        EXPECT_EQ(AllocationCount::count, 0u);
    }
    // The recycled stim had no sender: it reached nobody.
    EXPECT_EQ(target->m_stimCount, 12u);
}

TEST_F(StimsManagerTest, AStimWhoseSenderIsGoneIsDroppedUndelivered)
{
    Receiver* target = actor();
    phantom(3.0f, target->getRef());
    HitStim* hit = sendHit();
    ASSERT_NE(hit, nullptr);
    hit->setSender(ObjectRef(0x7FFFFFF0u));
    m_stims->update(0.016f);
    EXPECT_TRUE(target->m_stims.empty());
}
} // namespace
