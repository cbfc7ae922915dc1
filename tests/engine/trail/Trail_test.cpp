// Trails: the point ring and its rules for adding points (minimum distance,
// Catmull-Rom subdivision, dropped close points), normals, the head-to-tail
// gradient, aging, fading, the bounding box, what a draw hands the adapter,
// and the template's cooked form.

#include "BigEndianBytes.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/Primitives/Trail.h"
#include "engine/display/Primitives/Trail_Template.h"
#include "engine/display/RenderPass.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// A trail on its own template, ring of n points.
struct TrailFixture
{
    explicit TrailFixture(u32 n)
    {
        tpl.m_nbFrames = n;
        trail.setTemplate(&tpl);
        EXPECT_TRUE(trail.initData());
    }
    void addX(std::initializer_list<f32> xs)
    {
        for (f32 x : xs)
            trail.addPoint(Vec3d(x, 0.0f, 0.0f), 0.0f);
    }
    // Positions from the head back to the tail.
    std::vector<f32> xsFromHead() const
    {
        std::vector<f32> xs;
        for (u32 k = 0; k < trail.getCount(); ++k)
            xs.push_back(trail.getPoint(k).m_pos.x);
        return xs;
    }
    Trail_Template tpl;
    Trail trail;
};

// Uniform Catmull-Rom in its matrix form (x only).
f32 catmullRom(f32 t, f32 p0, f32 p1, f32 p2, f32 p3)
{
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

TEST(Trail, TheRingKeepsTheNewestPoints)
{
    TrailFixture f(3);
    f.addX({0, 1, 2, 3, 4});
    EXPECT_EQ(f.trail.getCount(), 3u);
    EXPECT_EQ(f.xsFromHead(), (std::vector<f32>{4, 3, 2}));
    for (u32 k = 0; k < 3; ++k)
        EXPECT_EQ(f.trail.getPoint(k).m_life, 3);

    // No points at all with a point count of 0.
    TrailFixture empty(0);
    empty.addX({0, 1});
    EXPECT_EQ(empty.trail.getCount(), 0u);

    // A damaged template's point count does not size the ring beyond the
    // bound; the cut is logged.
    std::vector<std::string> errors;
    {
        ZOR::Test::LogLineCapture capture(errors);
        TrailFixture huge(100000);
        EXPECT_EQ(huge.trail.getPoints().size(), Trail::MaxPoints);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nbFrames"), std::string::npos) << errors[0];
}

TEST(Trail, APointTooCloseToTheHeadIsDroppedWithoutTouchingTheRing)
{
    TrailFixture f(3);
    f.addX({0, 0.01f});
    EXPECT_EQ(f.trail.getCount(), 1u);
    EXPECT_EQ(f.trail.getHead(), 0);

    // A full ring: the dropped point must not overwrite the oldest entry.
    TrailFixture full(3);
    full.addX({0, 1, 2, 2.01f});
    EXPECT_EQ(full.trail.getCount(), 3u);
    EXPECT_EQ(full.xsFromHead(), (std::vector<f32>{2, 1, 0}));
    EXPECT_EQ(full.trail.getPoint(2).m_life, 3);
}

TEST(Trail, MinimumDistanceReplacesTheHead)
{
    struct Case
    {
        std::vector<f32> added;
        std::vector<f32> kept; // from the head
    };
    const Case cases[] = {{{0, 0.5f, 0.8f}, {0.8f, 0}}, {{0, 5, 5.5f}, {5.5f, 5, 0}}, {{0, 0.5f}, {0.5f, 0}}};
    for (const Case& c : cases)
    {
        TrailFixture f(8);
        f.tpl.m_minDistance = 1.0f;
        for (f32 x : c.added)
            f.addX({x});
        EXPECT_EQ(f.xsFromHead(), c.kept) << "added " << c.added.size() << " points, last " << c.added.back();
    }
}

TEST(Trail, LongJumpsAreSubdividedAlongTheCatmullRomSegment)
{
    // A step of 1: from 1 to 2 is not longer than the step, nothing is added.
    {
        TrailFixture f(16);
        f.tpl.m_splineStep = 1.0f;
        f.addX({0, 1, 2, 6});
        EXPECT_EQ(f.xsFromHead(), (std::vector<f32>{6, 2, 1, 0}));
    }
    // From 1 to 5 (d = 4): h = 0.2, four points inside, then 5 again, then 6.
    TrailFixture f(16);
    f.tpl.m_splineStep = 1.0f;
    f.addX({0, 1, 5, 6});
    const std::vector<f32> got = f.xsFromHead();
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], 6.0f);
    EXPECT_EQ(got[1], 5.0f);
    for (u32 i = 1; i <= 4; ++i)
        EXPECT_NEAR(got[6 - i], catmullRom(0.2f * f32(i), 0, 1, 5, 6), 1e-5f) << "m = " << 0.2f * f32(i);
    EXPECT_EQ(got[6], 1.0f);
    EXPECT_EQ(got[7], 0.0f);
    // With a spline step the minimum-distance rule still holds while the
    // trail has fewer than three points (0.5 is replaced by 0.8), and gives
    // way to subdivision from three points on (5.5 stays though 5.8 lies
    // within 1 of 5).
    const struct
    {
        std::vector<f32> added;
        std::vector<f32> kept; // from the head
    } withBoth[] = {{{0, 0.5f, 0.8f}, {0.8f, 0}}, {{0, 5, 5.5f, 5.8f}, {5.8f, 5.5f, 5, 0}}};
    for (const auto& c : withBoth)
    {
        TrailFixture both(16);
        both.tpl.m_splineStep = 10.0f;
        both.tpl.m_minDistance = 1.0f;
        for (f32 x : c.added)
            both.addX({x});
        EXPECT_EQ(both.xsFromHead(), c.kept) << "last added " << c.added.back();
    }
}

TEST(Trail, HugeJumpsInsertNoMoreThanTheRingHolds)
{
    // From 1 to 1001 with a step of 1: a thousand points, of which a ring of
    // 4 would keep the last two; inserting only the last 4 keeps the same.
    TrailFixture f(4);
    f.tpl.m_splineStep = 1.0f;
    f.addX({0, 1, 1001, 1002});
    const std::vector<f32> got = f.xsFromHead();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], 1002.0f);
    EXPECT_EQ(got[1], 1001.0f);
    EXPECT_NEAR(got[2], catmullRom(1000.0f / 1001.0f, 0, 1, 1001, 1002), 1e-2f);
    EXPECT_NEAR(got[3], catmullRom(999.0f / 1001.0f, 0, 1, 1001, 1002), 1e-2f);

    // A jump too long to divide (or infinite) inserts nothing and ends.
    TrailFixture far(8);
    far.tpl.m_splineStep = 1e-4f;
    far.addX({0, 1, 1e30f, 2e30f});
    EXPECT_EQ(far.xsFromHead(), (std::vector<f32>{2e30f, 1e30f, 1, 0}));
    far.trail.addPoint(Vec3d(INFINITY, 0, 0), 0.0f);
    EXPECT_LE(far.trail.getCount(), 8u);
}

TEST(Trail, NormalsRunAcrossTheStepAndNeverFlip)
{
    TrailFixture f(8);
    f.trail.addPoint(Vec3d(0, 0, 0), static_cast<f32>(M_PI / 2));
    EXPECT_NEAR(f.trail.getPoint(0).m_normal[0], -1.0f, 1e-6f);
    EXPECT_NEAR(f.trail.getPoint(0).m_normal[1], 0.0f, 1e-6f);
    f.trail.addPoint(Vec3d(0, 2, 0), 0.0f); // up: normal (-1, 0)
    EXPECT_NEAR(f.trail.getPoint(0).m_normal[0], -1.0f, 1e-6f);
    EXPECT_NEAR(f.trail.getPoint(0).m_normal[1], 0.0f, 1e-6f);

    // Back down and to the right: (-dy, dx) = (0.8, 0.6) against (-1, 0):
    // both become (-0.8, -0.6).
    f.trail.addPoint(Vec3d(0.6f, 1.2f, 0), 0.0f);
    for (u32 k = 0; k < 2; ++k)
    {
        EXPECT_NEAR(f.trail.getPoint(k).m_normal[0], -0.8f, 1e-6f) << k;
        EXPECT_NEAR(f.trail.getPoint(k).m_normal[1], -0.6f, 1e-6f) << k;
    }

    // Full smoothing keeps the previous normal.
    TrailFixture smooth(8);
    smooth.tpl.m_normalSmoothing = 5.0f; // clamped to 1
    smooth.trail.addPoint(Vec3d(0, 0, 0), 0.0f);
    smooth.trail.addPoint(Vec3d(0, 1, 0), 0.0f);
    EXPECT_NEAR(smooth.trail.getPoint(0).m_normal[0], 0.0f, 1e-6f);
    EXPECT_NEAR(smooth.trail.getPoint(0).m_normal[1], 1.0f, 1e-6f);
}

TEST(Trail, UpdateRunsWidthAlphaAndTextureFromHeadToTail)
{
    struct Case
    {
        u32 gradient;
        f32 denominator;
    };
    for (const Case c : {Case{0, 4.0f}, Case{2, 2.0f}})
    {
        TrailFixture f(8);
        f.tpl.m_gradientLength = c.gradient;
        f.tpl.m_startWidth = 2.0f;
        f.tpl.m_endWidth = 0.0f;
        f.tpl.m_startAlpha = 1.0f;
        f.tpl.m_endAlpha = 0.2f;
        f.trail.setWidthScale(3.0f);
        f.addX({0, 1, 2, 3});
        f.trail.update();
        const TrailPoint& head = f.trail.getPoint(0);
        EXPECT_EQ(head.m_width, 6.0f);
        EXPECT_EQ(head.m_alpha, 1.0f);
        EXPECT_EQ(head.m_uvLeft[0], 0.0f);
        for (u32 k = 1; k < 4; ++k)
        {
            const TrailPoint& p = f.trail.getPoint(k);
            const f32 along = f32(k) / c.denominator;
            EXPECT_FLOAT_EQ(p.m_width, -2.0f * along + 6.0f) << "G " << c.gradient << ", k " << k;
            EXPECT_FLOAT_EQ(p.m_alpha, -0.8f * along + 1.0f) << "G " << c.gradient << ", k " << k;
            EXPECT_FLOAT_EQ(p.m_uvLeft[0], along);
            EXPECT_FLOAT_EQ(p.m_uvRight[0], along);
            EXPECT_EQ(p.m_uvLeft[1], 0.0f);
            EXPECT_EQ(p.m_uvRight[1], 1.0f);
        }
    }
}

TEST(Trail, AgingPointsStopCountingAfterTheirLife)
{
    TrailFixture f(3);
    f.trail.setAging(true);
    f.addX({0, 1, 2});
    for (u32 i = 0; i < 3; ++i)
        f.trail.update();
    EXPECT_EQ(f.trail.getPoint(0).m_life, 3) << "the head is not aged";
    EXPECT_EQ(f.trail.getPoint(1).m_life, 0);
    EXPECT_EQ(f.trail.getPoint(2).m_life, 0);
    AABB box(Vec2d(2, 0));
    f.trail.updateAABB(box);
    EXPECT_EQ(box.getMin(), Vec2d(2, -0.5f));
    EXPECT_EQ(box.getMax(), Vec2d(2, 0.5f));
}

TEST(Trail, BoundingBoxHoldsBothEdgesOfLivePoints)
{
    TrailFixture f(4);
    f.tpl.m_startWidth = 2.0f;
    f.addX({0, 4});
    AABB box(Vec2d(1, 0));
    f.trail.updateAABB(box);
    EXPECT_EQ(box.getMin(), Vec2d(0, -1));
    EXPECT_EQ(box.getMax(), Vec2d(4, 1));

    // After a clear the new points sit past the start of the ring; the box
    // still holds them (and not the cleared ones).
    f.trail.clear();
    f.trail.addPoint(Vec3d(10, 5, 0), 0.0f);
    AABB after(Vec2d(10, 5));
    f.trail.updateAABB(after);
    EXPECT_EQ(after.getMin(), Vec2d(10, 4));
    EXPECT_EQ(after.getMax(), Vec2d(10, 6));
}

TEST(Trail, ColoursAndFading)
{
    TrailFixture f(4);
    f.tpl.m_color = Color(0.5f, 0.5f, 1.0f, 0.8f);
    f.tpl.m_fadeLength = 2.0f;
    ASSERT_TRUE(f.trail.initData());
    EXPECT_EQ(f.trail.getCurrentColor(), f.tpl.m_color);
    f.trail.multiplyColor(Color(2, 0, 1, 0.5f));
    EXPECT_EQ(f.trail.getCurrentColor(), Color(1, 0, 1, 0.4f));

    f.trail.startFade();
    EXPECT_TRUE(f.trail.fade(1.0f));
    EXPECT_FLOAT_EQ(f.trail.getCurrentColor().m_a, 0.4f);
    EXPECT_EQ(f.trail.getCurrentColor().m_b, 1.0f);
    EXPECT_FALSE(f.trail.fade(1.5f)) << "over after more than 2 s";

    // An overridden colour is the base of both.
    f.trail.setColor(Color(1, 0, 0, 1));
    f.trail.startFade();
    EXPECT_TRUE(f.trail.fade(0.5f));
    EXPECT_EQ(f.trail.getCurrentColor(), Color(1, 0, 0, 0.75f));
    f.trail.multiplyColor(Color(0.5f, 1, 1, 1));
    EXPECT_EQ(f.trail.getCurrentColor(), Color(0.5f, 0, 0, 1));
    f.trail.clear();
    EXPECT_EQ(f.trail.getCurrentColor(), f.tpl.m_color);
    EXPECT_EQ(f.trail.getCount(), 0u);
}

// Keeps what drawTrail3D is handed.
class TrailTestAdapter : public GFXAdapter
{
public:
    ~TrailTestAdapter() override { m_vertexBufferManager.deleteDynamicRingVB(); }
    bool init() override { return true; }
    const char* getRenderName() override { return "trail test"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    void drawTrail3D(PrimitiveContext& pc, const GFX_MATERIAL* material, Color color, const SafeArray<Vec3d>& vertices,
                     f32 startAlpha, f32 endAlpha, f32 shading) override
    {
        ++m_draws;
        m_pass = pc.m_renderPassContext;
        m_depth = pc.m_depth;
        m_material = material;
        m_color = color;
        m_vertices.assign(vertices.begin(), vertices.end());
        m_alphas[0] = startAlpha;
        m_alphas[1] = endAlpha;
        m_shading = shading;
    }
    u32 m_draws = 0;
    const RenderPassContext* m_pass = nullptr;
    f32 m_depth = 0.0f;
    const GFX_MATERIAL* m_material = nullptr;
    Color m_color;
    std::vector<Vec3d> m_vertices;
    f32 m_alphas[2] = {};
    f32 m_shading = 0.0f;
};

TEST(Trail, DrawHandsTheStripHeadFirstToTheAdapter)
{
    TrailTestAdapter adapter;
    RenderPassContext pass;
    pass.m_viewport[1] = 100.0f;
    TrailFixture f(8);
    f.tpl.m_startWidth = 2.0f;
    f.tpl.m_startAlpha = 0.9f;
    f.tpl.m_endAlpha = 0.1f;
    f.tpl.m_shading = 0.25f;
    f.tpl.m_color = Color(1, 0.5f, 0, 1);
    ASSERT_TRUE(f.trail.initData());

    f.addX({0});
    f.trail.directDraw(pass, &adapter, 0, 3.0f, 0);
    EXPECT_EQ(adapter.m_draws, 0u) << "one point draws nothing";

    f.trail.addPoint(Vec3d(0, 0, 0.5f), 0.0f); // too close: dropped
    f.trail.addPoint(Vec3d(4, 0, 0.5f), 0.0f);
    f.trail.setAlphaMultiplier(0.5f);
    f.trail.directDraw(pass, &adapter, 0, 3.0f, 0);
    ASSERT_EQ(adapter.m_draws, 1u);
    EXPECT_EQ(adapter.m_pass, &pass);
    EXPECT_EQ(adapter.m_depth, 3.0f);
    EXPECT_EQ(adapter.m_material, &f.tpl.getMaterial());
    EXPECT_EQ(adapter.m_color, Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(adapter.m_alphas[0], 0.9f);
    EXPECT_EQ(adapter.m_alphas[1], 0.1f);
    EXPECT_EQ(adapter.m_shading, 0.25f);
    const std::vector<Vec3d> strip = {Vec3d(4, -1, 0.5f), Vec3d(4, 1, 0.5f), Vec3d(0, -1, 0), Vec3d(0, 1, 0)};
    EXPECT_EQ(adapter.m_vertices, strip);

    // A 2D trail measures y from the top of the pass's viewport.
    f.trail.set2D(true);
    f.trail.directDraw(pass, &adapter, 0, 3.0f, 0);
    const std::vector<Vec3d> flipped = {Vec3d(4, 101, 0.5f), Vec3d(4, 99, 0.5f), Vec3d(0, 101, 0), Vec3d(0, 99, 0)};
    EXPECT_EQ(adapter.m_vertices, flipped);

    // The strip stops at the first dead point.
    f.trail.setAging(true);
    f.trail.set2D(false);
    for (u32 i = 0; i < 8; ++i)
        f.trail.update();
    f.trail.directDraw(pass, &adapter, 0, 3.0f, 0);
    EXPECT_EQ(adapter.m_vertices.size(), 2u);
}

// The viewport height is the one current when the width is computed: when a
// point is stored (the head) and when the trail is updated (the others).
// The screen is taller than either viewport.
TEST(Trail, TwoDimensionalWidthsAreFractionsOfTheViewportHeight)
{
    TrailTestAdapter adapter;
    adapter.setResolution(200, 100, false);
    GFXAdapter* previous = Singletons::get().m_gfxAdapter;
    Singletons::get().m_gfxAdapter = &adapter;
    TrailFixture f(4);
    f.tpl.m_startWidth = 0.1f;
    f.tpl.m_endWidth = 0.0f;
    f.trail.set2D(true);
    f.trail.setWidthScale(2.0f);
    adapter.setCurrentViewportSize(200, 40);
    f.addX({0, 1, 2});
    adapter.setCurrentViewportSize(200, 60);
    f.trail.update();
    Singletons::get().m_gfxAdapter = previous;
    EXPECT_FLOAT_EQ(f.trail.getPoint(0).m_width, 8.0f);
    // (end - start) x k / G is not scaled: only the start width is.
    EXPECT_FLOAT_EQ(f.trail.getPoint(2).m_width, -0.1f * 2.0f / 3.0f + 12.0f);
}

// The reader's data version comes first in an archive.
const std::string s_dataVersion("\0\0\0\1", 4);

// A binary serializer that also visits the legacy texture path.
class LegacySerializer : public CSerializerObjectBinary
{
public:
    bool meetsConditionFlags(u32 flags, u32 mask) const override
    {
        return mask == ESerializeGroup_Editor || CSerializerObjectBinary::meetsConditionFlags(flags, mask);
    }
};

template <class S = CSerializerObjectBinary>
std::string write(Trail_Template& tpl)
{
    ArchiveMemory archive;
    S writer;
    writer.Init(&archive, false);
    tpl.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

template <class S = CSerializerObjectBinary>
bool read(const std::string& bytes, Trail_Template& tpl)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    S reader;
    reader.Init(&archive, false);
    tpl.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

class TrailTemplateCooked : public ::testing::Test
{
protected:
    TrailTemplateCooked() { String8::createThreadsData(); }
    ~TrailTemplateCooked() override { String8::deleteThreadsData(); }

    // The fields after the material, written by hand.
    static std::string fieldBytes()
    {
        BigEndianBytes b;
        b.u32be(12).u32be(5);
        for (f32 v : {0.75f, 3.0f, 0.5f, 0.9f, 0.1f, 0.3f, 0.125f, 2.0f, 0.25f})
            b.f32be(v);
        b.f32be(0.3f).f32be(0.2f).f32be(0.1f).f32be(0.4f); // colour: b, g, r, a
        b.u32be(0x12345678u);
        return b.data;
    }
    // Directory length and text, name length and text, id, flags.
    static std::string pathBytes(const char* directory, const char* name)
    {
        BigEndianBytes b;
        b.u32be(static_cast<u32>(std::strlen(directory)));
        b.data += directory;
        b.u32be(static_cast<u32>(std::strlen(name)));
        b.data += name;
        b.u32be(Path((std::string(directory) + name).c_str()).getStringID().getId());
        b.u32be(0);
        return b.data;
    }
    static std::string materialBytes()
    {
        GFXMaterialSerializable material;
        ArchiveMemory archive;
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        material.Serialize(&writer, ESerialize_Data_Load);
        return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()))
            .substr(4);
    }
    static void expectFields(const Trail_Template& tpl)
    {
        EXPECT_EQ(tpl.getNbFrames(), 12u);
        EXPECT_EQ(tpl.getGradientLength(), 5u);
        EXPECT_EQ(tpl.getFadeLength(), 0.75f);
        EXPECT_EQ(tpl.getStartWidth(), 3.0f);
        EXPECT_EQ(tpl.getEndWidth(), 0.5f);
        EXPECT_EQ(tpl.getStartAlpha(), 0.9f);
        EXPECT_EQ(tpl.getEndAlpha(), 0.1f);
        EXPECT_EQ(tpl.getNormalSmoothing(), 0.3f);
        EXPECT_EQ(tpl.getShading(), 0.125f);
        EXPECT_EQ(tpl.getSplineStep(), 2.0f);
        EXPECT_EQ(tpl.getMinDistance(), 0.25f);
        EXPECT_EQ(tpl.getColor(), Color(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(tpl.getUnusedId().getId(), 0x12345678u);
    }
};

TEST_F(TrailTemplateCooked, DefaultsAndClass)
{
    const Trail_Template tpl;
    EXPECT_EQ(tpl.getNbFrames(), 1u);
    EXPECT_EQ(tpl.getGradientLength(), 0u);
    EXPECT_EQ(tpl.getFadeLength(), 1.0f);
    EXPECT_EQ(tpl.getStartWidth(), 1.0f);
    EXPECT_EQ(tpl.getEndWidth(), 0.0f);
    EXPECT_EQ(tpl.getStartAlpha(), 1.0f);
    EXPECT_EQ(tpl.getEndAlpha(), 1.0f);
    EXPECT_EQ(tpl.getNormalSmoothing(), 0.0f);
    EXPECT_EQ(tpl.getShading(), 0.0f);
    EXPECT_EQ(tpl.getSplineStep(), 1e30f);
    EXPECT_EQ(tpl.getMinDistance(), 0.0f);
    EXPECT_EQ(tpl.getColor(), Color(1, 1, 1, 1));
    EXPECT_FALSE(tpl.getUnusedId().isValid());
    EXPECT_EQ(Trail_Template::GetClassCRCStatic(), StringID::StrToCRC("Trail_Template"));
    EXPECT_STREQ(tpl.GetObjectClassName(), "Trail_Template");
}

TEST_F(TrailTemplateCooked, DataCreatesItByClassId)
{
    registerDisplayTemplateClasses();
    const u32 id = Trail_Template::GetClassCRCStatic();
    const ObjectFactory* found = nullptr;
    for (const ObjectFactory* factory : ObjectFactory::s_factoryList)
        if (factory != nullptr && factory->getClassInfo(id) != nullptr)
            found = factory;
    ASSERT_NE(found, nullptr);
    Trail_Template* made = found->CreateObject<Trail_Template>(id);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(TemplateObjBase::GetClassCRCStatic()));
    EXPECT_EQ(made->getNbFrames(), 1u);
    delete made;
}

TEST_F(TrailTemplateCooked, ReadsAndWritesTheFieldsInOrder)
{
    const std::string bytes = s_dataVersion + materialBytes() + fieldBytes();
    Trail_Template tpl;
    ASSERT_TRUE(read(bytes, tpl));
    expectFields(tpl);
    EXPECT_TRUE(tpl.getMaterial().getTexturePathSet().m_paths[0].isEmpty());
    EXPECT_EQ(write(tpl), bytes);

    // With the legacy flag the texture path comes first, into slot 0.
    const std::string legacy = s_dataVersion + pathBytes("fx/", "trail.tga") + materialBytes() + fieldBytes();
    Trail_Template withPath;
    ASSERT_TRUE(read<LegacySerializer>(legacy, withPath));
    expectFields(withPath);
    // The material's own slot 0 (empty here) is read after it.
    EXPECT_TRUE(withPath.getMaterial().getTexturePathSet().m_paths[0].isEmpty());
    withPath.getMaterial().getTexturePath(TEXSET_ID_DIFFUSE) = Path("fx/trail.tga");
    const std::string rewritten = write<LegacySerializer>(withPath);
    EXPECT_EQ(rewritten.substr(0, 4 + pathBytes("fx/", "trail.tga").size()),
              s_dataVersion + pathBytes("fx/", "trail.tga"));
    EXPECT_EQ(rewritten.size(), legacy.size() + pathBytes("fx/", "trail.tga").size() - pathBytes("", "").size());
}

TEST_F(TrailTemplateCooked, TruncatedDataFails)
{
    const std::string bytes = s_dataVersion + materialBytes() + fieldBytes();
    for (size_t cut : {bytes.size() - 1, bytes.size() - 30, size_t(6)})
    {
        ZOR::Test::LogLineCapture quiet;
        Trail_Template tpl;
        EXPECT_FALSE(read(bytes.substr(0, cut), tpl)) << cut;
    }
}
} // namespace
} // namespace ZOR
