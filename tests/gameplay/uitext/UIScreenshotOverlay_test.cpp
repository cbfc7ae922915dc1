// The screenshot overlay's reference-to-screen factors, including reference
// resolutions that are not positive (taken in screen units, never divided by),
// and its template's image loading with the actor template's resources.

#include "engine/actors/Actor.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "gameplay/Components/Misc/ScreenshotComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;

namespace
{
TEST(UIScreenshotOverlay, ScreenFactorsNeverDivideByZero)
{
    const struct
    {
        Vec2d reference;
        Vec2d factor;
    } cases[] = {
        {Vec2d(1280.0f, 720.0f), Vec2d(2.0f, 2.0f)},
        {Vec2d(0.0f, 720.0f), Vec2d(1.0f, 2.0f)},
        {Vec2d(640.0f, 0.0f), Vec2d(4.0f, 1.0f)},
        // A negative reference mirrors (2560 / -1280); only a zero one,
        // which would divide by zero, leaves screen units.
        {Vec2d(-1280.0f, 0.0f), Vec2d(-2.0f, 1.0f)},
        // A NaN side would give NaN positions: screen units there too.
        {Vec2d(std::nanf(""), 720.0f), Vec2d(1.0f, 2.0f)},
    };
    for (const auto& c : cases)
    {
        const Vec2d k = ScreenshotComponent::screenFactor(c.reference, Vec2d(2560.0f, 1440.0f));
        EXPECT_TRUE(std::isfinite(k.x) && std::isfinite(k.y));
        EXPECT_EQ(k, c.factor) << c.reference.x << " x " << c.reference.y;
    }
}

TEST(UIScreenshotOverlay, TheImageLoadsWithTheActorTemplatesResources)
{
    ResourceManager resources;
    Actor_Template actor;
    actor.acquireResourceContainer(false);
    ScreenshotComponent_Template tpl;
    tpl.setActorTemplate(&actor);
    tpl.m_imageMaterial.getTexturePath(TEXSET_ID_DIFFUSE) = Path("overlay/stamp.tga");
    tpl.onTemplateLoaded(false);
    ASSERT_NE(tpl.m_imageMaterial.getTexture(TEXSET_ID_DIFFUSE), nullptr);
    EXPECT_EQ(actor.getResourceContainer()->getResourceCount(), 1u);
    tpl.onTemplateDelete(false);
    EXPECT_EQ(actor.getResourceContainer()->getResourceCount(), 0u);
    EXPECT_EQ(tpl.m_imageMaterial.getTexture(TEXSET_ID_DIFFUSE), nullptr);
    actor.releaseResourceContainer(false);
}
} // namespace
