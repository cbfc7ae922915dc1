#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
const StringID kFadeA("Default");
const StringID kFadeB("Death");

class FadeScreenTest : public ::testing::Test
{
protected:
    FadeScreenTest()
    {
        UIFadeEntry a;
        a.m_fadeName = kFadeA;
        a.m_duration = 2.0f;
        UIFadeEntry b;
        b.m_fadeName = kFadeB;
        b.m_duration = 1.0f;
        m_template.m_fades.push_back(a);
        m_template.m_fades.push_back(b);
        m_fade.setTemplate(&m_template);
    }

    QD2_UIFadeScreenComponent_Template m_template;
    QD2_UIFadeScreenComponent m_fade;
};

TEST_F(FadeScreenTest, CoversThenUncoversLinearlyOverTheDuration)
{
    m_fade.startFade(kFadeA, false);
    EXPECT_TRUE(m_fade.isFading());
    EXPECT_FALSE(m_fade.isFadeOutFinished());
    for (f32 expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f})
    {
        m_fade.Update(0.5f);
        EXPECT_FLOAT_EQ(m_fade.getFadeProgress(), expected);
    }
    EXPECT_TRUE(m_fade.isFadeOutFinished());
    EXPECT_TRUE(m_fade.isFadeInFinished()); // also at the end of covering

    m_fade.stopFade(false);
    EXPECT_FALSE(m_fade.isFading());
    EXPECT_TRUE(m_fade.isFadeOutFinished());
    EXPECT_FALSE(m_fade.isFadeInFinished());
    for (f32 expected : {0.25f, 0.5f, 0.75f})
    {
        m_fade.Update(0.5f);
        EXPECT_FLOAT_EQ(m_fade.getFadeProgress(), expected);
    }
    m_fade.Update(0.5f);
    EXPECT_EQ(m_fade.getCurrentFade(), QD2_UIFadeScreenComponent::NoFade);
    EXPECT_FLOAT_EQ(m_fade.getFadeProgress(), 1.0f);
    EXPECT_TRUE(m_fade.isFadeInFinished());
}

TEST_F(FadeScreenTest, ACoveringFadeIsNeverReplacedButUncoveringIs)
{
    m_fade.startFade(kFadeA, false);
    m_fade.startFade(kFadeB, false);
    EXPECT_EQ(m_fade.getCurrentFade(), 0u);

    m_fade.Update(0.5f);
    m_fade.stopFade(false);
    m_fade.Update(0.5f);
    m_fade.startFade(kFadeB, false);
    EXPECT_EQ(m_fade.getCurrentFade(), 1u);
    EXPECT_FLOAT_EQ(m_fade.getElapsed(), 0.0f);
    EXPECT_TRUE(m_fade.isFading());
}

TEST_F(FadeScreenTest, ImmediateStartAndStopAndUnknownNames)
{
    m_fade.stopFade(false); // nothing in progress
    EXPECT_EQ(m_fade.getCurrentFade(), QD2_UIFadeScreenComponent::NoFade);

    m_fade.startFade(StringID("Unknown"), false);
    EXPECT_FALSE(m_fade.isFading());

    m_fade.startFade(kFadeA, true);
    EXPECT_TRUE(m_fade.isFadeOutFinished());
    EXPECT_FLOAT_EQ(m_fade.getFadeProgress(), 1.0f);
    m_fade.stopFade(true);
    EXPECT_EQ(m_fade.getCurrentFade(), QD2_UIFadeScreenComponent::NoFade);

    EXPECT_TRUE(m_fade.isFadeValid(kFadeB));
    EXPECT_FALSE(m_fade.isFadeValid(StringID("Unknown")));
    EXPECT_FLOAT_EQ(m_fade.getFadeDuration(kFadeB), 1.0f);
    EXPECT_FLOAT_EQ(m_fade.getFadeDuration(StringID("Unknown")), 0.0f);
}
} // namespace
