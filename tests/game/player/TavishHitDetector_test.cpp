// The character's hit detector pointed by a dig or a punch: a dig points it
// down, a punch from the character to the template's bone; pointed or not,
// it detects only what touches its shape where it stands.

#include "../../support/SkeletalRig.h"
#include "TavishFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;
using namespace ZOR::TavishTest;

namespace
{
// Counts the hits its actor receives.
class HitCounter : public ActorComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void listen() { m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this); }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
            ++hits;
    }
    u32 hits = 0;
};

class TavishHitDetector : public TavishWorld
{
protected:
    TavishHitDetector() : m_circle(0.5f)
    {
        m_game->eventClasses.RegisterObject<LKF_EventHit>(LKF_EventHit::GetClassCRCStatic());
        m_previousPhys = Singletons::get().m_physWorld;
        Singletons::get().m_physWorld = m_phys.get();
    }
    ~TavishHitDetector() override
    {
        for (PhysPhantom* phantom : m_phantoms)
        {
            m_phys->removePhantom(phantom);
            m_phys->deallocPhantom(phantom);
        }
        Singletons::get().m_physWorld = m_previousPhys;
    }

    // The character at the origin with a hit detector of radius 0.5 there.
    void makeStriker()
    {
        auto* tpl = new HitPhantomDetectorComponent_Template();
        tpl->m_shape = new PhysShapeCircle(0.5f);
        m_templates.emplace_back(tpl);
        m_detector = new HitPhantomDetectorComponent();
        m_detector->setTemplate(tpl);
        CharacterParts parts;
        parts.extra.push_back(m_detector);
        makeCharacter(Vec3d(0.0f, 0.0f, 0.0f), parts);
        m_detector->onActorLoaded(Pickable::HotReloadType_None);
    }

    // An actor whose phantom (radius 0.5) lies at y, listening for hits.
    HitCounter* target(f32 y)
    {
        auto* counter = new HitCounter();
        Actor* actor = placeActor(Vec3d(0.0f, y, 0.0f), {counter});
        counter->listen();
        PhysPhantomInitCommonInfo info;
        info.m_shape = &m_circle;
        info.m_pos = Vec2d(0.0f, y);
        info.m_owner = actor->getRef();
        info.m_collisionFilter = 4;
        PhysPhantom* phantom = m_phys->allocPhantom(info);
        m_phys->insertPhantom(phantom, 0.0f);
        phantom->updateAABB();
        m_phantoms.push_back(phantom);
        return counter;
    }

    PhysShapeCircle m_circle;
    std::vector<PhysPhantom*> m_phantoms;
    PhysWorld* m_previousPhys = nullptr;
    HitPhantomDetectorComponent* m_detector = nullptr;
};

TEST_F(TavishHitDetector, ADigPointsTheDetectorDownYetItReachesOnlyWhatTouchesItsShape)
{
    makeStriker();
    HitCounter* below = target(-1.6f);
    HitCounter* beside = target(-0.6f);
    m_detector->Update(0.1f);
    ASSERT_EQ(m_detector->getActorsInside().size(), 1u) << "at rest only the actor beside is reached";

    m_tavish->sendDigHits();
    EXPECT_EQ(m_detector->getDirection(), Vec2d(0.0f, -1.0f));
    EXPECT_EQ(below->hits, 0u);
    EXPECT_EQ(beside->hits, 1u);

    // Pointed down, the detector still stays where its shape is: the actor
    // below is out of reach.
    m_detector->Update(0.1f);
    EXPECT_EQ(m_detector->getActorsInside().size(), 1u);
    m_tavish->sendDigHits();
    EXPECT_EQ(below->hits, 0u);
    EXPECT_EQ(beside->hits, 2u);
}
TEST_F(TavishHitDetector, APunchPointsTheDetectorAtTheTemplateBone)
{
    makeStriker();
    test::SkeletalRig rig({"root", "hand"}, false);
    test::RigTrackDesc punch;
    punch.name = "punch";
    punch.bones = {{{0, 0, 0, 0}}, {{0, 1, -2, 0}}};
    punch.lastFrame = 30;
    rig.addTrack(punch);
    rig.attach(*m_anim);
    m_anim->Update(0.0f);
    Vec2d hand;
    ASSERT_TRUE(m_anim->getBonePos(1, hand));
    const Vec2d reach = hand - m_character->get2DPos();
    ASSERT_GT(reach.norm(), 0.1f);

    // Pointed on every check, the hit marker raised or not.
    m_tavish->m_templateBone = 1;
    m_tavish->m_hitMarker = false;
    EXPECT_FALSE(m_tavish->checkHit());
    EXPECT_EQ(m_detector->getDirection(), reach);

    // Without the bone the detector keeps its direction.
    m_tavish->m_templateBone = -1;
    m_detector->setDirection(Vec2d(0.0f, -1.0f));
    m_tavish->checkHit();
    EXPECT_EQ(m_detector->getDirection(), Vec2d(0.0f, -1.0f));
}
} // namespace
