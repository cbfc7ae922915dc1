// Texture graphic components: the quad's anchor placement in 3D and 2D, the
// template offset, the packed colour with the fade alpha, flips, the UV
// scroll's wrap, atlas sprites, the view masks that pick the views a quad is
// queued for, visibility, texture swaps, and the 2D component's size from a
// reference-screen size.

#include "GraphicBaseFixture.h"

#include "core/math/MathTools.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/TextureGraphicComponent2D.h"
#include "engine/display/UVAtlas.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"

#include <gtest/gtest.h>

#include <string>

namespace ZOR::graphictest
{
namespace
{
using componentstest::TestActor;

class TextureGraphicTest : public GraphicWorld
{
protected:
    // An actor at `pos` with a texture component of the template (taken),
    // drawing the loaded test texture.
    TextureGraphicComponent* load(TextureGraphicComponent_Template* tpl,
                                  TextureGraphicComponent::Anchor anchor = TextureGraphicComponent::Anchor_Center,
                                  const Vec3d& pos = Vec3d(0, 0, 0))
    {
        const std::string path = "world/quad" + std::to_string(m_actors.size()) + ".tpl";
        cookTemplate(path.c_str(), {tpl});
        TextureGraphicComponent* instance = new TextureGraphicComponent();
        instance->setAnchor(anchor);
        TestActor* actor = loadActor(path.c_str(), {instance});
        actor->setPos(pos);
        instance->setMaterial(m_material);
        return instance;
    }

    static TextureGraphicComponent_Template* sized(const Vec2d& size, bool draw2D = false)
    {
        TextureGraphicComponent_Template* tpl = new TextureGraphicComponent_Template();
        tpl->m_size = size;
        tpl->m_draw2D = draw2D;
        return tpl;
    }
};

TEST_F(TextureGraphicTest, AnchorPlacesTheQuadCentreIn3DAnd2D)
{
    struct Case
    {
        i32 anchor;
        Vec2d in3D; // centre minus pivot, y up
    };
    // Size (2, 1): half extents (1, 0.5).
    const Case cases[] = {
        {0, Vec2d(1, -0.5f)},  {1, Vec2d(0, 0)},    {2, Vec2d(1, 0)},    {3, Vec2d(-1, 0)},    {4, Vec2d(0, -0.5f)},
        {5, Vec2d(-1, -0.5f)}, {6, Vec2d(0, 0.5f)}, {7, Vec2d(1, 0.5f)}, {8, Vec2d(-1, 0.5f)}, {9, Vec2d(0, 0)},
    };
    for (const Case& c : cases)
    {
        for (const bool draw2D : {false, true})
        {
            SCOPED_TRACE(std::to_string(c.anchor) + (draw2D ? " 2D" : " 3D"));
            TextureGraphicComponent* quad = load(
                sized(Vec2d(2, 1), draw2D), static_cast<TextureGraphicComponent::Anchor>(c.anchor), Vec3d(10, 20, 0));
            quad->Update(0.0f);
            // 2D y points down: the same pivot, the vertical offset mirrored.
            const Vec2d offset = draw2D ? Vec2d(c.in3D.x, -c.in3D.y) : c.in3D;
            EXPECT_EQ(Vec2d(quad->getQuad().m_pos.x, quad->getQuad().m_pos.y), Vec2d(10, 20) + offset);
            EXPECT_EQ(quad->getQuad().m_size, Vec2d(2, 1));
        }
    }

    // The template offset moves the quad the other way, before the anchor.
    TextureGraphicComponent_Template* shifted = sized(Vec2d(2, 1));
    shifted->m_offset = Vec2d(1, 0);
    TextureGraphicComponent* quad = load(shifted, TextureGraphicComponent::Anchor_TopLeft, Vec3d(10, 20, 0));
    quad->Update(0.0f);
    EXPECT_EQ(Vec2d(quad->getQuad().m_pos.x, quad->getQuad().m_pos.y), Vec2d(10, 19.5f));
}

TEST_F(TextureGraphicTest, ScaleFlipColourAndUVScroll)
{
    TextureGraphicComponent* quad = load(sized(Vec2d(2, 1)), TextureGraphicComponent::Anchor_Center, Vec3d(1, 2, 3));
    Actor* actor = quad->GetActor();
    actor->setScale(Vec2d(3, -2));
    actor->setIsFlipped(true);
    quad->setAlpha(0.5f);
    quad->Update(0.0f);
    EXPECT_EQ(quad->getQuad().m_size, Vec2d(6, -2));
    // Flipped in 3D: a half turn about X and Z.
    EXPECT_FLOAT_EQ(quad->getQuad().m_angleX, MTH_PI);
    EXPECT_FLOAT_EQ(quad->getQuad().m_angle, MTH_PI);
    // White tint, white colour factor, alpha 0.5.
    EXPECT_EQ(quad->getQuad().m_color, 0x80FFFFFFu);
    // The box of the scaled quad grows the actor's box.
    EXPECT_TRUE(actor->getAABB().contains(AABB(Vec2d(-2, 1), Vec2d(4, 3))));

    // Scrolled past 8 the UV pair comes back by a whole period.
    GFX_MATERIAL scrolling = m_material;
    scrolling.getUVAnim(0).m_speedU = 7.9f;
    scrolling.getUVAnim(1).m_speedU = 7.3f;
    quad->setMaterial(scrolling);
    quad->Update(1.0f);
    EXPECT_NEAR(quad->getQuad().getUVStart().x, -0.1f, 1e-5f);
    EXPECT_NEAR(quad->getQuad().getUVEnd().x, 0.3f, 1e-5f);

    // A flipped 2D actor takes no half turn; its 2D quad swaps u instead.
    TextureGraphicComponent* flat = load(sized(Vec2d(2, 1), true));
    flat->GetActor()->setIs2D(true);
    flat->GetActor()->setIsFlipped(true);
    flat->Update(0.0f);
    EXPECT_FLOAT_EQ(flat->getQuad().m_angleX, 0.0f);
    flat->batchPrimitives2D(m_views);
    EXPECT_EQ(flat->getQuad2D().m_uvStart.x, 1.0f);
    EXPECT_EQ(flat->getQuad2D().m_uvEnd.x, 0.0f);
}

TEST_F(TextureGraphicTest, ViewMasksAndVisibilityPickWhereTheQuadIsQueued)
{
    View* other = View::createView("other", View::MASK_MAIN, false, 1, nullptr);
    other->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
    vector<View*> both = m_views;
    both.push_back(other);
    TextureGraphicComponent* quad = load(sized(Vec2d(1, 1)));
    EventViewportVisibility visibility(0x4u);
    quad->GetActor()->onEvent(&visibility);
    quad->Update(0.0f);
    // The main view leaves out mask 0x2, the other one requires 0x8: the
    // default mask (0xFFFF) would be refused by the first and taken by the
    // second, mask 0x4 is the other way round.
    m_view->setExclusionMask(0x2u);
    other->setRequiredMask(0x8u);
    quad->batchPrimitives(both);
    const GFX_ZlistManager& lists = m_adapter.getZlistManager();
    ASSERT_EQ(lists.getNode(*m_view)->m_mainList.getCount(), 1u);
    EXPECT_EQ(lists.getNode(*m_view)->m_mainList[0].m_element, &quad->getQuad());
    EXPECT_EQ(lists.getNode(*other)->m_mainList.getCount(), 0u);
    nextFrame();

    // Hidden: not queued, still placed and boxed.
    quad->setVisible(false);
    quad->GetActor()->setPos(Vec3d(50, 50, 0));
    quad->Update(0.0f);
    quad->batchPrimitives(m_views);
    EXPECT_EQ(mainList().getCount(), 0u);
    EXPECT_TRUE(quad->GetActor()->getAABB().contains(Vec2d(50, 50)));

    // Without a loaded texture nothing is queued either.
    quad->setVisible(true);
    quad->setMaterial(GFX_MATERIAL());
    quad->batchPrimitives(m_views);
    EXPECT_EQ(mainList().getCount(), 0u);
}

TEST_F(TextureGraphicTest, QueuedAtActorDepthPlusOffsetsWithTheFadedColour)
{
    TextureGraphicComponent_Template* tpl = sized(Vec2d(1, 1));
    tpl->m_depthOffset = 0.5f;
    tpl->m_quadDepth = 0.25f;
    TextureGraphicComponent* quad = load(tpl, TextureGraphicComponent::Anchor_Center, Vec3d(0, 0, 2));
    EventShow show(0.0f, 1.0f);
    quad->GetActor()->onEvent(&show);
    quad->Update(0.5f);
    quad->batchPrimitives(m_views);
    ASSERT_EQ(mainList().getCount(), 1u);
    EXPECT_FLOAT_EQ(mainList()[0].m_depth, 2.75f);
    EXPECT_EQ(quad->getQuad().m_color >> 24, 128u);
}

TEST_F(TextureGraphicTest, SpriteIndexPicksTheAtlasRectangle)
{
    UVAtlas atlas;
    atlas.m_uvData[3].m_uvs.push_back(Vec2d(0.25f, 0.5f));
    atlas.m_uvData[3].m_uvs.push_back(Vec2d(0.5f, 1.0f));
    LoadedTexture texture(&atlas);
    GFX_MATERIAL material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    TextureGraphicComponent* quad = load(sized(Vec2d(1, 1)));
    quad->setMaterial(material);
    EXPECT_FALSE(quad->setNewSpriteIndex(7));
    EXPECT_EQ(quad->getQuad().getUVStart(), Vec2d(0, 0));
    EXPECT_EQ(quad->getCurrentSpriteIndex(), 7u);
    EXPECT_TRUE(quad->setNewSpriteIndex(3));
    EXPECT_EQ(quad->getQuad().getUVStart(), Vec2d(0.25f, 0.5f));
    EXPECT_EQ(quad->getQuad().getUVEnd(), Vec2d(0.5f, 1.0f));
    // The serialized index is applied once the texture has loaded.
    quad->setSpriteIndex(3);
    quad->setMaterial(m_material);
    quad->onResourceLoaded();
    quad->setMaterial(material);
    quad->onActorLoaded(Pickable::HotReloadType_None);
    quad->setMaterial(material);
    quad->onResourceLoaded();
    EXPECT_EQ(quad->getQuad().getUVEnd(), Vec2d(0.5f, 1.0f));
    quad->setMaterial(GFX_MATERIAL());
    material.getTextureSet().clean();
}

TEST_F(TextureGraphicTest, TextureFileOfTheSamePathChangesNothing)
{
    TextureGraphicComponent* quad = load(sized(Vec2d(1, 1)));
    quad->setTextureFile(Path::EmptyPath);
    // Still the material it was given: the same path is no change.
    EXPECT_EQ(quad->getMaterial().getTexture(TEXSET_ID_DIFFUSE), &m_texture);
    Path path;
    quad->getTextureFile(path);
    EXPECT_TRUE(path.isEmpty());
}

// A window of a chosen size.
class FixedWindow : public SystemAdapter
{
public:
    bool getWindowSize(int& w, int& h) override
    {
        w = 2048;
        h = 1536;
        return true;
    }
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

// The 2D component with its texture resource set by the test.
class Panel : public TextureGraphicComponent2D
{
public:
    void useTexture(Resource* texture) { m_textureResource = ResourceID(texture); }
};

TEST_F(TextureGraphicTest, ReferenceSizeBecomesScreenPercentAndPixels)
{
    FixedWindow window;
    cookTemplate("ui/panel.tpl", {new TextureGraphicComponent2D_Template()});
    Panel* panel = new Panel();
    panel->setReferenceSize(Vec2d(640, 360));
    panel->setScreenPercent(Vec2d(10, 10));
    TestActor* actor = loadActor("ui/panel.tpl", {panel});
    ASSERT_EQ(actor->GetComponent<TextureGraphicComponent2D>(), panel);
    EXPECT_TRUE(panel->needsDraw2D());
    EXPECT_FALSE(panel->needsDraw());
    // Nothing moves without a loaded texture.
    panel->Update(0.0f);
    EXPECT_EQ(panel->getScreenPercent(), Vec2d(10, 10));
    LoadedTexture texture;
    panel->useTexture(&texture);
    panel->Update(0.0f);
    EXPECT_EQ(panel->getScreenPercent(), Vec2d(50, 50));
    EXPECT_EQ(panel->getPixelSize(), Vec2d(1024, 768));
    EXPECT_TRUE(actor->getAABB().contains(AABB(Vec2d(-512, -384), Vec2d(512, 384))));
    // The percentages come from the reference size once; the pixels follow
    // the window on every update.
    actor->setScale(Vec2d(2, 2));
    panel->Update(0.0f);
    EXPECT_EQ(panel->getScreenPercent(), Vec2d(50, 50));
    panel->useTexture(nullptr);
}
} // namespace
} // namespace ZOR::graphictest
