// The game's water events reach a water frieze's water data through the
// hook the gameplay layer installs.

#include "EngineObjects.h"

#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/scene/WorldGameplayHooks.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/WorldGameplayHooksInstall.h"

#include <gtest/gtest.h>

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
    Frise::setGameHooks(Frise::GameHooks());
    gameplay::installWorldGameplayHooks();
    const auto pass = Frise::getGameHooks().fluidEvent;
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

    Frise::setGameHooks(Frise::GameHooks());
    setWorldGameplayHooks(nullptr);
    ActorsManager::setSpawnPoolsFactory(nullptr);
}
} // namespace
