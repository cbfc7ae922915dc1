// Turning the device re-places the UI components: the game interface walks
// every world's scenes and asks each UI component of each actor to follow the
// screen's aspect ratio.

#include "PlainGFXAdapter.h"

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
// Counts what the walk asks, then places as a UI component does.
class CountingUIComponent : public UIComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void updateUIPositionForDeviceAspectRatio() override
    {
        ++m_calls;
        UIComponent::updateUIPositionForDeviceAspectRatio();
    }
    u32 m_calls = 0;
};

class OtherComponent : public ActorComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

class UIOrientationTest : public ::testing::Test
{
protected:
    UIOrientationTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_worlds = std::make_unique<WorldManager>();
        m_world = new World();
        m_worlds->addWorld(m_world);
        m_scene = new Scene();
        m_world->addScene(m_scene);
    }
    ~UIOrientationTest() override
    {
        m_worlds->removeWorld(m_world);
        delete m_world;
        m_worlds.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Actor* actor(const Vec2d& pos, bool is2D, ActorComponent* component)
    {
        Actor* a = new Actor();
        a->setIs2D(is2D);
        a->set2DPos(pos);
        a->addComponent(component);
        component->setActor(a);
        m_scene->registerPickable(a);
        return a;
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<WorldManager> m_worlds;
    World* m_world = nullptr;
    Scene* m_scene = nullptr;
    ::ZOR::Test::PlainGFXAdapter m_adapter;
    GameInterface m_game;
};

TEST_F(UIOrientationTest, EveryUIComponentFollowsTheScreensAspectRatio)
{
    auto* ui = new CountingUIComponent();
    auto* deepUI = new CountingUIComponent();
    Actor* flat = actor(Vec2d(100, 90), true, ui);
    Actor* deep = actor(Vec2d(5, 6), false, deepUI);
    actor(Vec2d(0, 0), true, new OtherComponent());

    // 1280 x 960 (4:3): factor 960 / (1280 x 9 / 16) = 4/3.
    m_adapter.setResolution(1280, 960, true);
    m_game.onDeviceIsPortrait();
    EXPECT_EQ(ui->m_calls, 1u);
    EXPECT_EQ(deepUI->m_calls, 1u);
    EXPECT_FLOAT_EQ(flat->get2DPos().x, 100.0f);
    EXPECT_FLOAT_EQ(flat->get2DPos().y, 120.0f);
    EXPECT_FLOAT_EQ(ui->getAspectRatioFactor(), 4.0f / 3.0f);
    // Only 2D actors placed with the screen ratio move.
    EXPECT_FLOAT_EQ(deep->get2DPos().y, 6.0f);

    // Back to 16:9: the last factor is undone, not compounded.
    m_adapter.setResolution(1280, 720, true);
    m_game.onDeviceIsLandscape();
    EXPECT_EQ(ui->m_calls, 2u);
    EXPECT_FLOAT_EQ(flat->get2DPos().y, 90.0f);
    EXPECT_FLOAT_EQ(ui->getAspectRatioFactor(), 1.0f);
}
} // namespace
} // namespace ZOR
