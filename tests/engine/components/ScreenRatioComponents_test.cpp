#include "ComponentTestSupport.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/components/ApplyScreenRatioComponent.h"
#include "engine/actors/components/ScreenRatioComponents.h"

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
class ScreenAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "screen"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
};
} // namespace

class ScreenRatioTest : public ComponentWorld
{
protected:
    void screen(u32 width, u32 height) { m_gfx.setResolution(width, height, false); }
    TestActor* loadAt(const char* path, std::vector<ActorComponent_Template*> entries, const Vec2d& pos)
    {
        cookTemplate(path, entries);
        TestActor* actor = new TestActor();
        m_actors.push_back(actor);
        actor->setTemplatePath(Path(path));
        actor->setLocalInitialPos(Vec3d(pos.x, pos.y, 0.0f));
        actor->onLoaded(Pickable::HotReloadType_None);
        return actor;
    }
    // Binds the child to the parent at its current place; both are named and
    // put in the test scene first, so that the bind finds its parent by path.
    void bind(TestActor* child, TestActor* parent)
    {
        for (TestActor* actor : {child, parent})
        {
            if (actor->getUserFriendly().isEmpty())
                actor->setUserFriendly(String8(("actor" + std::to_string(m_named++)).c_str()));
            if (actor->getScene() != &m_scene)
                m_scene.registerPickable(actor);
        }
        child->createParentBind(true, parent, Bind::Type_Root, Bind::InvalidBoneId, false, false, false, false);
    }
    ScreenAdapter m_gfx;
    u32 m_named = 0;
};

TEST_F(ScreenRatioTest, RatioOfTheScreenAgainstSixteenByNine)
{
    struct Case
    {
        u32 width, height;
        f32 ratio;
    };
    const Case cases[] = {{1920, 1080, 1.0f}, {2048, 1536, 1.3333334f}, {2560, 1080, 0.75f}, {0, 0, 1.0f}};
    for (const Case& c : cases)
    {
        screen(c.width, c.height);
        EXPECT_FLOAT_EQ(ApplyScreenRatioComponent::getScreenRatio(), c.ratio) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenRatioTest, LoadPlacesTwoDActorsByTheRatioChange)
{
    struct Case
    {
        u32 width, height;
        f32 y;
    };
    const Case cases[] = {{2048, 1536, 400.0f}, {1920, 1080, 300.0f}};
    for (const Case& c : cases)
    {
        screen(c.width, c.height);
        TestActor* actor = loadAt("ui/label.tpl", {new ApplyScreenRatioComponent_Template()}, Vec2d(100.0f, 300.0f));
        EXPECT_TRUE(actor->getIs2D());
        EXPECT_FLOAT_EQ(actor->get2DPos().x, 100.0f);
        EXPECT_FLOAT_EQ(actor->get2DPos().y, c.y);
    }

    // A reload after the ratio changed applies only the change r2 / r1.
    screen(2048, 1536);
    TestActor* actor = loadAt("ui/label.tpl", {new ApplyScreenRatioComponent_Template()}, Vec2d(100.0f, 300.0f));
    ApplyScreenRatioComponent* apply = actor->GetComponent<ApplyScreenRatioComponent>();
    screen(2560, 1080);
    apply->onActorLoaded(Pickable::HotReloadType_Default);
    EXPECT_FLOAT_EQ(actor->get2DPos().y, 400.0f / (4.0f / 3.0f) * 0.75f);
    EXPECT_FLOAT_EQ(apply->getAppliedRatio(), 0.75f);
}

TEST_F(ScreenRatioTest, NoScreenRatioActorStaysAtLoadButBindPlacementIsRescaled)
{
    screen(2048, 1536);
    TestActor* actor =
        loadAt("ui/plain.tpl", {new Is2DNoScreenRatioComponent_Template(), new ApplyScreenRatioComponent_Template()},
               Vec2d(100.0f, 300.0f));
    EXPECT_TRUE(actor->getIs2D());
    EXPECT_TRUE(actor->getIs2DNoScreenRatio());
    EXPECT_FLOAT_EQ(actor->get2DPos().y, 300.0f);

    // Without a current view the bind's position is a screen position.
    Vec3d placed(10.0f, 30.0f, 0.0f);
    actor->GetComponent<ApplyScreenRatioComponent>()->preUpdatePos(placed);
    EXPECT_FLOAT_EQ(placed.x, 10.0f);
    EXPECT_FLOAT_EQ(placed.y, 40.0f);
}

TEST_F(ScreenRatioTest, MarkersAndTheBackgroundIdentity)
{
    TestActor* wiki = loadAt("ui/wiki.tpl", {new WikiScreenRatioComponent_Template()}, Vec2d(0.0f, 0.0f));
    EXPECT_TRUE(wiki->getIs2D());
    EXPECT_TRUE(wiki->getIs2DNoScreenRatio());

    TestActor* background =
        loadAt("ui/back.tpl", {new ApplyScreenRatioBackgroundScreenComponent_Template()}, Vec2d(5.0f, 6.0f));
    EXPECT_TRUE(background->getIs2D());
    EXPECT_FALSE(background->getIs2DNoScreenRatio());
    EXPECT_EQ(background->GetComponent<ApplyScreenRatioWithScaleComponent>(), nullptr);
    EXPECT_NE(background->GetComponent<ApplyScreenRatioBackgroundScreenComponent>(), nullptr);
    EXPECT_NE(background->GetComponent<ActorComponent>(), nullptr);

    TestActor* parent =
        loadAt("ui/parent.tpl", {new SetChildren2DNoScreenRatioComponent_Template()}, Vec2d(0.0f, 0.0f));
    EXPECT_TRUE(parent->getIs2D());
    EXPECT_FALSE(parent->getIs2DNoScreenRatio());
}

TEST_F(ScreenRatioTest, BindPlacementRescalesTheScreenYEvenWithoutScreenRatio)
{
    screen(2048, 1536);
    // Binds carry 2D actors only under 2D parents.
    TestActor* parent = loadAt("ui/frame.tpl", {new ApplyScreenRatioWithScaleComponent_Template()}, Vec2d(10.0f, 0.0f));
    TestActor* child =
        loadAt("ui/plain.tpl", {new Is2DNoScreenRatioComponent_Template(), new ApplyScreenRatioComponent_Template()},
               Vec2d(10.0f, 30.0f));
    ASSERT_TRUE(child->getIs2DNoScreenRatio());
    bind(child, parent);
    ASSERT_EQ(parent->getBindHandler().getChildren().size(), 1u);

    // The parent moves by (5, 0): the bind places the child at (15, 30), the
    // component turns the screen y into 30 x 4/3.
    parent->setPos(Vec3d(15.0f, 0.0f, 0.0f));
    parent->getBindHandler().update();
    EXPECT_FLOAT_EQ(child->getPos().x, 15.0f);
    EXPECT_FLOAT_EQ(child->getPos().y, 40.0f);
    EXPECT_FLOAT_EQ(child->GetComponent<ApplyScreenRatioComponent>()->getAppliedRatio(), 1.3333334f);
}

TEST_F(ScreenRatioTest, SetChildrenMarksOnlyTheDirectChildrenBoundAtFinalizeLoad)
{
    TestActor* parent =
        loadAt("ui/parent.tpl", {new SetChildren2DNoScreenRatioComponent_Template()}, Vec2d(0.0f, 0.0f));
    TestActor* child = loadAt("ui/item.tpl", {}, Vec2d(1.0f, 0.0f));
    TestActor* grandchild = loadAt("ui/item.tpl", {}, Vec2d(2.0f, 0.0f));
    TestActor* late = loadAt("ui/item.tpl", {}, Vec2d(3.0f, 0.0f));
    bind(child, parent);
    bind(grandchild, child);
    ASSERT_EQ(parent->getBindHandler().getChildren().size(), 1u);

    parent->onFinalizeLoad(false);
    bind(late, parent);
    ASSERT_EQ(parent->getBindHandler().getChildren().size(), 2u);

    EXPECT_FALSE(parent->getIs2DNoScreenRatio());
    EXPECT_TRUE(child->getIs2DNoScreenRatio());
    EXPECT_FALSE(grandchild->getIs2DNoScreenRatio());
    EXPECT_FALSE(late->getIs2DNoScreenRatio());
}
