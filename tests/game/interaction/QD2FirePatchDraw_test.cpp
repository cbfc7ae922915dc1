// A reused fire patch drawn by the GL adapter: its flame ribbons read back
// while the front spreads and once the whole curve is lit.

#include "FirePatchDrawFixture.h"
#include "FirePatchTestParts.h"

#include "QD2/gameplay_4/Misc/QD2_FirePatchAIComponent.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class QD2FirePatchDrawTest
    : public Test::FirePatchDrawFixture<QD2_FirePatchAIComponent, QD2_FirePatchAIComponent_Template>
{
protected:
    void SetUp() override
    {
        if (!setUpDrawing(11))
            return;
        m_template.m_patchStep = 8.0f;
        m_template.m_tessellationStep = 1.0f;

        // The actor's own straight curve.
        auto* path = new BezierCurveComponent();
        path->setActor(m_actor.get());
        m_actor->addComponent(path);
        FirePatchTestParts::layStraightCurve(*path, 48.0f);
        path->onActorLoaded(Pickable::HotReloadType_None);

        addFire();
        loadFire();
    }

    BezierPatchContainer& fireRow() override { return m_fire->getFirePatches(); }
    f32 front() const override { return m_fire->getFront(); }
};

TEST_F(QD2FirePatchDrawTest, TheFlamesShowBehindTheFrontThenAlongTheWholeCurve)
{
    // Half a second on, the front is at 24 pixels.
    expectFlamesBehindTheFrontThenAlongTheWholeCurve(30, QD2_FirePatchAIComponent::State_Lit);
}
} // namespace
} // namespace ZOR
