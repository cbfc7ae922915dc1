// The modifier-built physics component: integration by the basic modifier,
// the ray trace and landing pair, facing the motion, the gravity curve, the
// cooked modifier list read through the registry, and zero steps and zero
// durations that must not divide by zero.

#include "../../engine/physics/CookedBytes.h"

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/Physic/DynModifiers.h"
#include "gameplay/Components/Physic/DynamicComponent.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ZOR
{
namespace
{
constexpr f32 kDynamicStep = 1.0f / 30.0f;

class DynamicComponentTest : public ::testing::Test
{
protected:
    DynamicComponentTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_world->m_defaultGravity = Vec2d(0, 0);
        m_floor = std::make_unique<PolyLine>();
        m_floor->addPoint(Vec2d(-10, 0));
        m_floor->addPoint(Vec2d(10, 0));
        m_floor->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(m_floor.get(), 2, 0.0f);
        m_actor = std::make_unique<Actor>();
    }
    ~DynamicComponentTest() override
    {
        m_component.reset();
        m_actor.reset();
        m_world->removeEnvironmentPolyLine(m_floor.get());
        m_floor.reset();
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    template <typename... M>
    void load(Vec2d pos, M*... modifiers)
    {
        m_actor->set2DPos(pos);
        m_component = std::make_unique<DynamicComponent>();
        (m_component->addModifier(modifiers), ...);
        m_component->setActor(m_actor.get());
        m_component->setTemplate(&m_template);
        m_component->onActorLoaded(Pickable::HotReloadType());
        m_component->onResourceReady();
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<PolyLine> m_floor;
    DynamicComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<DynamicComponent> m_component;
};

TEST_F(DynamicComponentTest, WithoutModifiersTheSpeedNeverChanges)
{
    load(Vec2d(0, 5));
    m_component->speedRef() = Vec2d(2, 0);
    m_component->addForce(Vec2d(100, 0));
    m_component->addImpulse(Vec2d(100, 0));
    m_component->setSpeed(Vec2d(9, 9));
    m_component->Update(0.5f);
    EXPECT_EQ(m_component->getSpeed(), Vec2d(2, 0));
    EXPECT_EQ(m_actor->get2DPos(), Vec2d(1, 5));
}

TEST_F(DynamicComponentTest, BasicModifierKeepsForcesAndSpendsImpulses)
{
    m_component.reset();
    load(Vec2d(0, 5), new BasicDynModifier());
    m_component->addForce(Vec2d(3, 0));
    m_component->addImpulse(Vec2d(0, 2));
    m_component->Update(kDynamicStep);
    const f32 k = std::exp(-0.5f * kDynamicStep); // default friction 0.5, multiplier 1
    EXPECT_NEAR(m_component->getSpeed().x, 3 * kDynamicStep, 1e-6f);
    EXPECT_NEAR(m_component->getSpeed().y, 2.0f, 1e-6f);
    m_component->Update(kDynamicStep);
    EXPECT_NEAR(m_component->getSpeed().x, 3 * kDynamicStep * k + 3 * kDynamicStep, 1e-6f); // the force acts again
    EXPECT_NEAR(m_component->getSpeed().y, 2.0f * k, 1e-6f);                                // the impulse does not
    m_component->resetForces();
    const f32 before = m_component->getSpeed().x;
    m_component->Update(kDynamicStep);
    EXPECT_NEAR(m_component->getSpeed().x, before * k, 1e-6f);
}

TEST_F(DynamicComponentTest, RayTraceAndStickLandOnTheFloorThenStop)
{
    auto* ray = new DynModifier_ColliderRayTrace();
    ray->m_extraLength = 0.5f;
    load(Vec2d(1, 2), new BasicDynModifier(), ray, new DynModifier_OnCollisionStick());
    m_component->m_instanceFactor2 = 0.0f; // no damping: exact steps
    m_component->setSpeed(Vec2d(0, -30));  // 1 unit per step, ray 1.5 long
    m_component->Update(kDynamicStep);
    EXPECT_EQ(m_component->getCollidableContacts().size(), 0u); // floor 2 below
    EXPECT_NEAR(m_actor->get2DPos().y, 1.0f, 1e-4f);
    m_component->Update(kDynamicStep);
    ASSERT_EQ(m_component->getCollidableContacts().size(), 1u);
    const SCollidableContact& hit = m_component->getCollidableContacts()[0];
    EXPECT_EQ(hit.m_ownerRef, m_floor->getRef());
    EXPECT_EQ(hit.m_normal, Vec2d(0, 1));
    EXPECT_NEAR(hit.m_contactPoint.y, 0.0f, 1e-4f);
    // Landed extraLength short of the hit; the next frame stops it.
    EXPECT_NEAR(m_actor->get2DPos().y, 0.5f, 1e-4f);
    m_component->Update(kDynamicStep);
    EXPECT_EQ(m_component->getSpeed(), Vec2d(0, 0));

    // At rest there is no ray and no contact.
    m_component->Update(kDynamicStep);
    EXPECT_EQ(m_component->getCollidableContacts().size(), 0u);
}

TEST_F(DynamicComponentTest, TheRayStartsAtTheTurnedOffsetAndTakesFacingHitsBeforeItsEnd)
{
    // Falling at 30 from (0, 2), turned a quarter: the offset (0.5, 0)
    // starts the ray at (0, 2.5); one step covers 1 of it.
    const StringID ice("ice");
    PolyLine facingDown;
    facingDown.addPoint(Vec2d(10, -0.25f));
    facingDown.addPoint(Vec2d(-10, -0.25f));
    facingDown.executeRecomputeData();
    m_world->insertEnvironmentPolyLine(&facingDown, 2, 0.0f);
    struct Case
    {
        const char* name;
        f32 extraLength;
        bool ignoreIce;
        bool hit;
        f32 t;
    };
    const Case cases[] = {
        {"short of the floor", 0.5f, false, false, 0.0f},
        {"ending on the floor", 1.5f, false, false, 0.0f},
        {"through the floor", 2.0f, false, true, 2.5f / 3.0f},
        {"through an ignored floor, onto one facing away", 3.0f, true, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        m_floor->getPointList().setGameMaterial(c.ignoreIce ? ice : StringID());
        m_floor->executeRecomputeData();
        auto* ray = new DynModifier_ColliderRayTrace();
        ray->m_offset = Vec2d(0.5f, 0);
        ray->m_extraLength = c.extraLength;
        if (c.ignoreIce)
            ray->m_ignoredGameMaterials.push_back(ice);
        load(Vec2d(0, 2), ray);
        m_actor->setAngle(3.14159265f / 2);
        m_component->speedRef() = Vec2d(0, -30);
        ray->update(kDynamicStep);
        ASSERT_EQ(m_component->getCollidableContacts().size(), c.hit ? 1u : 0u) << c.name;
        if (c.hit)
        {
            const SCollidableContact& hit = m_component->getCollidableContacts()[0];
            EXPECT_NEAR(hit.m_contactPoint.x, 0.0f, 1e-5f) << c.name;
            EXPECT_NEAR(hit.m_contactPoint.y, 0.0f, 1e-5f) << c.name;
            EXPECT_NEAR(hit.m_pos.y, 2.5f - c.extraLength, 1e-5f) << c.name;
            EXPECT_NEAR(hit.m_t, c.t, 1e-5f) << c.name;
            EXPECT_EQ(hit.m_edgeIndex, 0u) << c.name;
        }
    }
    m_floor->getPointList().setGameMaterial(StringID());
    m_world->removeEnvironmentPolyLine(&facingDown);
}

TEST_F(DynamicComponentTest, AZeroStepStopsANearContactAndKeepsALandingSpeed)
{
    auto* ray = new DynModifier_ColliderRayTrace();
    auto* stick = new DynModifier_OnCollisionStick();
    load(Vec2d(1, 0.5f), ray, stick);
    m_component->speedRef() = Vec2d(0, -30);
    ray->update(kDynamicStep);
    ASSERT_EQ(m_component->getCollidableContacts().size(), 1u);
    stick->update(0.0f);
    EXPECT_EQ(m_component->getSpeed(), Vec2d(0, -30));
    stick->update(kDynamicStep);
    EXPECT_NEAR(m_component->getSpeed().y, -15.0f, 1e-3f);

    // A contact 0.04 away stops the actor even in a zero step.
    SCollidableContact nearContact = m_component->getCollidableContacts()[0];
    nearContact.m_pos = nearContact.m_contactPoint + Vec2d(0.0f, 0.04f);
    m_component->resetCollidableContacts();
    m_component->addCollidableContact(nearContact);
    m_component->speedRef() = Vec2d(0, -30);
    stick->update(0.0f);
    EXPECT_EQ(m_component->getSpeed(), Vec2d(0, 0));
}

TEST_F(DynamicComponentTest, RotateFollowSpeedFacesTheMotion)
{
    load(Vec2d(0, 5), new DynModifier_RotateFollowSpeed());
    m_component->speedRef() = Vec2d(1, 1);
    m_component->Update(kDynamicStep);
    EXPECT_NEAR(m_actor->getAngle(), 0.7853982f, 1e-6f);
    m_actor->setIsFlipped(true);
    m_component->Update(kDynamicStep);
    EXPECT_NEAR(m_actor->getAngle(), std::atan2(1.0f, -1.0f), 1e-6f);
}

TEST_F(DynamicComponentTest, GravityCurvePlaysOnceAndAZeroDurationEndsAtOnce)
{
    struct Case
    {
        const char* name;
        f32 duration;
        bool keepFinalValue;
        f32 finalMultiplier;
    };
    const Case cases[] = {
        {"one second, back to the base", 1.0f, false, 2.0f},
        {"one second, keep the final value", 1.0f, true, 2.0f * 0.5f * 3.0f},
        {"zero duration", 0.0f, true, 2.0f * 0.5f * 3.0f},
        {"negative duration, back to the base", -1.0f, false, 2.0f},
    };
    for (const Case& c : cases)
    {
        auto* controller = new DynModifier_GravityController();
        controller->m_curve.m_points.push_back(Curve2DControlPoint{0.0f, 1.0f, 0.0f, 0.0f});
        controller->m_curve.m_points.push_back(Curve2DControlPoint{1.0f, 0.5f, 0.0f, 0.0f});
        controller->m_duration = c.duration;
        controller->m_multiplier = 3.0f;
        controller->m_keepFinalValue = c.keepFinalValue;
        load(Vec2d(0, 5), controller);
        m_component->gravityMultiplierRef() = 2.0f;
        for (u32 frame = 0; frame < 40; ++frame)
        {
            m_component->Update(kDynamicStep);
            ASSERT_TRUE(std::isfinite(m_component->getGravityMultiplier())) << c.name;
            // A negative duration plays its first frame too (e / duration
            // = -0, curve 1) and ends at the next.
            if (frame == 0 && c.duration != 0.0f)
            {
                EXPECT_FLOAT_EQ(m_component->getGravityMultiplier(), 6.0f) << c.name; // curve(0) 1
            }
        }
        EXPECT_FLOAT_EQ(m_component->getGravityMultiplier(), c.finalMultiplier) << c.name;
        EXPECT_EQ(controller->m_elapsed, -1.0f) << c.name;
    }
}

TEST_F(DynamicComponentTest, CookedModifiersComeFromTheRegistryInOrder)
{
    GameInterface* game = gameplay::createGameInterface();
    game->initFactories();
    const ObjectFactory* registry = game->getFactory(GameInterface::Factory_PhysDynModifier);
    for (const char* name : {"BasicDynModifier", "DynModifier_RotateFollowSpeed", "DynModifier_ColliderRayTrace",
                             "DynModifier_OnCollisionStick", "DynModifier_GravityController"})
        EXPECT_NE(registry->getClassInfo(StringID(name).getId()), nullptr) << name;

    // PhysComponent fields, then two modifiers by class id.
    CookedBytes::Writer bytes;
    bytes.f32v(1).f32v(0.5f).f32v(1);
    bytes.u32v(2);
    bytes.u32v(StringID("DynModifier_RotateFollowSpeed").getId());
    bytes.u32v(StringID("BasicDynModifier").getId());
    DynamicComponent cooked;
    EXPECT_TRUE(CookedBytes::read(bytes.bytes(), cooked));
    ASSERT_EQ(cooked.getModifiers().size(), 2u);
    EXPECT_TRUE(cooked.getModifiers()[0]->IsClassCRC(DynModifier_RotateFollowSpeed::GetClassCRCStatic()));
    EXPECT_TRUE(cooked.getModifiers()[1]->IsClassCRC(BasicDynModifier::GetClassCRCStatic()));

    delete Singletons::m_this->m_cheatManager;
    Singletons::m_this->m_cheatManager = nullptr;
    delete Singletons::m_this->m_gameInterface;
    Singletons::m_this->setGameInterface(nullptr);
}
} // namespace
} // namespace ZOR
