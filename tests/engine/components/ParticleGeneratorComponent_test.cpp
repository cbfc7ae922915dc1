// The particle generator component on a loaded actor: limit inputs through
// the saturating count conversion, the rate input, and emission switched by
// events.

#include "../particles/ParticleTestSupport.h"
#include "ComponentTestSupport.h"

#include "engine/actors/components/ParticleGeneratorComponent.h"
#include "engine/events/SequenceEvents.h"

#include <cmath>
#include <limits>

namespace ZOR::componentstest
{
namespace
{
class ParticleComponentTest : public ComponentWorld
{
protected:
    ParticleComponentTest() { m_adapter = std::make_unique<ZOR::Test::ParticleAdapter>(); }
    ~ParticleComponentTest() override
    {
        for (Actor* actor : m_actors)
            delete actor;
        m_actors.clear();
        m_adapter.reset();
    }

    // A template of a 10-particle effect, one phase of 1 s, one particle
    // every 0.1 s, offering the float input "level".
    ParticleGeneratorComponent_Template* newTemplate()
    {
        auto* tpl = new ParticleGeneratorComponent_Template();
        ParticleGeneratorParameters& p = tpl->m_particleTemplate.getParameters();
        p.m_maxParticles = 10;
        p.m_phases.push_back(ZOR::Test::phaseOf(1.0f));
        p.m_phaseCount = 1;
        p.m_emitInterval = 0.1f;
        tpl->m_inputDescs.push_back(InputDesc(StringID("level"), InputType_Float));
        return tpl;
    }

    ParticleGeneratorComponent* load(ParticleGeneratorComponent_Template* tpl)
    {
        const std::string path = freshTemplatePath("particles");
        cookTemplate(path.c_str(), {tpl});
        TestActor* actor = loadActor(path.c_str());
        ParticleGeneratorComponent* component = actor->GetComponent<ParticleGeneratorComponent>();
        EXPECT_NE(component, nullptr);
        return component;
    }

    std::unique_ptr<ZOR::Test::ParticleAdapter> m_adapter;
};

TEST_F(ParticleComponentTest, LimitInputsSaturateToUnsignedCounts)
{
    struct Case
    {
        f32 output;
        u32 count;
    };
    const Case cases[] = {
        {12.7f, 12u},
        {-5.0f, 0u},
        {std::numeric_limits<f32>::quiet_NaN(), 0u},
        {1.0e10f, 0xFFFFFFFFu},
        {4294967296.0f, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        ParticleGeneratorComponent_Template* tpl = newTemplate();
        tpl->m_maxEmittedInput = constantBinding("level", c.output);
        tpl->m_liveLimitInput = constantBinding("level", c.output);
        ParticleGeneratorComponent* component = load(tpl);
        ASSERT_NE(component, nullptr);
        component->Update(0.1f);
        EXPECT_EQ(component->getGenerator().getParameters().m_maxEmitted, c.count) << "output " << c.output;
        EXPECT_EQ(component->getGenerator().m_liveLimit, c.count) << "output " << c.output;
    }
}

TEST_F(ParticleComponentTest, ARateOfZeroStopsUpdatingAndDrawing)
{
    ParticleGeneratorComponent_Template* tpl = newTemplate();
    tpl->m_rateInput = constantBinding("level", 0.0f);
    ParticleGeneratorComponent* component = load(tpl);
    ASSERT_NE(component, nullptr);
    EXPECT_FLOAT_EQ(component->getBaseRate(), 10.0f);
    component->Update(0.1f);
    EXPECT_EQ(component->getGenerator().getParameters().m_emitInterval, 0.0f);
    EXPECT_EQ(component->getGenerator().getTime(), 0.0f) << "the generator is not updated";

    // Without a rate input the interval never gets shorter than at load.
    ParticleGeneratorComponent* plain = load(newTemplate());
    ASSERT_NE(plain, nullptr);
    plain->getGenerator().getParameters().m_emitInterval = 0.01f;
    plain->Update(0.1f);
    EXPECT_FLOAT_EQ(plain->getGenerator().getParameters().m_emitInterval, 0.1f);
    EXPECT_GT(plain->getGenerator().getTime(), 0.0f);

    // An interval of 0 or less is no positive rate: the generator stays idle,
    // and a negative interval keeps its value.
    const struct
    {
        f32 interval;
        f32 baseRate;
        f32 after;
    } idleCases[] = {{0.0f, std::numeric_limits<f32>::infinity(), 0.0f}, {-0.5f, -2.0f, -0.5f}};
    for (const auto& c : idleCases)
    {
        ParticleGeneratorComponent_Template* none = newTemplate();
        none->m_particleTemplate.getParameters().m_emitInterval = c.interval;
        ParticleGeneratorComponent* idle = load(none);
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->getBaseRate(), c.baseRate) << c.interval;
        idle->Update(0.1f);
        EXPECT_EQ(idle->getGenerator().getTime(), 0.0f) << c.interval;
        EXPECT_EQ(idle->getGenerator().getParameters().m_emitInterval, c.after) << c.interval;
    }
}

TEST_F(ParticleComponentTest, ARateInputThatAddsToTheRateBringsTheGeneratorBack)
{
    ParticleGeneratorComponent_Template* tpl = newTemplate();
    // Level 0 adds -100 per second to the rate, level 1 adds 50.
    tpl->m_rateInput = constantBinding("level", 0.0f);
    tpl->m_rateInput.setOutputRange(-100.0f, 50.0f);
    tpl->m_rateInput.setFlags(ProceduralInputData::Flag_IsRate);
    ParticleGeneratorComponent* component = load(tpl);
    ASSERT_NE(component, nullptr);
    component->Update(0.1f); // 10 - 100 x 0.1: no rate
    ASSERT_EQ(component->getGenerator().getParameters().m_emitInterval, 0.0f);
    ASSERT_EQ(component->getGenerator().getTime(), 0.0f);

    setFloat(component->getActor(), "level", 1.0f);
    component->Update(0.1f); // 0 + 50 x 0.1
    EXPECT_FLOAT_EQ(component->getGenerator().getParameters().m_emitInterval, 0.2f);
    EXPECT_GT(component->getGenerator().getTime(), 0.0f);
}

TEST_F(ParticleComponentTest, EventsSwitchEmissionAndSetOfferedInputsOnly)
{
    ParticleGeneratorComponent_Template* tpl = newTemplate();
    tpl->m_startActive = false;
    ParticleGeneratorComponent* component = load(tpl);
    ASSERT_NE(component, nullptr);
    Actor* actor = component->getActor();
    EXPECT_TRUE(component->isEmissionOff());

    EventTrigger on;
    on.setActivated(true);
    actor->onEvent(&on);
    EXPECT_FALSE(component->isEmissionOff());

    setFloat(actor, "level", 0.75f);
    setFloat(actor, "unknown", 2.0f);
    ASSERT_EQ(component->getInputs().size(), 1u);
    EXPECT_EQ(component->getInputs()[0].getValueF32(), 0.75f);

    EventDie die;
    actor->onEvent(&die);
    EXPECT_TRUE(component->isEmissionOff());

    // A sequence activation removes every particle.
    component->getGenerator().m_aliveCount = 3;
    EXPECT_TRUE(component->keepAlive());
    EventSequenceActorActivate activate;
    actor->onEvent(&activate);
    EXPECT_EQ(component->getGenerator().getAliveCount(), 0u);
}
} // namespace
} // namespace ZOR::componentstest
