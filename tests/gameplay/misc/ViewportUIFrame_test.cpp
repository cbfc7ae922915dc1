// A frame with a viewport UI inset, drawn through the GL adapter in the
// framework's order (the main view, then the viewport views): the inset's
// rectangle shows what the actor's own camera sees, cleared to the clear
// colour around it, and the main view shows through everywhere else.

#include "GLAdapterFixture.h"

#include "core/object/IdServer.h"
#include "core/object/ObjectRef.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/ViewportUIComponent.h"

#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 W = 64;
constexpr u32 H = 32;
constexpr u32 Red = 0xFF000000u;
constexpr u32 Green = 0x00FF0000u;
constexpr u32 Blue = 0x0000FF00u;
constexpr u32 Black = 0x00000000u;

class ViewportUIFrameTest : public Test::GLAdapterTest
{
protected:
    ViewportUIFrameTest() : GLAdapterTest(W, H) { ThreadInfo::registerThreadEngineIndex(0); }
    ~ViewportUIFrameTest() override { ThreadInfo::unregisterThreadEngineIndex(); }

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_main = createCameraView();
        ASSERT_NE(m_main, nullptr);
        // A red quad at the origin for the main camera, a green one 20
        // units to the right, out of its sight.
        m_red.m_pos = Vec3d(0.0f, 0.0f, 0.0f);
        m_red.m_size = Vec2d(4.0f, 4.0f);
        m_red.m_color = 0xFF0000FFu;
        m_green.m_pos = Vec3d(20.0f, 0.0f, 0.0f);
        m_green.m_size = Vec2d(4.0f, 4.0f);
        m_green.m_color = 0xFF00FF00u;

        // The inset: the top-right quarter of the screen, filmed from 10
        // units in front of the green quad.
        m_actor = new Actor();
        m_actor->setPos(Vec3d(20.0f, 0.0f, 10.0f));
        m_viewport = new ViewportUIComponent();
        m_viewport->setActor(m_actor);
        m_viewport->setTemplate(&m_template);
        m_actor->addComponent(m_viewport);
        m_viewport->m_viewId = 4;
        m_viewport->m_requiredViewMask = 0;
        m_viewport->m_farDistance = 100.0f;
        m_viewport->m_viewportCenter = Vec2d(0.75f, 0.25f);
        m_viewport->m_viewportSize = Vec2d(0.5f, 0.5f);
        m_viewport->m_startActive = true;
        m_viewport->onActorLoaded(Pickable::HotReloadType_None);
        m_viewport->onFinalizeLoad();
    }

    void TearDown() override
    {
        delete m_actor; // deletes the inset's view
        m_actor = nullptr;
        GLAdapterTest::TearDown();
    }

    // One frame: every view with a list gets both quads; the views are
    // drawn in the framework's order, display pass 0 then 2.
    std::vector<u8> drawFrame()
    {
        m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 0.0f, 1.0f);
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        GFX_ZlistManager& lists = m_adapter->getZlistManager();
        View* inset = m_viewport->getView();
        if (inset->isActive())
            inset->setZListViewID(lists.getUnusedZListView());
        for (View* view : {m_main, inset})
        {
            if (!view->isActive())
                continue;
            lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*view, &m_red, 0.0f, m_owner);
            lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*view, &m_green, 0.0f, m_owner);
        }
        for (i32 pass : {0, 2})
        {
            for (View* view : View::m_views)
            {
                if (view->isActive() && view->getParentView() == nullptr && view->getDisplayPass() == pass)
                    drawView(*view);
            }
        }
        m_adapter->endDisplay();
        inset->setZListViewID(View::INVALID_ZLIST);
        m_adapter->present();
        return readBack();
    }

    // The colour at x, y counted from the top, without alpha.
    static u32 at(const std::vector<u8>& pixels, u32 x, u32 yFromTop)
    {
        return ZOR::Test::pixelAt(pixels, W, x, H - 1 - yFromTop) & 0xFFFFFF00u;
    }

    View* m_main = nullptr;
    Quad3DPrim m_red;
    Quad3DPrim m_green;
    ObjectRef m_owner;
    ViewportUIComponent_Template m_template;
    Actor* m_actor = nullptr;
    ViewportUIComponent* m_viewport = nullptr;
    IdServer m_ids;
};

TEST_F(ViewportUIFrameTest, TheInsetShowsItsCameraInItsRectangle)
{
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(at(pixels, 48, 8), Green) << "the green quad in the middle of the inset";
    EXPECT_EQ(at(pixels, 34, 1), Blue) << "the inset's corner, cleared";
    EXPECT_EQ(at(pixels, 62, 14), Blue) << "the inset's other corner, cleared";
    EXPECT_EQ(at(pixels, 28, 20), Red) << "the red quad of the main view below the inset";
    EXPECT_EQ(at(pixels, 2, 2), Blue) << "the main view's clear colour";
    EXPECT_NE(at(pixels, 48, 24), Green) << "no green below the inset";

    // Moved by a float input at the next update: the inset takes the
    // bottom-left quarter, and the main view shows where it was.
    EventSetFloatInput input;
    input.setInputId(StringID("ViewPosX"));
    input.setValue(0.25f);
    m_viewport->onEvent(&input);
    input.setInputId(StringID("ViewPosY"));
    input.setValue(0.75f);
    m_viewport->onEvent(&input);
    m_viewport->Update(1.0f / 30.0f);
    pixels = drawFrame();
    EXPECT_EQ(at(pixels, 16, 24), Green);
    EXPECT_EQ(at(pixels, 48, 8), Blue);

    // Switched off, it draws nothing.
    m_viewport->setActive(false);
    pixels = drawFrame();
    EXPECT_NE(at(pixels, 16, 24), Green);
    EXPECT_NE(at(pixels, 16, 24), Black);
}
} // namespace
} // namespace ZOR
