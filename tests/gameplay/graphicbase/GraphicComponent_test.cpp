// The graphic component base: its template's cooked fields in their order,
// the visual box under scale, negative scale and rotation, alpha fades and
// the events that steer them, the lighting and shadow switches, and the
// ground shadow laid along the edge a downward ray finds (or at the actor's
// base), with its strip vertices and its queued mesh.

#include "GraphicBaseFixture.h"

#include "BigEndianBytes.h"

#include "core/math/MathTools.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/ShadowMesh.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ZOR::graphictest
{
namespace
{
using componentstest::readFields;
using componentstest::TestActor;
using componentstest::writeFields;

class GraphicComponentTest : public GraphicWorld
{
protected:
    // An actor with one graphic component made from the template (taken).
    GraphicComponent* load(GraphicComponent_Template* tpl, GraphicComponent* instance = nullptr)
    {
        const std::string path = "world/graphic" + std::to_string(m_actors.size()) + ".tpl";
        cookTemplate(path.c_str(), {tpl});
        std::vector<ActorComponent*> components;
        if (instance != nullptr)
            components.push_back(instance);
        TestActor* actor = loadActor(path.c_str(), components);
        return actor->GetComponent<GraphicComponent>();
    }

    // A template with a ground shadow placed by ray cast: a 4-unit ray, the
    // intensity squared over the ray (0 at its end, 1 at its start).
    static GraphicComponent_Template* shadowTemplate()
    {
        GraphicComponent_Template* tpl = new GraphicComponent_Template();
        tpl->m_useShadow = true;
        tpl->m_shadowIntensityMin = 0.0f;
        tpl->m_shadowIntensityMax = 1.0f;
        tpl->m_shadowIntensityPower = 2.0f;
        return tpl;
    }

    // The shadow of a component standing at (x, 1), computed for the frame.
    const ShadowMesh& shadowAt(GraphicComponent* graphic, f32 x = 0.0f, const Vec2d& anchor = Vec2d(0.0f, 0.0f))
    {
        graphic->GetActor()->setPos(Vec3d(x, 1.0f, 0.0f));
        graphic->processShadow(0.0f, 0.0f, anchor);
        return *graphic->getShadowMesh();
    }
};

TEST_F(GraphicComponentTest, TemplateReadsItsCookedFieldsInOrder)
{
    // Written by hand up to the shadow material, which is a default one in
    // the engine's own form, then the remaining fields by hand again.
    BigEndianBytes bytes;
    bytes.u32be(1);                                          // the stream's data version
    bytes.u32be(3).u32be(4).u32be(5);                        // patch grid size, horizontal, vertical
    bytes.f32be(-1.0f).f32be(-2.0f).f32be(3.0f).f32be(4.0f); // visual box min, max
    bytes.u32be(1);                                          // reserved flag
    bytes.f32be(0.5f).f32be(-0.25f);                         // offset
    bytes.f32be(7.0f).f32be(0.75f);                          // depth offset, angle offset
    bytes.u32be(9).u32be(11);                                // blend mode, material kind
    bytes.f32be(0.3f).f32be(0.2f).f32be(0.1f).f32be(0.4f);   // reserved colour (b, g, r, a)
    bytes.u32be(1).u32be(0).u32be(1).u32be(1).u32be(0);      // lighting default, forced, shadow, base, rotates
    bytes.u32be(0x1234u);                                    // shadow bone
    bytes.f32be(2.0f).f32be(0.5f);                           // shadow size
    GFXMaterialSerializable material;
    bytes.data += writeFields(material, ESerialize_Data_Load).substr(4); // shadow material
    bytes.f32be(0.6f).f32be(6.0f);                                       // shadow alpha, ray length
    bytes.f32be(1.0f).f32be(2.0f).f32be(3.0f);                           // shadow offset
    bytes.f32be(30.0f).f32be(0.1f).f32be(0.9f).f32be(2.5f);              // wrap slope, intensity min, max, power

    GraphicComponent_Template tpl;
    ASSERT_TRUE(readFields(tpl, bytes.data, ESerialize_Data_Load));
    EXPECT_EQ(tpl.m_patchGridSize, 3u);
    EXPECT_EQ(tpl.m_patchGridHorizontal, 4u);
    EXPECT_EQ(tpl.m_patchGridVertical, 5u);
    EXPECT_EQ(tpl.m_visualAABB, AABB(Vec2d(-1.0f, -2.0f), Vec2d(3.0f, 4.0f)));
    EXPECT_TRUE(tpl.m_reservedFlag);
    EXPECT_EQ(tpl.m_offset, Vec2d(0.5f, -0.25f));
    EXPECT_EQ(tpl.m_depthOffset, 7.0f);
    EXPECT_EQ(tpl.m_angleOffset.ToRadians(), 0.75f);
    EXPECT_EQ(tpl.m_blendMode, 9u);
    EXPECT_EQ(tpl.m_materialKind, 11u);
    EXPECT_EQ(tpl.m_reservedColor, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(tpl.m_lightingDefault);
    EXPECT_FALSE(tpl.m_lightingForced);
    EXPECT_TRUE(tpl.m_useShadow);
    EXPECT_TRUE(tpl.m_shadowFromBase);
    EXPECT_FALSE(tpl.m_shadowRotates);
    EXPECT_EQ(tpl.m_shadowBone.getId(), 0x1234u);
    EXPECT_EQ(tpl.m_shadowSize, Vec2d(2.0f, 0.5f));
    EXPECT_EQ(tpl.m_shadowAlpha, 0.6f);
    EXPECT_EQ(tpl.m_shadowRayLength, 6.0f);
    EXPECT_EQ(tpl.m_shadowOffset, Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(tpl.m_shadowWrapMaxSlope, 30.0f);
    EXPECT_EQ(tpl.m_shadowIntensityMin, 0.1f);
    EXPECT_EQ(tpl.m_shadowIntensityMax, 0.9f);
    EXPECT_EQ(tpl.m_shadowIntensityPower, 2.5f);
    // The writer lays the same bytes out.
    EXPECT_EQ(writeFields(tpl, ESerialize_Data_Load), bytes.data);

    // The instance: the primitive parameters, then its own six fields.
    GraphicComponent instance;
    instance.setInitialAlpha(0.25f);
    instance.setLightingMode(1);
    instance.setDisableShadow(1);
    instance.setInstanceDepthOffset(-2.0f);
    GraphicComponent copy;
    ASSERT_TRUE(readFields(copy, writeFields(instance, ESerialize_Data_Load), ESerialize_Data_Load));
    EXPECT_EQ(copy.getInitialAlpha(), 0.25f);
    EXPECT_EQ(copy.getLightingMode(), 1);
    EXPECT_EQ(copy.getDisableShadow(), 1);
    EXPECT_EQ(copy.getInstanceDepthOffset(), -2.0f);
    // Checkpoints hold nothing of it (the stream's data version only).
    EXPECT_EQ(writeFields(instance, ESerialize_Checkpoint_Save).size(), 4u);
}

TEST_F(GraphicComponentTest, VisualBoxFollowsScaleNegativeScaleAndRotation)
{
    struct Case
    {
        const char* name;
        AABB local;
        Vec2d scale;
        f32 angle;
        Vec2d pos;
        AABB expected;
    };
    const AABB zero(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    const Case cases[] = {
        {"negative y scale", AABB(Vec2d(-1, -1), Vec2d(1, 1)), Vec2d(2, -1), 0.0f, Vec2d(10, 0),
         AABB(Vec2d(8, -1), Vec2d(12, 1))},
        {"negative x scale", AABB(Vec2d(0, 0), Vec2d(2, 1)), Vec2d(-1, 1), 0.0f, Vec2d(5, 5),
         AABB(Vec2d(3, 5), Vec2d(5, 6))},
        {"quarter turn", AABB(Vec2d(0, 0), Vec2d(2, 1)), Vec2d(1, 1), MTH_PIBY2, Vec2d(0, 0),
         AABB(Vec2d(-1, 0), Vec2d(0, 2))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GraphicComponent_Template* tpl = new GraphicComponent_Template();
        tpl->m_visualAABB = c.local;
        GraphicComponent* graphic = load(tpl);
        Actor* actor = graphic->GetActor();
        actor->setScale(c.scale);
        actor->setAngle(c.angle);
        actor->setPos(Vec3d(c.pos, 0.0f));
        const AABB box = graphic->getVisualAABB();
        EXPECT_NEAR(box.m_min.x, c.expected.m_min.x, 1e-5f);
        EXPECT_NEAR(box.m_min.y, c.expected.m_min.y, 1e-5f);
        EXPECT_NEAR(box.m_max.x, c.expected.m_max.x, 1e-5f);
        EXPECT_NEAR(box.m_max.y, c.expected.m_max.y, 1e-5f);
    }
    // An all-zero box stands for the actor's own.
    GraphicComponent* plain = load(new GraphicComponent_Template());
    plain->GetActor()->setAABB(AABB(Vec2d(-3, -4), Vec2d(5, 6)));
    EXPECT_EQ(plain->getVisualAABB(), AABB(Vec2d(-3, -4), Vec2d(5, 6)));
    EXPECT_NE(plain->getVisualAABB(), zero);
}

TEST_F(GraphicComponentTest, ShowEventsFadeHideOrDestroyAndResetRestores)
{
    struct Case
    {
        const char* name;
        bool applyAlpha;
        f32 time;
        bool hide;
        bool destroy;
        f32 alphaAtHalf;
        f32 alphaAtEnd;
        bool runningAtEnd;
        u32 destructions;
    };
    const Case cases[] = {
        {"fade and hide", true, 1.0f, true, false, 0.5f, 0.0f, false, 0},
        {"hide wins over destroy", true, 1.0f, true, true, 0.5f, 0.0f, false, 0},
        {"fade and destroy", true, 1.0f, false, true, 0.5f, 0.0f, true, 1},
        {"no time: at once, no end action", true, 0.0f, false, true, 0.0f, 0.0f, true, 0},
        {"alpha not applied", false, 1.0f, true, false, 1.0f, 1.0f, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GraphicComponent* graphic = load(new GraphicComponent_Template());
        TestActor* actor = static_cast<TestActor*>(graphic->GetActor());
        EventShow show(0.0f, c.time);
        show.setApplyAlpha(c.applyAlpha);
        show.setDisplayFlagB(c.hide);
        show.setDisplayFlagA(c.destroy);
        actor->onEvent(&show);
        // The end-of-fade switches are taken even when the alpha is not.
        EXPECT_EQ((graphic->getGraphicFlags() & GraphicComponent::GraphicFlag_HideAtFadeEnd) != 0, c.hide);
        graphic->Update(0.5f);
        EXPECT_FLOAT_EQ(graphic->getAlpha(), c.alphaAtHalf);
        graphic->Update(0.5f);
        graphic->Update(0.5f);
        EXPECT_FLOAT_EQ(graphic->getAlpha(), c.alphaAtEnd);
        EXPECT_EQ(actor->isRunning(), c.runningAtEnd);
        EXPECT_EQ(actor->m_destructionRequests, c.destructions);
    }

    // A reset during a fade returns to the initial alpha and stays there.
    GraphicComponent* graphic = load(new GraphicComponent_Template());
    EventShow show(0.0f, 1.0f);
    graphic->GetActor()->onEvent(&show);
    graphic->Update(0.25f);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 0.75f);
    EventReset reset;
    graphic->GetActor()->onEvent(&reset);
    graphic->Update(0.5f);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 1.0f);
    EXPECT_FALSE(graphic->isFading());
}

TEST_F(GraphicComponentTest, ViewportVisibilityEventSetsTheViewMask)
{
    GraphicComponent* graphic = load(new GraphicComponent_Template());
    EXPECT_EQ(graphic->getViewMask(), GFXPrimitiveParam::DefaultViewMask);
    EventViewportVisibility visibility(0x4u);
    graphic->GetActor()->onEvent(&visibility);
    EXPECT_EQ(graphic->getViewMask(), 0x4u);
}

TEST_F(GraphicComponentTest, LightingAndShadowSwitchesResolveAtLoad)
{
    struct Case
    {
        const char* name;
        i32 lightingMode;
        bool lightingDefault;
        bool lightingForced;
        bool useShadow;
        i32 disableShadow;
        i32 expectedLighting;
        bool shadow;
    };
    const Case cases[] = {
        {"unset takes the default", -1, true, false, false, -1, 1, false},
        {"forced default replaces the instance", 0, true, true, false, -1, 1, false},
        {"instance kept unless forced", 0, true, false, false, -1, 0, false},
        {"shadow kept with -1", 1, false, false, true, -1, 1, true},
        {"shadow kept with 0", 1, false, false, true, 0, 1, true},
        {"shadow suppressed by 1", 1, false, false, true, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GraphicComponent_Template* tpl = new GraphicComponent_Template();
        tpl->m_lightingDefault = c.lightingDefault;
        tpl->m_lightingForced = c.lightingForced;
        tpl->m_useShadow = c.useShadow;
        GraphicComponent* instance = new GraphicComponent();
        instance->setLightingMode(c.lightingMode);
        instance->setDisableShadow(c.disableShadow);
        GraphicComponent* graphic = load(tpl, instance);
        ASSERT_EQ(graphic, instance);
        EXPECT_EQ(graphic->getLightingMode(), c.expectedLighting);
        EXPECT_EQ(graphic->isShadowEnabled(), c.shadow);
        EXPECT_EQ(graphic->getShadowMesh() != nullptr, c.shadow);
    }
}

TEST(GraphicComponentShadowColour, AlphaByteIsClampedAndTruncated)
{
    struct Case
    {
        f32 intensity, shadowAlpha, alpha;
        u32 expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0xFFFFFFFFu}, // 256 clamps to 255
        {1.0f, 1.0f, 0.5f, 0x80FFFFFFu},   {0.5625f, 1.0f, 1.0f, 0x90FFFFFFu},
        {0.5f, 0.999f, 1.0f, 0x7FFFFFFFu}, // 127.87 truncated
        {-1.0f, 1.0f, 1.0f, 0x00FFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicComponent::computeShadowColor(c.intensity, c.shadowAlpha, c.alpha), c.expected)
            << c.intensity << " " << c.shadowAlpha << " " << c.alpha;
}

TEST_F(GraphicComponentTest, RayHitLaysTheStripAlongTheEdgeAndQueuesIt)
{
    ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)});
    GraphicComponent* graphic = load(shadowTemplate());
    ASSERT_NE(graphic->getShadowMesh(), nullptr);
    const ShadowMesh& shadow = shadowAt(graphic);
    ASSERT_TRUE(shadow.m_valid);
    // Hit at a quarter of the ray: intensity (1 - 0.25)^2.
    EXPECT_FLOAT_EQ(shadow.m_intensity, 0.5625f);
    const f32 h = 1.8f * 0.5625f * 0.5f;
    const f32 w = 0.3f * 0.5625f * 0.5f;
    EXPECT_EQ(shadow.getSegmentCount(), 2u);
    EXPECT_EQ(shadow.m_points[1], Vec3d(-h, 0.0f, 0.0f));
    EXPECT_EQ(shadow.m_points[2], Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(shadow.m_points[3], Vec3d(h, 0.0f, 0.0f));
    // Pairs across the strip, u along it, v across; the end pair at u 1.
    const struct
    {
        Vec3d pos;
        Vec2d uv;
    } expected[6] = {
        {Vec3d(-h, -w, 0), Vec2d(0, 0)},      {Vec3d(-h, w, 0), Vec2d(0, 1)}, {Vec3d(0, -w, 0), Vec2d(h / 1.8f, 0)},
        {Vec3d(0, w, 0), Vec2d(h / 1.8f, 1)}, {Vec3d(h, -w, 0), Vec2d(1, 0)}, {Vec3d(h, w, 0), Vec2d(1, 1)},
    };
    for (u32 i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shadow.m_vertices[i].m_pos.x, expected[i].pos.x, 1e-5f);
        EXPECT_NEAR(shadow.m_vertices[i].m_pos.y, expected[i].pos.y, 1e-5f);
        EXPECT_NEAR(shadow.m_vertices[i].m_uv.x, expected[i].uv.x, 1e-5f);
        EXPECT_EQ(shadow.m_vertices[i].m_uv.y, expected[i].uv.y);
        EXPECT_EQ(shadow.m_vertices[i].m_color.getAsU32(), 0x90FFFFFFu);
    }

    // Drawn: 12 indices from the strip's 6 vertices, just in front of the
    // actor, the vertices copied into the buffer of this frame.
    graphic->drawShadow(m_views);
    ASSERT_EQ(mainList().getCount(), 1u);
    const ZOR_Mesh* mesh = &graphic->getShadowMesh()->m_mesh;
    EXPECT_EQ(mainList()[0].m_element, mesh);
    EXPECT_FLOAT_EQ(mainList()[0].m_depth, -0.01f);
    EXPECT_EQ(mesh->m_elements[0].m_count, 12u);
    EXPECT_EQ(mesh->m_elements[0].m_indexBuffer->m_nIndices, 24u);
    void* mapped = nullptr;
    m_adapter.LockVertexBuffer(mesh->m_vertexBuffer, &mapped, 0, 0, 0);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::memcmp(mapped, shadow.m_vertices, 6 * sizeof(VertexPCT)), 0);
    m_adapter.UnlockVertexBuffer(mesh->m_vertexBuffer);

    // Switched off by the event: nothing more is computed or drawn.
    nextFrame();
    EventEnableShadow off;
    off.setEnable(false);
    graphic->GetActor()->onEvent(&off);
    graphic->drawShadow(m_views);
    EXPECT_EQ(mainList().getCount(), 0u);
}

TEST_F(GraphicComponentTest, StripEndsOverhangKeepOrWrapByTheAdjacentEdges)
{
    const f32 h = 1.8f * 0.5625f * 0.5f; // half length at intensity 0.5625
    struct Case
    {
        const char* name;
        std::vector<Vec2d> points;
        u32 first, end;
        Vec2d left, right;
    };
    const Case cases[] = {
        {"no previous edge: 0.2 past the start", {Vec2d(-0.3f, 0), Vec2d(5, 0)}, 1, 3, Vec2d(-0.5f, 0), Vec2d(h, 0)},
        {"small overhang onto a previous edge is kept",
         {Vec2d(-5, 0), Vec2d(-0.3f, 0), Vec2d(5, 0)},
         1,
         3,
         Vec2d(-h, 0),
         Vec2d(h, 0)},
        {"wraps onto both neighbours",
         {Vec2d(-3, 1), Vec2d(-0.2f, 0), Vec2d(0.2f, 0), Vec2d(3, 1)},
         0,
         4,
         Vec2d(-0.2f, 0),
         Vec2d(0.2f, 0)},
        {"neighbours turned past 88 degrees are not wrapped onto",
         {Vec2d(-0.2f, -5), Vec2d(-0.2f, 0), Vec2d(0.2f, 0), Vec2d(0.2f, -5)},
         1,
         3,
         Vec2d(-0.4f, 0),
         Vec2d(0.4f, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolyLine* polyline = ground(c.points);
        GraphicComponent* graphic = load(shadowTemplate());
        const ShadowMesh& shadow = shadowAt(graphic);
        ASSERT_TRUE(shadow.m_valid);
        EXPECT_EQ(shadow.m_firstPoint, c.first);
        EXPECT_EQ(shadow.m_endPoint, c.end);
        EXPECT_NEAR(shadow.m_points[1].x, c.left.x, 1e-5f);
        EXPECT_NEAR(shadow.m_points[3].x, c.right.x, 1e-5f);
        if (c.first == 0)
        {
            // The rest of the half length continues along each neighbour.
            const Vec2d e = polyline->getEdgeAt(0).m_direction;
            const Vec3d expected0(-0.2f - e.x * (h - 0.2f), 0.0f - e.y * (h - 0.2f), 0.0f);
            EXPECT_NEAR(shadow.m_points[0].x, expected0.x, 1e-5f);
            EXPECT_NEAR(shadow.m_points[0].y, expected0.y, 1e-5f);
            const Vec2d f = polyline->getEdgeAt(2).m_direction;
            EXPECT_NEAR(shadow.m_points[4].x, 0.2f + f.x * (h - 0.2f), 1e-5f);
            EXPECT_NEAR(shadow.m_points[4].y, f.y * (h - 0.2f), 1e-5f);
            // Four segments: every vertex and all 24 indices.
            graphic->drawShadow(m_views);
            EXPECT_EQ(graphic->getShadowMesh()->m_mesh.m_elements[0].m_count, 24u);
            nextFrame();
        }
        m_physWorld.removeEnvironmentPolyLine(polyline);
    }
}

TEST_F(GraphicComponentTest, UnusableHitsLeaveTheShadowInvalid)
{
    GameMaterial_Template noShadow;
    noShadow.setFile(Path("world/noshadow.gmt"));
    noShadow.setNoShadow(true);
    GameMaterialManager::registerGameMaterial(&noShadow);
    struct Case
    {
        const char* name;
        std::vector<Vec2d> points;
        bool noShadowMaterial;
        bool ownedByActor;
    };
    const Case cases[] = {
        {"edge without shadow", {Vec2d(-10, 0), Vec2d(10, 0)}, true, false},
        {"the actor's own polyline", {Vec2d(-10, 0), Vec2d(10, 0)}, false, true},
        {"edge steeper than 80 degrees", {Vec2d(-0.1f, -3), Vec2d(0.1f, 2)}, false, false},
        {"nothing under the actor", {Vec2d(-10, -5), Vec2d(10, -5)}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolyLine* polyline = ground(c.points);
        if (c.noShadowMaterial)
            polyline->getPointList().setGameMaterialAt(Path("world/noshadow.gmt").getStringID(), 0);
        GraphicComponent* graphic = load(shadowTemplate());
        if (c.ownedByActor)
            polyline->setOwnerActor(graphic->GetActor());
        EXPECT_FALSE(shadowAt(graphic).m_valid);
        graphic->drawShadow(m_views);
        EXPECT_EQ(mainList().getCount(), 0u);
        m_physWorld.removeEnvironmentPolyLine(polyline);
    }
    GameMaterialManager::unregisterGameMaterial(&noShadow);
}

TEST_F(GraphicComponentTest, ShadowFromBaseOrMirroredAnchor)
{
    // At the base: centred on the actor, as long as the alpha lets it be.
    GraphicComponent_Template* base = shadowTemplate();
    base->m_shadowFromBase = true;
    GraphicComponent* graphic = load(base);
    graphic->setAlpha(0.5f);
    const ShadowMesh& shadow = shadowAt(graphic, 2.0f);
    ASSERT_TRUE(shadow.m_valid);
    EXPECT_EQ(shadow.m_intensity, 0.5f);
    EXPECT_EQ(shadow.m_points[1], Vec3d(2.0f - 0.45f, 1.0f, 0.0f));
    EXPECT_EQ(shadow.m_points[3], Vec3d(2.0f + 0.45f, 1.0f, 0.0f));
    EXPECT_EQ(shadow.m_vertices[0].m_color.getAsU32(), 0x40FFFFFFu); // 0.5 x 0.5 x 256

    // By ray: a flipped actor casts from its mirrored anchor.
    ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)});
    GraphicComponent* flipped = load(shadowTemplate());
    flipped->GetActor()->setIsFlipped(true);
    const ShadowMesh& mirrored = shadowAt(flipped, 0.0f, Vec2d(1.0f, 0.0f));
    ASSERT_TRUE(mirrored.m_valid);
    EXPECT_EQ(mirrored.m_points[2], Vec3d(-1.0f, 0.0f, 0.0f));
}
} // namespace
} // namespace ZOR::graphictest
