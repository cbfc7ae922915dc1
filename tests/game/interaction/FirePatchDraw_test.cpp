// A fire patch drawn by the GL adapter: its flame row read back while the
// burn front spreads and once the whole length burns.

#include "FirePatchDrawFixture.h"

#include "LKF/GPE/FirePatchAIComponent.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class FirePatchDrawTest : public Test::FirePatchDrawFixture<LKF_FirePatchAIComponent, LKF_FirePatchAIComponent_Template>
{
protected:
    void SetUp() override
    {
        if (!setUpDrawing(7))
            return;
        m_template.m_patchSpacing = 8.0f;
        m_template.m_scaleGrowth = 0.0f;
        m_template.m_tessellationLength = 1.0f;
        // The fire's own curve, cast 48 pixels along the actor's angle.
        addFire();
        m_fire->m_maxLength = 48.0f;
        loadFire();
    }

    BezierPatchContainer& fireRow() override { return m_fire->getFireContainer(); }
    f32 front() const override { return m_fire->getBurnFront(); }
};

TEST_F(FirePatchDrawTest, TheFlamesShowBehindTheBurnFrontThenAlongTheWholeCurve)
{
    // A front half a second on, at 24 pixels.
    expectFlamesBehindTheFrontThenAlongTheWholeCurve(31, LKF_FirePatchAIComponent::State_Burning);
}
} // namespace
} // namespace ZOR
