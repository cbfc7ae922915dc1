// Flares and their generator: interval spawning with its limit and spawn
// requests, the light reports driving the after-effect, the light actor and
// the light events, the player-seen signal, and a flare's rise, burst and
// fade.

#include "CombatWorld.h"

#include "LKF/GPE/Flare.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/actors/components/RenderParamComponent.h"
#include "engine/events/EventManager.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
using CombatWorldTest::CombatWorld;

// The light reports broadcast by flares: (lightOn, level, lightsOut).
struct LightLog : IEventListener
{
    struct Report
    {
        bool lightOn;
        f32 level;
        bool lightsOut;
    };
    void onEvent(Event* event) override
    {
        if (const auto* r = IRTTIObject::SafeDynamicCast<LKF_EventFlare_AfxPostEffet>(
                event, LKF_EventFlare_AfxPostEffet::GetClassCRCStatic()))
            reports.push_back({r->getPostEffect(), r->getIntensity(), r->getLightOut()});
    }
    std::vector<Report> reports;
};

// The float inputs an actor receives: (input id, value).
struct InputLog : IEventListener
{
    void onEvent(Event* event) override
    {
        if (const auto* in =
                IRTTIObject::SafeDynamicCast<EventSetFloatInput>(event, EventSetFloatInput::GetClassCRCStatic()))
            inputs.emplace_back(in->getInputId(), in->getValue());
    }
    std::vector<std::pair<StringID, f32>> inputs;
};

EventGeneric* generic(const char* id)
{
    auto* event = new EventGeneric();
    event->setId(StringID(id));
    return event;
}

class FlareTest : public CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        registerItemEvents<LKF_EventFlareGenerator_RequestSpawn, LKF_EventFlareGeneratorActivator,
                           LKF_EventFlare_AfxPostEffet, LKF_EventFlare_PlayerIsDetected>();
        m_previousBroadcasts = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_broadcasts;
    }
    void TearDown() override
    {
        CombatWorld::TearDown();
        Singletons::get().m_eventManager = m_previousBroadcasts;
    }
    LKF_FlareGenerator* generator(const char* name)
    {
        Actor* actor = placed(name, Vec3d(3.0f, 1.0f, 0.0f));
        auto* g = add<LKF_FlareGenerator>(actor);
        m_destroyOnExit.push_back(g);
        return g;
    }
    static void activate(LKF_FlareGenerator* g, bool on)
    {
        LKF_EventFlareGeneratorActivator activator;
        activator.setActive(on);
        g->onEvent(&activator);
    }
    static void report(LKF_FlareGenerator* g, bool lightOn, f32 level, bool lightsOut)
    {
        LKF_EventFlare_AfxPostEffet light;
        light.setPostEffect(lightOn);
        light.setIntensity(level);
        light.setLightOut(lightsOut);
        g->onEvent(&light);
    }

    EventManager m_broadcasts;
    EventManager* m_previousBroadcasts = nullptr;
};

TEST_F(FlareTest, IntervalSpawningStartsOnTheSecondUpdateAndStopsAtTheLimitWhileRequestsStillSpawn)
{
    LKF_FlareGenerator* g = generator("launcher");
    g->m_spawnInterval = 2.0f;
    g->m_maxFlares = 3;
    g->m_flarePath = Path("actors/flare.act");
    g->onFinalizeLoad();
    pools().update(0.1f);

    LKF_EventFlareGenerator_RequestSpawn request;
    g->onEvent(&request);
    EXPECT_TRUE(g->getFlares().empty()) << "an inactive generator ignores requests";

    activate(g, true);
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 40; ++frame)
    {
        const f32 before = g->getFlaresSpawned();
        g->Update(0.5f);
        if (g->getFlaresSpawned() > before)
            spawnFrames.push_back(frame);
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{2, 8, 14})) << "then each time the timer has passed 2 s";
    ASSERT_EQ(g->getFlares().size(), 3u);
    for (const ActorRef& ref : g->getFlares())
        EXPECT_EQ(ref.getActor()->getPos(), Vec3d(3.0f, 1.0f, 0.0f)) << "at the generator";

    g->onEvent(&request);
    EXPECT_EQ(g->getFlares().size(), 4u) << "requests ignore the limit";
    EXPECT_FLOAT_EQ(g->getFlaresSpawned(), 3.0f) << "and are not counted";
}

TEST_F(FlareTest, LightReportsDriveTheEffectTheLightActorAndTheLightEvents)
{
    for (const bool withAfx : {true, false})
    {
        SCOPED_TRACE(withAfx ? "with after-effect" : "without after-effect");
        LKF_FlareGenerator* g = generator(withAfx ? "lit" : "unlit");
        Actor* owner = g->getActor();
        AFXPostProcessComponent* afx = withAfx ? add<AFXPostProcessComponent>(owner) : nullptr;
        g->m_lightOnEvents.push_back(generic("LightOn"));
        g->m_lightOffEvents.push_back(generic("LightOff"));
        Recorder lamp;
        Recorder guard;
        Actor* lampActor =
            addLinkedChild(owner, withAfx ? "lampA" : "lampB", lamp, {}, StringID(LKF_FlareGenerator::k_lightActorTag));
        auto* param = add<RenderParamComponent>(lampActor);
        addLinkedChild(owner, withAfx ? "guardA" : "guardB", guard, {EventGeneric::GetClassCRCStatic()});
        Recorder broadcast;
        m_broadcasts.registerEvent(EventGeneric::GetClassCRCStatic(), &broadcast);
        InputLog inputs;
        owner->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
        g->onFinalizeLoad();
        EXPECT_EQ(g->getLightActor(), lampActor);

        report(g, true, 0.5f, false);
        EXPECT_TRUE(guard.ids.empty()) << "an inactive generator ignores reports";
        activate(g, true);
        report(g, true, 0.25f, false);
        report(g, true, 0.5f, false);
        EXPECT_FLOAT_EQ(param->getWeightInputValue(), 0.5f) << "1 - level";
        if (withAfx)
        {
            EXPECT_FALSE(g->isLightOff());
            EXPECT_TRUE(afx->isEnabled());
            ASSERT_EQ(inputs.inputs.size(), 2u);
            EXPECT_EQ(inputs.inputs[1].first, StringID(LKF_FlareGenerator::k_lightLevelInput));
            EXPECT_FLOAT_EQ(inputs.inputs[1].second, 0.5f);
            EXPECT_EQ(guard.ids, (std::vector<StringID>{StringID("LightOn")})) << "once, when it goes on";
            EXPECT_EQ(broadcast.ids, guard.ids);
        }
        report(g, false, 0.0f, true);
        EXPECT_FLOAT_EQ(param->getWeightInputValue(), 1.0f);
        if (withAfx)
        {
            EXPECT_TRUE(g->isLightOff());
            EXPECT_FALSE(afx->isEnabled());
            EXPECT_EQ(guard.ids, (std::vector<StringID>{StringID("LightOn"), StringID("LightOff")}));
            EXPECT_EQ(broadcast.ids, guard.ids);
        }
        else
        {
            EXPECT_TRUE(g->isLightOff()) << "the light never goes on without an after-effect";
            EXPECT_TRUE(inputs.inputs.empty());
            EXPECT_TRUE(guard.ids.empty());
            EXPECT_TRUE(broadcast.ids.empty());
        }
        m_broadcasts.unregisterEvent(EventGeneric::GetClassCRCStatic(), &broadcast);
        owner->unregisterEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
    }
}

TEST_F(FlareTest, TheLinkedActorsHearThePlayerIsSeenOncePerFlareUnlessHeHides)
{
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = placed("player", Vec3d(0.0f, 0.0f, 0.0f));
    auto* tavish = add<LKF_Tavish>(player);
    game.setMainActivePlayer(ActorRef(player->getRef()));

    LKF_FlareGenerator* g = generator("launcher");
    add<AFXPostProcessComponent>(g->getActor());
    g->m_flarePath = Path("actors/flare.act");
    g->m_playerSeenEvent = generic("Seen");
    Recorder guard;
    addLinkedChild(g->getActor(), "guard", guard, {EventGeneric::GetClassCRCStatic()});
    g->onFinalizeLoad();
    pools().update(0.1f);
    activate(g, true);

    g->Update(0.1f);
    EXPECT_TRUE(guard.ids.empty()) << "not while the light is off";
    report(g, true, 1.0f, false);
    g->Update(0.1f);
    g->Update(0.1f);
    EXPECT_EQ(guard.ids.size(), 1u);

    g->generateSpawn();
    tavish->m_hideCount = 1;
    g->Update(0.1f);
    EXPECT_EQ(guard.ids.size(), 1u) << "a hidden player is not seen";
    tavish->m_hideCount = 0;
    g->Update(0.1f);
    EXPECT_EQ(guard.ids.size(), 2u) << "a new flare allows it again";

    LKF_EventFlare_PlayerIsDetected detected;
    g->m_playerDetectedEvents.push_back(generic("Detected"));
    Recorder broadcast;
    m_broadcasts.registerEvent(EventGeneric::GetClassCRCStatic(), &broadcast);
    g->onEvent(&detected);
    EXPECT_EQ(broadcast.ids, (std::vector<StringID>{StringID("Detected")}));
    m_broadcasts.unregisterEvent(EventGeneric::GetClassCRCStatic(), &broadcast);
    tavish->onStartDestroy(false);
    GameManager::s_instance = nullptr;
}

TEST_F(FlareTest, AFlareRisesSlowingDownThenBurstsAndFadesWithItsLightLevels)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* flare = add<LKF_Flare>(actor);
    flare->m_riseVector = Vec2d(0.0f, 10.0f);
    flare->m_riseDuration = 2.0f;
    flare->m_burstDuration = 1.0f;
    flare->m_burstScale = 3.0f;
    flare->m_fadeVector = Vec2d(4.0f, 0.0f);
    flare->m_fadeScale = 0.5f;
    flare->m_fadeDuration = 2.0f;
    flare->m_lightOffTime = 1.0f;
    LightLog log;
    m_broadcasts.registerEvent(LKF_EventFlare_AfxPostEffet::GetClassCRCStatic(), &log);
    flare->onFinalizeLoad();

    flare->Update(0.1f);
    EXPECT_EQ(flare->getState(), u32(LKF_Flare::State_Rise));
    std::vector<f32> steps;
    while (flare->getState() == LKF_Flare::State_Rise)
    {
        const f32 y = actor->getPos().y;
        flare->Update(0.1f);
        steps.push_back(actor->getPos().y - y);
    }
    // Stepped at the start of each step: a little over the rise vector.
    EXPECT_NEAR(actor->getPos().y, 10.0f, 0.6f) << "the whole rise";
    EXPECT_NEAR(steps.front(), 1.0f, 1e-4f) << "twice the mean speed at the start";
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_LT(steps[i], steps[i - 1]) << "slowing down";
    EXPECT_LT(steps.back(), 0.01f) << "at rest at the end";
    EXPECT_TRUE(log.reports.empty());

    while (flare->getState() == LKF_Flare::State_Burst)
        flare->Update(0.1f);
    ASSERT_GE(log.reports.size(), 10u);
    EXPECT_NEAR(log.reports.front().level, 0.1f, 1e-4f) << "one step into the burst";
    EXPECT_GE(log.reports.back().level, 1.0f);
    for (size_t i = 1; i < log.reports.size(); ++i)
        EXPECT_GT(log.reports[i].level, log.reports[i - 1].level);
    EXPECT_NEAR(actor->getScale().x, 3.0f, 0.35f) << "grown towards the burst scale";
    const size_t burstReports = log.reports.size();

    const f32 x0 = actor->getPos().x;
    while (flare->getState() == LKF_Flare::State_Fade)
        flare->Update(0.1f);
    EXPECT_EQ(flare->getState(), u32(LKF_Flare::State_Dead));
    EXPECT_NEAR(actor->getPos().x - x0, 4.0f, 0.25f);
    EXPECT_NEAR(actor->getScale().x, 0.5f, 0.2f);
    ASSERT_GT(log.reports.size(), burstReports + 20);
    const LightLog::Report& last = log.reports.back();
    EXPECT_FALSE(last.lightOn);
    EXPECT_TRUE(last.lightsOut);
    bool out = false;
    for (size_t i = burstReports; i + 1 < log.reports.size(); ++i)
    {
        const LightLog::Report& r = log.reports[i];
        EXPECT_TRUE(r.lightOn);
        const size_t k = i - burstReports;
        // The first fade report comes one step into the fade.
        EXPECT_NEAR(r.level, 1.0f - 0.05f * f32(k + 1), 1e-4f);
        EXPECT_TRUE(!out || r.lightsOut) << "stays out once out";
        out = r.lightsOut;
        if (k < 9 || k > 10)
        {
            EXPECT_EQ(r.lightsOut, k > 10) << "after 1 s of fading";
        }
    }
    EXPECT_TRUE(gone(actor));
    const size_t total = log.reports.size();
    flare->Update(0.1f);
    EXPECT_EQ(log.reports.size(), total) << "a dead flare does nothing";
    m_broadcasts.unregisterEvent(LKF_EventFlare_AfxPostEffet::GetClassCRCStatic(), &log);
}
TEST_F(FlareTest, AFlareWithZeroDurationsEndsAtOnceWithFiniteLevels)
{
    Actor* actor = addActor(1.0f, 2.0f);
    auto* flare = add<LKF_Flare>(actor);
    flare->m_riseVector = Vec2d(0.0f, 5.0f);
    flare->m_burstScale = 2.0f;
    LightLog log;
    m_broadcasts.registerEvent(LKF_EventFlare_AfxPostEffet::GetClassCRCStatic(), &log);
    flare->onFinalizeLoad();
    for (int frame = 0; frame < 4; ++frame)
        flare->Update(0.1f);
    EXPECT_EQ(flare->getState(), u32(LKF_Flare::State_Dead));
    EXPECT_TRUE(gone(actor));
    for (const LightLog::Report& r : log.reports)
        EXPECT_TRUE(std::isfinite(r.level));
    EXPECT_TRUE(std::isfinite(actor->getPos().y));
    EXPECT_TRUE(std::isfinite(actor->getScale().x));
    m_broadcasts.unregisterEvent(LKF_EventFlare_AfxPostEffet::GetClassCRCStatic(), &log);
}

TEST_F(FlareTest, AFlareWithNegativeDurationsRunsEachStageOnceByItsOwnRule)
{
    // Negative durations divide like any other: the motion runs backwards and
    // the levels and scales move the other way for the one frame of each stage.
    Actor* actor = addActor(1.0f, 2.0f);
    auto* flare = add<LKF_Flare>(actor);
    flare->m_riseVector = Vec2d(0.0f, 5.0f);
    flare->m_riseDuration = -1.0f;
    flare->m_burstDuration = -1.0f;
    flare->m_burstScale = 2.0f;
    flare->m_fadeVector = Vec2d(4.0f, 0.0f);
    flare->m_fadeScale = 0.5f;
    flare->m_fadeDuration = -2.0f;
    flare->m_lightOffTime = 0.0f;
    LightLog log;
    m_broadcasts.registerEvent(LKF_EventFlare_AfxPostEffet::GetClassCRCStatic(), &log);
    flare->onFinalizeLoad();
    flare->Update(0.1f);
    flare->Update(0.1f);
    EXPECT_EQ(flare->getState(), u32(LKF_Flare::State_Burst));
    EXPECT_NEAR(actor->getPos().y, 1.0f, 1e-5f) << "speed 5 / -1, twice it for 0.1 s";
    flare->Update(0.1f);
    EXPECT_EQ(flare->getState(), u32(LKF_Flare::State_Fade));
    ASSERT_EQ(log.reports.size(), 1u);
    EXPECT_NEAR(log.reports[0].level, -0.1f, 1e-5f) << "0.1 / -1";
    EXPECT_NEAR(actor->getScale().x, 0.9f, 1e-5f);
    flare->Update(0.1f);
    EXPECT_EQ(flare->getState(), u32(LKF_Flare::State_Dead));
    ASSERT_EQ(log.reports.size(), 3u);
    EXPECT_NEAR(log.reports[1].level, 1.05f, 1e-5f) << "1 - 0.1 / -2";
    EXPECT_TRUE(log.reports[1].lightsOut);
    EXPECT_NEAR(actor->getPos().x, 0.8f, 1e-5f) << "speed 4 / -2 for 0.1 s";
    EXPECT_NEAR(actor->getScale().x, 0.92f, 1e-5f) << "0.9 + (0.1 / -2) x (0.5 - 0.9)";
    m_broadcasts.unregisterEvent(LKF_EventFlare_AfxPostEffet::GetClassCRCStatic(), &log);
}
} // namespace
} // namespace ZOR
