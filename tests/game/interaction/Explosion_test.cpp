// The explosion: one punch on its first update, turned and mirrored with its
// actor, on behalf of the original sender it was told of before striking;
// then its destruction once its effect is over.

#include "EngineObjects.h"

#include "QD2/gameplay_2/AI/Misc/QD2_ExplosionComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/StimsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
class ExplosionTest : public ::testing::Test
{
protected:
    ExplosionTest()
    {
        m_events.RegisterObject<EventSetOriginalSender>(EventSetOriginalSender::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_previousStims = Singletons::get().m_stimsManager;
        Singletons::get().m_stimsManager = &m_stims;
        // A box reaching 2 to the right of the actor.
        const Vec2d corners[] = {Vec2d(0.0f, -1.0f), Vec2d(0.0f, 1.0f), Vec2d(2.0f, 1.0f), Vec2d(2.0f, -1.0f)};
        auto* shape = new PhysShapePolygon();
        shape->setPoints(corners, 4);
        m_template.m_stimShape = shape;
        m_template.m_sendStim = true;
        m_template.m_stimLevel = 2;
        m_template.m_stimFaction = 5;
        m_template.m_fx = StringID("boom");
    }
    ~ExplosionTest() override
    {
        Singletons::get().m_stimsManager = m_previousStims;
        setEventFactory(m_previousEvents);
    }

    // An explosion actor without an effect controller.
    QD2_ExplosionComponent* explosion(const Vec3d& pos, bool flipped = false, f32 angle = 0.0f)
    {
        m_actors.push_back(std::make_unique<Actor>());
        Actor* actor = m_actors.back().get();
        actor->setPos(pos);
        actor->setIsFlipped(flipped);
        actor->setAngle(angle);
        auto* component = new QD2_ExplosionComponent();
        component->setActor(actor);
        component->setTemplate(&m_template);
        actor->addComponent(component);
        component->onActorLoaded(Pickable::HotReloadType_None);
        return component;
    }

    std::vector<const PunchStim*> sentPunches() const
    {
        std::vector<const PunchStim*> out;
        for (const EventStim* stim : m_stims.getPending())
            if (const auto* punch = IRTTIObject::SafeDynamicCast<const PunchStim>(stim, PunchStim::GetClassCRCStatic()))
                out.push_back(punch);
        return out;
    }

    EngineObjects m_objects{false};
    ObjectFactory m_events{"explosionEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    PhysWorld m_physics;
    StimsManager m_stims;
    StimsManager* m_previousStims = nullptr;
    QD2_ExplosionComponent_Template m_template;
    std::vector<std::unique_ptr<Actor>> m_actors;
};

TEST_F(ExplosionTest, StrikesOnceOnItsFirstUpdateAndGoesOnItsSecondWithoutAnEffectController)
{
    QD2_ExplosionComponent* blast = explosion(Vec3d(3.0f, 4.0f, 1.5f));
    Actor* actor = blast->GetActor();
    blast->Update(0.016f);
    ASSERT_EQ(sentPunches().size(), 1u);
    EXPECT_FALSE(actor->hasStatus(Pickable::Status_DestructionRequested));
    blast->Update(0.016f);
    EXPECT_TRUE(actor->hasStatus(Pickable::Status_DestructionRequested));
    blast->Update(0.016f);
    ASSERT_EQ(sentPunches().size(), 1u) << "one blow whatever the later updates";

    const PunchStim& punch = *sentPunches()[0];
    EXPECT_EQ(punch.getSender(), actor->getRef());
    EXPECT_EQ(punch.getHitLevel(), 2u);
    EXPECT_EQ(punch.getFaction(), 5u);
    EXPECT_EQ(punch.getPunchType(), PunchType_Explosion);
    EXPECT_FLOAT_EQ(punch.getDepth(), 1.5f);
    EXPECT_TRUE(punch.getPos() == Vec2d(3.0f, 4.0f));
    EXPECT_TRUE(punch.getPrevPos() == Vec2d(3.0f, 4.0f));
    EXPECT_TRUE(punch.getHitPos() == Vec3d(3.0f, 4.0f, 1.5f));
    EXPECT_FALSE(punch.getHitSource().isValid());

    // An effect-only explosion strikes nothing and goes all the same.
    m_template.m_sendStim = false;
    QD2_ExplosionComponent* quiet = explosion(Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(quiet->getShape(), nullptr);
    quiet->Update(0.016f);
    quiet->Update(0.016f);
    EXPECT_EQ(sentPunches().size(), 1u);
    EXPECT_TRUE(quiet->GetActor()->hasStatus(Pickable::Status_DestructionRequested));
}

TEST_F(ExplosionTest, TheBlowIsTurnedAndMirroredWithItsActor)
{
    struct Case
    {
        bool flipped;
        f32 angle;
        Vec2d direction;
        f32 farthestX; // of the swept shape's corners
    };
    const Case cases[] = {
        {false, 0.0f, Vec2d(1.0f, 0.0f), 2.0f},
        {true, 0.0f, Vec2d(-1.0f, 0.0f), 0.0f},
        {false, 1.5707964f, Vec2d(0.0f, 1.0f), 2.0f},
    };
    for (const Case& c : cases)
    {
        const size_t before = sentPunches().size();
        explosion(Vec3d(0.0f, 0.0f, 0.0f), c.flipped, c.angle)->Update(0.016f);
        ASSERT_EQ(sentPunches().size(), before + 1);
        const PunchStim& punch = *sentPunches().back();
        EXPECT_NEAR(punch.getDirection().x, c.direction.x, 1e-5f) << c.flipped << " " << c.angle;
        EXPECT_NEAR(punch.getDirection().y, c.direction.y, 1e-5f) << c.flipped << " " << c.angle;
        EXPECT_FLOAT_EQ(punch.getAngle(), c.angle);
        const auto* shape = IRTTIObject::SafeDynamicCast<const PhysShapePolygon>(punch.getShape(),
                                                                                 PhysShapePolygon::GetClassCRCStatic());
        ASSERT_NE(shape, nullptr);
        f32 farthest = -100.0f;
        for (const Vec2d& corner : shape->getVertex())
            farthest = std::max(farthest, corner.x);
        EXPECT_FLOAT_EQ(farthest, c.farthestX) << "flipped " << c.flipped;
    }
}

TEST_F(ExplosionTest, OnlyAnOriginalSenderToldBeforeTheBlowIsCredited)
{
    Actor thrower;
    EventSetOriginalSender told;
    told.setOriginalSender(thrower.getRef());

    QD2_ExplosionComponent* early = explosion(Vec3d(0.0f, 0.0f, 0.0f));
    early->GetActor()->onEvent(&told);
    early->Update(0.016f);
    ASSERT_EQ(sentPunches().size(), 1u);
    EXPECT_EQ(sentPunches()[0]->getHitSource(), thrower.getRef());

    QD2_ExplosionComponent* late = explosion(Vec3d(0.0f, 0.0f, 0.0f));
    late->Update(0.016f);
    late->GetActor()->onEvent(&told);
    late->Update(0.016f);
    ASSERT_EQ(sentPunches().size(), 2u);
    EXPECT_FALSE(sentPunches()[1]->getHitSource().isValid());
    EXPECT_EQ(late->getOriginalSender(), thrower.getRef());
}
// The template reads back whole, shape included, and writes the same bytes;
// a cut stream fails to read.
TEST_F(ExplosionTest, TheTemplateReadsBackWholeAndACutStreamFails)
{
    const auto bytesOf = [](IRTTIObject& object)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary serializer(&archive, false);
        object.Serialize(&serializer, ESerialize_Data_Save);
        EXPECT_FALSE(serializer.hasFailed());
        return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
    };
    const auto read = [](const std::vector<u8>& bytes, IRTTIObject& object)
    {
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary serializer(&archive, false);
        object.Serialize(&serializer, ESerialize_Data_Load);
        return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
    };

    const std::vector<u8> bytes = bytesOf(m_template);
    QD2_ExplosionComponent_Template back;
    ASSERT_TRUE(read(bytes, back));
    EXPECT_EQ(back.m_fx, StringID("boom"));
    EXPECT_EQ(back.m_stimLevel, 2u);
    EXPECT_EQ(back.m_stimFaction, 5u);
    EXPECT_TRUE(back.m_sendStim);
    const auto* shape =
        IRTTIObject::SafeDynamicCast<const PhysShapePolygon>(back.m_stimShape, PhysShapePolygon::GetClassCRCStatic());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getVertexCount(), 4u);
    EXPECT_EQ(bytesOf(back), bytes);

    QD2_ExplosionComponent_Template cut;
    EXPECT_FALSE(read(std::vector<u8>(bytes.begin(), bytes.end() - 3), cut));
}
} // namespace
