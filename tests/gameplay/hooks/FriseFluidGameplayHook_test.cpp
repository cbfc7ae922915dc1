// The game's water events reach a water frieze's water data through the
// hook the gameplay layer installs; the water's position query and effects
// reach actors as the game's events.

#include "EngineObjects.h"
#include "GameplayHooksScope.h"
#include "InstalledHooksScope.h"
#include "gameplay/EngineHooksInstall.h"

#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/hooks/FriseHooks.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
class WaterFrise : public Frise
{
public:
    explicit WaterFrise(const FriseConfig* config) { m_template = config; }
};

TEST(FriseFluidGameplayHook, SwimmersAndStickersEnterAndLeaveTheWater)
{
    EngineObjects engine(false);
    const ZOR::Test::InstalledHooksScope<ZOR::Test::GameplayHooksScope, &gameplay::installEngineHooks> installed;
    const auto pass = friseHooks().fluidEvent;
    ASSERT_NE(pass, nullptr);

    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    WaterFrise frise(&config);
    DataFluid fluid;
    fluid.setFrieze(&frise);
    Actor swimmer;
    Actor walker;
    walker.setRadius(0.75f);

    EventSwiming swim;
    swim.setSwimmer(swimmer.getRef());
    swim.setEntering(true);
    swim.setFluidParamA(2.0f);
    swim.setFluidParamB(0.5f);
    swim.setFluidParamC(1.5f);
    swim.setFluidParamD(60.0f);
    swim.setFluidFlagA(true);
    EXPECT_TRUE(pass(&swim, fluid));

    EventStickOnPolyline stick;
    stick.setSender(walker.getRef());
    stick.setIsSticked(true);
    stick.setWeight(80.0f);
    EXPECT_TRUE(pass(&stick, fluid));

    ASSERT_EQ(fluid.getActors().size(), 2u);
    const ActorInfo& swimming = fluid.getActors()[0];
    EXPECT_EQ(swimming.m_actor, swimmer.getRef());
    EXPECT_EQ(swimming.m_size, 0.5f);
    EXPECT_EQ(swimming.m_strength, 1.5f);
    EXPECT_EQ(swimming.m_weight, 60.0f);
    EXPECT_TRUE(swimming.m_queryPosition);
    // A sticker weighs on the water where it stands, sized by its base offset.
    const ActorInfo& standing = fluid.getActors()[1];
    EXPECT_EQ(standing.m_actor, walker.getRef());
    EXPECT_EQ(standing.m_size, 0.75f);
    EXPECT_EQ(standing.m_strength, 1.0f);
    EXPECT_EQ(standing.m_weight, 80.0f);
    EXPECT_FALSE(standing.m_queryPosition);

    swim.setEntering(false);
    EXPECT_TRUE(pass(&swim, fluid));
    stick.setIsSticked(false);
    EXPECT_TRUE(pass(&stick, fluid));
    EXPECT_TRUE(fluid.getActors().empty());

    // A splash is the water's; events that are not the water's are left to
    // the frieze.
    EventSwimingPlouf splash;
    EXPECT_TRUE(pass(&splash, fluid));
    EventOnLinkedToWaveGenerator link;
    EXPECT_FALSE(pass(&link, fluid));
}

// Answers the water position query with a position of its own and records
// the effects it is asked to play.
class DiverActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventQueryWaterInfluence::GetClassCRCStatic()))
        {
            EventQueryWaterInfluence* query = static_cast<EventQueryWaterInfluence*>(event);
            m_asked = query->getInfluencePos();
            m_querySender = query->getSender();
            if (m_answers)
                query->setInfluencePos(Vec2d(3.0f, 4.0f));
        }
        if (event->IsClassCRC(EventPlayFX::GetClassCRCStatic()))
        {
            const EventPlayFX* play = static_cast<const EventPlayFX*>(event);
            m_played.push_back(
                {play->getFxName(), play->getFxPos(), play->getPlay(), play->getUsePos(), play->getSender()});
        }
        Actor::onEvent(event);
    }
    bool m_answers = true;
    Vec2d m_asked = Vec2d(0.0f, 0.0f);
    ObjectRef m_querySender;
    struct Played
    {
        StringID name;
        Vec3d position;
        bool play;
        bool usePos;
        ObjectRef sender;
    };
    std::vector<Played> m_played;
};

TEST(FriseFluidGameplayHook, WaterQueriesAndEffectsAreTheGamesEvents)
{
    EngineObjects engine(false);
    const ZOR::Test::InstalledHooksScope<ZOR::Test::GameplayHooksScope, &gameplay::installEngineHooks> installed;
    const FriseHooks hooks = friseHooks();
    ASSERT_NE(hooks.queryWaterPosition, nullptr);
    ASSERT_NE(hooks.playFluidFx, nullptr);
    FriseConfig config;
    WaterFrise frise(&config);

    // The question carries the actor's own position, kept when unanswered.
    DiverActor diver;
    diver.setPos(Vec3d(1.0f, 2.0f, 0.0f));
    Vec2d position(0.0f, 0.0f);
    EXPECT_TRUE(hooks.queryWaterPosition(diver.getRef(), frise.getRef(), position));
    EXPECT_EQ(position, Vec2d(3.0f, 4.0f));
    EXPECT_EQ(diver.m_asked, Vec2d(1.0f, 2.0f));
    EXPECT_EQ(diver.m_querySender, frise.getRef());
    diver.m_answers = false;
    EXPECT_TRUE(hooks.queryWaterPosition(diver.getRef(), frise.getRef(), position));
    EXPECT_EQ(position, Vec2d(1.0f, 2.0f));
    EXPECT_FALSE(hooks.queryWaterPosition(ObjectRef(), frise.getRef(), position));

    hooks.playFluidFx(diver.getRef(), frise.getRef(), StringID("onPlouf"), Vec3d(5.0f, 6.0f, 7.0f));
    ASSERT_EQ(diver.m_played.size(), 1u);
    const DiverActor::Played& played = diver.m_played[0];
    EXPECT_EQ(played.name, StringID("onPlouf"));
    EXPECT_EQ(played.position, Vec3d(5.0f, 6.0f, 7.0f));
    EXPECT_TRUE(played.play);
    EXPECT_TRUE(played.usePos);
    EXPECT_EQ(played.sender, frise.getRef());
}
} // namespace
