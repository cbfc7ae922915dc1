// The background fitted to text: the fit arithmetic (minimum size, base and
// instance margins, fitted axes), the animation scale it drives (an axis
// without a reference size keeps its scale), the decorations pushed out with
// the edges.

#include "core/object/IdServer.h"
#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/scene/Scene.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ZOR;

namespace
{
class TextAnimScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_actor = std::make_unique<Actor>();
        m_fit = new TextAnimScaleComponent();
        m_actor->addComponent(m_fit);
        m_fit->setActor(m_actor.get());
        m_fit->setTemplate(&m_tpl);
    }
    void TearDown() override
    {
        m_actor.reset();
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }
    // Loads the component; the reference box becomes the previous text box.
    void load()
    {
        m_tpl.onTemplateLoaded(false);
        m_fit->onActorLoaded(Pickable::HotReloadType_None);
    }

    std::unique_ptr<IdServer> m_idServer;
    TextAnimScaleComponent_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    TextAnimScaleComponent* m_fit = nullptr;
};

TEST_F(TextAnimScaleTest, BackgroundIsTheTextPlusMarginsOnTheFittedAxes)
{
    const struct
    {
        u32 axes;
        Vec2d size;
        Vec2d center;
    } cases[] = {
        // 100 wide raised to 150, + (10 + 5) + (10 + 15); centre 5 to the
        // right. Height 20 + 2 x 2 + top 4 + bottom 0, centre 2 up (y up).
        {3, Vec2d(190.0f, 28.0f), Vec2d(5.0f, 2.0f)},
        // Width only: the height and its centre stay those of the reference.
        {1, Vec2d(190.0f, 10.0f), Vec2d(5.0f, 0.0f)},
        {2, Vec2d(40.0f, 28.0f), Vec2d(0.0f, 2.0f)},
    };
    for (const auto& c : cases)
    {
        m_tpl.m_referenceSize = Vec2d(40.0f, 10.0f);
        m_tpl.m_baseMargin = Vec2d(10.0f, 2.0f);
        m_fit->m_wantedBox = AABB(Vec2d(-20.0f, -5.0f), Vec2d(20.0f, 5.0f));
        m_fit->m_axes = c.axes;
        m_fit->m_minSize = Vec2d(150.0f, 0.0f);
        m_fit->m_marginLeft = 5.0f;
        m_fit->m_marginRight = 15.0f;
        m_fit->m_marginTop = 4.0f;
        load();
        m_fit->applyFit(AABB(Vec2d(-50.0f, -10.0f), Vec2d(50.0f, 10.0f)));
        EXPECT_EQ(m_fit->getCurrentSize(), c.size) << c.axes;
        EXPECT_EQ(m_fit->getCenter(), c.center) << c.axes;
        EXPECT_EQ(m_fit->m_wantedBox, AABB(Vec2d(-50.0f, -10.0f), Vec2d(50.0f, 10.0f)));
    }
}

TEST_F(TextAnimScaleTest, AnimationScaleFollowsOnlyAxesWithAReferenceSize)
{
    auto* anim = new AnimLightComponent();
    m_actor->addComponent(anim);
    anim->setActor(m_actor.get());
    anim->setAnimScale(Vec2d(1.0f, 1.0f));
    const struct
    {
        Vec2d reference;
        Vec2d scale;
    } cases[] = {
        {Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f)}, // the default: nothing to scale against
        {Vec2d(50.0f, 0.0f), Vec2d(2.0f, 1.0f)},
        {Vec2d(50.0f, 10.0f), Vec2d(2.0f, 3.0f)},
    };
    for (const auto& c : cases)
    {
        anim->setAnimScale(Vec2d(1.0f, 1.0f));
        m_tpl.m_referenceSize = c.reference;
        m_fit->m_wantedBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f));
        load();
        m_fit->applyFit(AABB(Vec2d(0.0f, 0.0f), Vec2d(100.0f, 30.0f)));
        EXPECT_TRUE(std::isfinite(anim->getAnimScale().x));
        EXPECT_EQ(anim->getAnimScale(), c.scale) << c.reference.x << " " << c.reference.y;
    }
}
// While it is not ready, the background's animation and animated-mesh
// decorations are not drawn.
TEST_F(TextAnimScaleTest, NotReadyHidesTheAnimationAndTheMeshDecorations)
{
    auto* anim = new AnimLightComponent();
    auto* meshes = new AnimMeshVertexComponent();
    for (ActorComponent* component : {static_cast<ActorComponent*>(anim), static_cast<ActorComponent*>(meshes)})
    {
        m_actor->addComponent(component);
        component->setActor(m_actor.get());
    }
    load();
    m_fit->setIsReady(false);
    EXPECT_TRUE(anim->isHidden());
    EXPECT_FALSE(meshes->getDrawEnabled());
    m_fit->setIsReady(true);
    EXPECT_FALSE(anim->isHidden());
    EXPECT_TRUE(meshes->getDrawEnabled());
}

// A decoration bound to the background starts from where its bind puts it
// and keeps its new place: its bind offsets follow the move.
TEST_F(TextAnimScaleTest, ABoundDecorationIsPushedFromItsBindAndStaysWhereItIsPushed)
{
    Scene scene;
    m_actor->setScene(&scene);
    auto* corner = new Actor();
    corner->setUserFriendly(String8("corner"));
    scene.registerPickable(corner); // the scene owns it
    corner->setPos(Vec3d(30.0f, 0.0f, 0.5f));
    corner->createParentBind(true, m_actor.get(), Bind::Type_Root, Bind::InvalidBoneId, false, false, false, false);
    ASSERT_EQ(corner->getBoundParent(), m_actor.get());
    corner->setPos(Vec3d(5.0f, 7.0f, 0.5f)); // not yet where the bind puts it
    m_fit->m_boxEdgeActorPaths.push_back(ObjectPath(String8("corner")));
    m_fit->m_wantedBox = AABB(Vec2d(-10.0f, -5.0f), Vec2d(10.0f, 5.0f));
    load();
    m_fit->onFinalizeLoad();

    // 20 units wider about the same centre: the right side moves out by 10;
    // the decoration on the centre line along y stays on it.
    m_fit->applyFit(AABB(Vec2d(-20.0f, -5.0f), Vec2d(20.0f, 5.0f)));
    EXPECT_EQ(m_fit->getCurrentSize(), Vec2d(40.0f, 10.0f));
    EXPECT_NEAR(corner->getPos().x, 40.0f, 1e-4f);
    EXPECT_NEAR(corner->getPos().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(corner->getPos().z, 0.5f);
    corner->updateWorldCoordinatesFromBoundParent();
    EXPECT_NEAR(corner->getPos().x, 40.0f, 1e-4f);
    EXPECT_NEAR(corner->getPos().y, 0.0f, 1e-4f);
    EXPECT_NEAR(corner->getBoundLocalInitialPos().x, 40.0f, 1e-4f);

    corner->unbindFromParent();
    m_actor->setScene(nullptr);
}
} // namespace
