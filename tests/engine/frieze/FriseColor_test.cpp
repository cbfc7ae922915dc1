// The frieze's run-time colour: EventShow fades and their end actions, and
// the colour and collision switch a checkpoint saves and restores.

#include "EngineObjects.h"

#include "core/archive/ArchiveMemory.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventShow.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

using namespace ZOR;

namespace
{
const Color Red(1.0f, 0.0f, 0.0f, 1.0f);
const Color Authored(0.2f, 0.4f, 0.6f, 0.8f);

void expectColor(const Color& actual, const Color& expected, const char* what)
{
    EXPECT_NEAR(actual.m_r, expected.m_r, 1e-6f) << what;
    EXPECT_NEAR(actual.m_g, expected.m_g, 1e-6f) << what;
    EXPECT_NEAR(actual.m_b, expected.m_b, 1e-6f) << what;
    EXPECT_NEAR(actual.m_a, expected.m_a, 1e-6f) << what;
}

EventShow fadeTo(const Color& color, f32 duration)
{
    EventShow show(1.0f, duration);
    show.setApplyColor(true);
    show.setColor(color);
    show.setApplyAlpha(false);
    return show;
}

class FriseColorTest : public ::testing::Test
{
protected:
    FriseColorTest()
    {
        m_frise.m_primitiveParam.m_colorFactor = Authored;
        m_frise.resetGFXPrimitiveParamRunTime();
        m_frise.m_fadeProgress = 1.0f;
    }

    EngineObjects m_engine;
    Frise m_frise;
};

TEST_F(FriseColorTest, FadeShowsItsEndsExactlyNearThemAndBlendsBetween)
{
    struct Case
    {
        f32 elapsed;
        f32 share; // of the way from the start colour to the target
    };
    for (const Case& c : {Case{0.01f, 0.0f}, Case{0.5f, 0.5f}, Case{0.99f, 1.0f}})
    {
        m_frise.resetGFXPrimitiveParamRunTime();
        m_frise.startFade(fadeTo(Red, 1.0f));
        m_frise.processUpdateColor(c.elapsed);
        const Color expected = Authored * (1.0f - c.share) + Color(1.0f, 0.0f, 0.0f, 0.8f) * c.share;
        expectColor(m_frise.getColorFactorRunTime(), expected, "fade step");
    }
}

TEST_F(FriseColorTest, TargetAlphaIsTheEventsAbsoluteRelativeOrTheCurrentOne)
{
    struct Case
    {
        bool applyAlpha;
        bool relative;
        f32 alpha;
        f32 expected;
    };
    for (const Case& c : {Case{true, true, 0.5f, 0.4f}, Case{true, false, 0.5f, 0.5f}, Case{false, true, 0.1f, 0.3f}})
    {
        m_frise.resetGFXPrimitiveParamRunTime();
        m_frise.setAlpha(0.3f);
        EventShow show(c.alpha, 2.0f);
        show.setApplyAlpha(c.applyAlpha);
        show.setAlphaRelative(c.relative);
        m_frise.startFade(show);
        EXPECT_FLOAT_EQ(m_frise.m_fadeTo.m_a, c.expected);
        EXPECT_FLOAT_EQ(m_frise.m_fadeSpeed, 0.5f);
        EXPECT_FLOAT_EQ(m_frise.m_fadeTo.m_r, Authored.m_r);
    }
}

TEST_F(FriseColorTest, FadeOfNoDurationEndsAtTheNextUpdateWithItsEndAction)
{
    struct Case
    {
        bool disable;
        bool destroy;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}})
    {
        Frise frise;
        EventShow show = fadeTo(Red, 0.0f);
        show.setDisplayFlagB(c.disable);
        show.setDisplayFlagA(c.destroy);
        frise.startFade(show);
        EXPECT_EQ(frise.m_fadeSpeed, FLT_MAX);
        expectColor(frise.getColorFactorRunTime(), Color(1.0f, 1.0f, 1.0f, 1.0f), "before the update");
        frise.processUpdateColor(0.016f);
        expectColor(frise.getColorFactorRunTime(), Red, "after the update");
        // Disabling wins over destroying.
        EXPECT_EQ(frise.isEnabled(), !c.disable);
        EXPECT_EQ(frise.hasStatus(Pickable::Status_DestructionRequested), c.destroy && !c.disable);
        // A finished fade does nothing more.
        frise.setColorFactorRunTime(Authored);
        frise.processUpdateColor(0.016f);
        expectColor(frise.getColorFactorRunTime(), Authored, "after the end");
    }
}

TEST_F(FriseColorTest, CheckpointRestoresTheFadeTargetAndCollisionSwitchAndEndsTheFade)
{
    m_engine.actors->registerSerializeDataFrise(&m_frise);
    // Saved half way through a fade to red that would disable the frieze.
    EventShow show = fadeTo(Red, 1.0f);
    show.setDisplayFlagB(true);
    m_frise.startFade(show);
    m_frise.processUpdateColor(0.5f);
    EventDisableCollision disable;
    disable.setDisable(true);
    m_frise.onEvent(&disable);
    m_frise.saveCheckpointData();

    // The reload first returns to the loaded state.
    m_frise.setColorFactorRunTime(Color(0.0f, 1.0f, 0.0f, 1.0f));
    m_frise.preLoadChekpointData();
    expectColor(m_frise.getColorFactorRunTime(), Authored, "pre-load");
    EXPECT_FALSE(m_frise.isCollisionDisabled());

    m_frise.postLoadCheckpointData();
    const Color target(1.0f, 0.0f, 0.0f, 0.8f);
    expectColor(m_frise.getColorFactorRunTime(), target, "restored");
    expectColor(m_frise.m_fadeFrom, target, "restored fade start");
    EXPECT_TRUE(m_frise.isCollisionDisabled());
    // The fade that ran at the save is over, without its end action.
    m_frise.processUpdateColor(1.0f);
    EXPECT_TRUE(m_frise.isEnabled());
    expectColor(m_frise.getColorFactorRunTime(), target, "after a later update");
    m_engine.actors->unregisterSerializeDataFrise(&m_frise);
}

TEST_F(FriseColorTest, WithoutASavedCheckpointOnlyThePreLoadResetHappens)
{
    // Not registered: nothing is saved, nothing read.
    m_frise.m_collisionDisabled = true;
    m_frise.saveCheckpointData();
    EXPECT_EQ(m_engine.actors->getSerializeDataFrise(&m_frise), nullptr);

    // Registered, with an empty archive.
    m_engine.actors->registerSerializeDataFrise(&m_frise);
    m_frise.setColorFactorRunTime(Red);
    m_frise.preLoadChekpointData();
    m_frise.postLoadCheckpointData();
    expectColor(m_frise.getColorFactorRunTime(), Authored, "restored");
    EXPECT_FALSE(m_frise.isCollisionDisabled());
    m_engine.actors->unregisterSerializeDataFrise(&m_frise);
}
} // namespace

TEST_F(FriseColorTest, AuthoredParametersAreTheDefaultOnesWhenTheirColoursPackToTheSameBytes)
{
    // Colours pack as each channel x 256, truncated, held in 0..255; every
    // other field compares exactly.
    struct Case
    {
        const char* what;
        Color factor;
        Color fog;
        f32 lightingFactor;
        bool isDefault;
    };
    const Case cases[] = {
        {"alpha 0.999 packs to 255", Color(1.0f, 1.0f, 1.0f, 0.999f), Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, true},
        {"red above 1 is held at 255", Color(1.5f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, true},
        {"negative fog is held at 0", Color(1.0f, 1.0f, 1.0f, 1.0f), Color(-0.1f, 0.0f, 0.0f, 0.0f), 1.0f, true},
        {"fog below 1/256 packs to 0", Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0039f, 0.0f, 0.0f), 1.0f, true},
        {"fog of 1/256 and more does not", Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.004f, 0.0f, 0.0f), 1.0f, false},
        {"half green", Color(1.0f, 0.5f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, false},
        {"another float field", Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f), 0.999f, false},
    };
    for (const Case& c : cases)
    {
        Frise frise;
        frise.m_primitiveParam.m_colorFactor = c.factor;
        frise.m_primitiveParam.m_colorFog = c.fog;
        frise.m_primitiveParam.m_lightingFactor = c.lightingFactor;
        frise.m_primitiveParamIsDefault = false;
        frise.onFinalizeLoad(false);
        EXPECT_EQ(frise.m_primitiveParamIsDefault, c.isDefault) << c.what;
    }
}
