// The diggable region's meshes: the fills of its islets by kind and level,
// the border band cut at tile boundaries, the bands and end caps of a strip
// in extremity mode, the two meshes filled in turn through a recording
// graphics adapter, and the islets left out when 16-bit indices would not
// reach their vertices.

#include "EngineObjects.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "engine/actors/Actor.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/physics/PhysWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ZOR
{
namespace DigRegionMeshTests
{
using Region = QD2_DigRegionComponent;

// Twice the signed area of the triangle (a, b, c).
f32 cross3(const Vec2d& a, const Vec2d& b, const Vec2d& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The area an islet's loop encloses.
f32 loopArea(const Region& region, const QD2_DigIslet& islet)
{
    const auto& edges = region.getEdges();
    f32 twice = 0.0f;
    u32 v = islet.start;
    for (u32 k = 0; k < islet.count; ++k)
    {
        const Vec2d& a = edges[v].pos;
        const Vec2d& b = edges[edges[v].next].pos;
        twice += a.x * b.y - b.x * a.y;
        v = edges[v].next;
    }
    return std::fabs(twice) * 0.5f;
}

// The area the triangles of an index list cover, each counted unsigned.
f32 coveredArea(const Region& region, const Region::IndexList& list, const Region::VertexList& vertices)
{
    f32 twice = 0.0f;
    for (u32 t = 0; t + 2 < list.size(); t += 3)
    {
        const Vec3d& a = vertices[list[t]].m_pos;
        const Vec3d& b = vertices[list[t + 1]].m_pos;
        const Vec3d& c = vertices[list[t + 2]].m_pos;
        twice += std::fabs(cross3(Vec2d(a.x, a.y), Vec2d(b.x, b.y), Vec2d(c.x, c.y)));
    }
    (void)region;
    return twice * 0.5f;
}

class DigRegionMeshTest : public ::testing::Test
{
protected:
    ~DigRegionMeshTest() override
    {
        for (Actor* actor : m_actors)
            delete actor;
    }

    // A loaded, active region of width x height world units of cellSize
    // cells, its grid's corner at the origin; `before` sets its cooked fields.
    template <typename Setup>
    Region* region(f32 width, f32 height, f32 cellSize, Setup&& before)
    {
        m_template.initTemplateParams();
        auto* actor = new Actor();
        m_actors.push_back(actor);
        auto* component = new Region();
        component->setActor(actor);
        component->setTemplate(&m_template);
        actor->addComponent(component);
        component->m_width = width;
        component->m_height = height;
        component->m_cellSize = cellSize;
        before(*component);
        component->onActorLoaded(Pickable::HotReloadType_None);
        component->onBecomeActive();
        return component;
    }
    Region* region(f32 width, f32 height, f32 cellSize)
    {
        return region(width, height, cellSize, [](Region&) {});
    }

    static void setCells(Region& region, u32 c0, u32 c1, u32 r0, u32 r1, bool solid)
    {
        for (u32 r = r0; r <= r1; ++r)
            for (u32 c = c0; c <= c1; ++c)
                region.setCellSolid(c, r, solid);
    }

    // The vertices of the last build: the current mesh's vertex buffer as
    // the recording adapter keeps it.
    Region::VertexList uploadedVertices(Region& region)
    {
        Region::VertexList out;
        const ZOR_Mesh& mesh = region.getMesh(region.getCurrentMesh());
        if (mesh.m_vertexBuffer == nullptr)
            return out;
        void* mapped = nullptr;
        mesh.m_vertexBuffer->Lock(&mapped);
        if (mapped != nullptr)
        {
            out.resize(mesh.m_vertexBuffer->m_nVertex);
            std::memcpy(out.data(), mapped, static_cast<size_t>(out.size()) * sizeof(VertexPCT));
        }
        mesh.m_vertexBuffer->Unlock();
        return out;
    }

    static std::vector<u16> uploadedIndices(const ZOR_MeshElement& element)
    {
        std::vector<u16> out;
        if (element.m_indexBuffer == nullptr)
            return out;
        void* mapped = nullptr;
        element.m_indexBuffer->Lock(&mapped);
        if (mapped != nullptr)
        {
            const u16* indices = static_cast<const u16*>(mapped);
            out.assign(indices, indices + element.m_count);
        }
        element.m_indexBuffer->Unlock();
        return out;
    }

    GFXAdapter_Recording m_adapter;
    EngineObjects m_engine{false};
    PhysWorld m_physWorld;
    QD2_DigRegionManager m_manager;
    QD2_DigRegionComponent_Template m_template;
    std::vector<Actor*> m_actors;
};

// Earth with a square hole, and an earth island inside the hole: each kept
// islet is triangulated whole into the list of its kind and level, holes
// take their own texturing.
TEST_F(DigRegionMeshTest, EveryIsletIsFilledIntoTheListOfItsKindAndLevel)
{
    Region* grid = region(14.0f, 14.0f, 1.0f,
                          [](Region& r)
                          {
                              r.m_holeUV.offset = Vec2d(1.0f, 2.0f);
                              r.m_holeUV.scale = Vec2d(2.0f, 4.0f);
                              r.m_holeUV.relativeToActor = false;
                          });
    setCells(*grid, 3, 10, 3, 10, false);
    setCells(*grid, 6, 7, 6, 7, true);
    grid->recomputeData(grid->getBorder());
    ASSERT_EQ(grid->getLevelCount(), 2u);

    const Region::VertexList vertices = uploadedVertices(*grid);
    ASSERT_FALSE(vertices.empty());
    // One islet of each: the earth, its hole at the earth's level, the
    // island one level deeper.
    const QD2_DigIslet* earth = nullptr;
    const QD2_DigIslet* hole = nullptr;
    const QD2_DigIslet* island = nullptr;
    for (const QD2_DigIslet& islet : grid->getIslets())
    {
        if (islet.valid == 0)
            continue;
        if (islet.isHole())
            hole = &islet;
        else if (islet.level == 0)
            earth = &islet;
        else
            island = &islet;
    }
    ASSERT_TRUE(earth != nullptr && hole != nullptr && island != nullptr);
    EXPECT_EQ(hole->level, 0u);
    EXPECT_EQ(island->level, 1u);

    const struct
    {
        const char* name;
        const Region::IndexList& list;
        const QD2_DigIslet* islet;
    } fills[] = {
        {"earth", grid->getSolidIndexList(0), earth},
        {"hole", grid->getHoleIndexList(0), hole},
        {"island", grid->getSolidIndexList(1), island},
    };
    for (const auto& fill : fills)
    {
        SCOPED_TRACE(fill.name);
        ASSERT_GE(fill.islet->count, 4u);
        EXPECT_EQ(fill.list.size(), 3 * (fill.islet->count - 2));
        EXPECT_NEAR(coveredArea(*grid, fill.list, vertices), loopArea(*grid, *fill.islet), 1e-3f);
    }
    EXPECT_TRUE(grid->getHoleIndexList(1).empty());

    // Fill vertices are white, at depth 0; a hole's texture is placed by
    // the hole's texturing: offset (1, 2), a repeat of 2 x 4.
    for (const u16 index : grid->getHoleIndexList(0))
    {
        const VertexPCT& v = vertices[index];
        EXPECT_EQ(v.m_color.getAsU32(), 0xFFFFFFFFu);
        EXPECT_EQ(v.m_pos.z, 0.0f);
        EXPECT_FLOAT_EQ(v.m_uv.x, (-1.0f + v.m_pos.x) / 2.0f);
        EXPECT_FLOAT_EQ(v.m_uv.y, (2.0f - v.m_pos.y) / 4.0f);
    }
}

// A block of 4 x 2 cells inset by an eighth of a cell: its top edge runs
// 3.75 units from (1.125, 2.875), three texture repeats of 1.25 from u 3.2.
// The band lies inside the earth, its outer line on the contour.
TEST_F(DigRegionMeshTest, TheBorderBandIsCutAtTileBoundariesAndItsTextureGrowsAlongEveryEdge)
{
    m_template.m_border.width = 0.5f;
    m_template.m_border.tileAspect = 1.25f;
    Region* block = region(6.0f, 4.0f, 1.0f, [](Region& r) { r.m_insetRatio = 0.125f; });
    const Region::VertexList vertices = uploadedVertices(*block);
    ASSERT_FALSE(vertices.empty());

    // Along the top edge (heading right), u by x on the outer line: the
    // start piece takes the rest of its tile (u 3 to 4 over 0.8 of a
    // repeat), the end rest of 0.2 is too short and moves back a tile (u 5
    // to 6 over 1.2 repeats), the middle piece repeats from 4 to 5; the
    // corner pieces are subdivided.
    std::map<f32, std::set<f32>> top;
    std::map<f32, std::set<f32>> bottom;
    for (const VertexPCT& v : vertices)
    {
        if (v.m_pos.x < 1.2f || v.m_pos.x > 4.8f)
            continue;
        if (std::fabs(v.m_pos.y - 2.875f) < 1e-4f)
            top[std::round(v.m_pos.x * 1000.0f) / 1000.0f].insert(v.m_uv.x);
        if (std::fabs(v.m_pos.y - 1.125f) < 1e-4f)
            bottom[std::round(v.m_pos.x * 1000.0f) / 1000.0f].insert(v.m_uv.x);
    }
    const std::map<f32, std::set<f32>> expectedTop = {
        {1.625f, {3.5f}}, {2.125f, {4.0f}}, {3.375f, {5.0f}}, {4.125f, {5.5f}}};
    ASSERT_EQ(top.size(), expectedTop.size());
    for (const auto& [x, us] : expectedTop)
    {
        ASSERT_EQ(top.count(x), 1u) << x;
        ASSERT_EQ(top[x].size(), 1u) << x;
        EXPECT_NEAR(*top[x].begin(), *us.begin(), 1e-4f) << x;
    }
    // The bottom edge heads left: its u still grows along it, so it falls
    // as x grows.
    ASSERT_GE(bottom.size(), 3u);
    f32 previous = 1e9f;
    for (const auto& [x, us] : bottom)
    {
        EXPECT_LT(*us.rbegin(), previous) << x;
        previous = *us.begin();
    }

    // Main-row v: 0 on the outer line, 0.5 on the inner one; the light (from
    // 45 degrees) shades the top edge (1 + 0.707) / 2 and the corner
    // between it and the left edge half as much, alpha x 256 in the colour's
    // top byte over white. The band's vertices follow the fill's four.
    ASSERT_EQ(block->getIslets().size(), 1u);
    ASSERT_EQ(block->getIslets()[0].count, 4u);
    for (u32 i = 4; i < vertices.size(); ++i)
    {
        const VertexPCT& v = vertices[i];
        if (std::fabs(v.m_pos.x - 2.125f) < 1e-4f && std::fabs(v.m_pos.y - 2.875f) < 1e-4f)
        {
            EXPECT_EQ(v.m_uv.y, 0.0f);
            EXPECT_EQ(v.m_color.getAsU32(), 0x00FFFFFFu | (218u << 24));
        }
        if (std::fabs(v.m_pos.x - 2.125f) < 1e-4f && std::fabs(v.m_pos.y - 2.375f) < 1e-4f)
        {
            EXPECT_EQ(v.m_uv.y, 0.5f);
        }
        if (std::fabs(v.m_pos.x - 1.125f) < 1e-4f && std::fabs(v.m_pos.y - 2.875f) < 1e-4f)
        {
            EXPECT_EQ(v.m_color.getAlpha(), 128u);
        }
    }
}

// A strip one cell high in extremity mode: each islet gets one band with a
// cap at each end, the cap of an end that was there when the grid was built
// from its own part of the texture, that of an end cut by digging from
// another; no fill.
TEST_F(DigRegionMeshTest, AStripDrawsOneBandPerIsletWithInitialAndCutEndCaps)
{
    m_template.m_extremityMode = true;
    m_template.m_border.width = 0.5f;
    m_template.m_border.tileAspect = 1.0f;
    Region* strip = region(12.0f, 3.0f, 1.0f);
    ASSERT_EQ(strip->getInitialLeftEnds().size(), 1u);
    setCells(*strip, 5, 6, 1, 1, false);
    strip->recomputeData(strip->getBorder());

    const Region::VertexList vertices = uploadedVertices(*strip);
    ASSERT_FALSE(vertices.empty());
    EXPECT_TRUE(strip->getSolidIndexList(0).empty());
    const ZOR_Mesh& mesh = strip->getMesh(strip->getCurrentMesh());
    ASSERT_EQ(mesh.m_materials.size(), 1u);
    ASSERT_GE(mesh.m_elements.size(), 1u);
    EXPECT_EQ(mesh.m_elements[0].m_materialIndex, 0u);
    EXPECT_GT(mesh.m_elements[0].m_count, 0u);
    for (u32 k = 1; k < mesh.m_elements.size(); ++k)
        EXPECT_EQ(mesh.m_elements[k].m_count, 0u);

    // The caps' inner lines (v 1): u at the outer ends of each islet's
    // caps. Left islet: initial left end (u from 0.25), cut right end (u
    // to 0.75); right islet: cut left end (u from 0.75), initial right end
    // (u to 0.25).
    struct End
    {
        f32 x;
        f32 u;
    };
    End leftMost{1e9f, 0.0f}, leftIsletRight{-1e9f, 0.0f}, rightIsletLeft{1e9f, 0.0f}, rightMost{-1e9f, 0.0f};
    for (const VertexPCT& v : vertices)
    {
        if (v.m_uv.y != 1.0f)
            continue;
        const f32 x = v.m_pos.x;
        // The cut (columns 5 and 6) lies between x 4.9 and 7.1.
        if (x < 6.0f)
        {
            if (x < leftMost.x)
                leftMost = {x, v.m_uv.x};
            if (x > leftIsletRight.x)
                leftIsletRight = {x, v.m_uv.x};
        }
        else
        {
            if (x < rightIsletLeft.x)
                rightIsletLeft = {x, v.m_uv.x};
            if (x > rightMost.x)
                rightMost = {x, v.m_uv.x};
        }
    }
    EXPECT_FLOAT_EQ(leftMost.u, 0.25f);
    EXPECT_FLOAT_EQ(leftIsletRight.u, 0.75f);
    EXPECT_FLOAT_EQ(rightIsletLeft.u, 0.75f);
    EXPECT_FLOAT_EQ(rightMost.u, 0.25f);
    // Caps reach one short tile past the islet's ends (cap offsets 0).
    EXPECT_NEAR(leftMost.x, 1.1f - 1.0f, 1e-4f);
    EXPECT_NEAR(rightMost.x, 10.9f + 1.0f, 1e-4f);
}

// The short-tile rules the block and the strip above do not reach: a start
// rest too short for a main tile but long enough for a second-row one, and
// strip bands too short for a tile, whose caps then meet in the middle.
TEST_F(DigRegionMeshTest, ShortRestsTakeSecondRowTilesAndCapsMeetOverTooShortABand)
{
    struct UV
    {
        f32 x, u, v;
    };
    const auto expectVertices = [](const Region::VertexList& vertices, u32 first, const std::vector<UV>& expected)
    {
        ASSERT_EQ(vertices.size() - first, expected.size());
        for (u32 k = 0; k < expected.size(); ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_NEAR(vertices[first + k].m_pos.x, expected[k].x, 1e-4f);
            EXPECT_NEAR(vertices[first + k].m_uv.x, expected[k].u, 1e-4f);
            EXPECT_NEAR(vertices[first + k].m_uv.y, expected[k].v, 1e-4f);
        }
    };

    // The block's top edge runs right from (1.125, 2.875), 3.75 long. With
    // 0.9 u per world unit and two second-row tiles per repeat: uS = 4 x 0.9
    // = 3.6, the start rest 0.4 is under 0.65 but over 0.3, so the start
    // piece is the second-row tile u 3.5 to 4 (v 1 to 0.5) over 0.4 / 0.9;
    // uE = 6.975 keeps its rest 0.975: main tile 6 to 7; middle 4 to 6.
    {
        m_template.m_border.width = 0.5f;
        m_template.m_border.tileAspect = 1.25f;
        Region* block = region(6.0f, 4.0f, 1.0f, [](Region& r) { r.m_insetRatio = 0.125f; });
        QD2_DigBorder border = block->getBorder();
        border.invRepeatLength = 0.9f;
        border.repeatLength = 1.0f / 0.9f;
        border.cornerTilesPerRepeat = 2.0f;
        border.cornerTileU = 0.5f;
        border.minCornerTileU = 0.3f;
        const auto& edges = block->getEdges();
        u32 top = 0;
        while (top < edges.size() && !(edges[top].dir.x > 0.99f && edges[top].pos.y > 2.8f))
            ++top;
        ASSERT_LT(top, edges.size());
        const u32 first = block->getMeshVertices().size();
        block->buildBorder(top, edges[top].next, border);
        const Region::VertexList& vertices = block->getMeshVertices();
        // Both corners are subdivided (nine vertices each); their outer
        // line vertices at the start and end corners and at the cuts.
        ASSERT_EQ(vertices.size() - first, 22u);
        const u32 outerStart = first + 1, startCut = first + 2, endCut = first + 9 + 1, outerEnd = first + 9 + 2;
        EXPECT_NEAR(vertices[outerStart].m_uv.x, 3.5f, 1e-4f);
        EXPECT_EQ(vertices[outerStart].m_uv.y, 0.5f);
        EXPECT_EQ(vertices[first].m_uv.y, 1.0f);
        EXPECT_NEAR(vertices[startCut].m_pos.x, 1.125f + 0.4f / 0.9f, 1e-4f);
        EXPECT_NEAR(vertices[startCut].m_uv.x, 4.0f, 1e-4f);
        EXPECT_NEAR(vertices[endCut].m_pos.x, 4.875f - 0.975f / 0.9f, 1e-3f);
        EXPECT_NEAR(vertices[endCut].m_uv.x, 6.0f, 1e-4f);
        EXPECT_EQ(vertices[endCut].m_uv.y, 0.0f);
        EXPECT_NEAR(vertices[outerEnd].m_uv.x, 7.0f, 1e-4f);
        expectVertices(vertices, first + 18,
                       {{1.125f + 0.4f / 0.9f, 4.0f, 0.5f},
                        {1.125f + 0.4f / 0.9f, 4.0f, 0.0f},
                        {4.875f - 0.975f / 0.9f, 6.0f, 0.0f},
                        {4.875f - 0.975f / 0.9f, 6.0f, 0.5f}});
    }

    // Strip bands (one world unit a repeat, half a tile the shortest, caps
    // one unit long, no cap offsets) over boxes from x 20, not an end the
    // strip was built with: 0.4 long is too short for a band, the caps
    // (cut: u 0.75 to 1 on the left, 0.5 to 0.75 on the right) meet at
    // 20.2; 0.6 long takes one main tile (u 20 to 21) between the caps.
    m_template.m_extremityMode = true;
    m_template.m_border.tileAspect = 1.0f;
    Region* strip = region(12.0f, 3.0f, 1.0f);
    const struct
    {
        f32 x1;
        std::vector<UV> vertices;
    } boxes[] = {
        {20.4f,
         {{19.0f, 0.75f, 1.0f},
          {19.0f, 0.75f, 0.5f},
          {20.2f, 1.0f, 0.5f},
          {20.2f, 1.0f, 1.0f},
          {20.2f, 0.5f, 1.0f},
          {20.2f, 0.5f, 0.5f},
          {21.4f, 0.75f, 0.5f},
          {21.4f, 0.75f, 1.0f}}},
        {20.6f,
         {{20.0f, 20.0f, 0.5f},
          {20.0f, 20.0f, 0.0f},
          {20.6f, 21.0f, 0.0f},
          {20.6f, 21.0f, 0.5f},
          {19.0f, 0.75f, 1.0f},
          {19.0f, 0.75f, 0.5f},
          {20.0f, 1.0f, 0.5f},
          {20.0f, 1.0f, 1.0f},
          {20.6f, 0.5f, 1.0f},
          {20.6f, 0.5f, 0.5f},
          {21.6f, 0.75f, 0.5f},
          {21.6f, 0.75f, 1.0f}}},
    };
    for (const auto& b : boxes)
    {
        SCOPED_TRACE(b.x1);
        AABB box(Vec2d(20.0f, 5.0f));
        box.grow(Vec2d(b.x1, 6.0f));
        const u32 first = strip->getMeshVertices().size();
        strip->buildExtremity(box, strip->getBorder());
        expectVertices(strip->getMeshVertices(), first, b.vertices);
    }
}

// The two meshes are filled in turn, the first build into mesh 0; elements
// follow the fill levels outward (or inward with the stencil), unused ones
// keep their slot with nothing to draw, and an index buffer that must grow
// is released a few frames later.
TEST_F(DigRegionMeshTest, RebuildsFillTheTwoMeshesInTurnInTheOrderOfTheFillLevels)
{
    Region* grid = region(14.0f, 14.0f, 1.0f);
    EXPECT_EQ(grid->getMeshCount(), 2u);
    EXPECT_EQ(grid->getCurrentMesh(), 0u);
    // Notches along the top, a hole and an island in it.
    for (u32 c = 2; c <= 11; c += 3)
        setCells(*grid, c, c, 12, 12, false);
    setCells(*grid, 3, 10, 3, 10, false);
    setCells(*grid, 6, 7, 6, 7, true);
    const u32 pendingBefore = m_adapter.getVertexBufferManager().getPendingIndexRemovals();
    grid->recomputeData(grid->getBorder());
    EXPECT_EQ(grid->getCurrentMesh(), 1u);
    grid->recomputeData(grid->getBorder());
    EXPECT_EQ(grid->getCurrentMesh(), 0u);
    // Mesh 0 first held a plain block: its earth's index buffer had to grow,
    // and the old one waits for the renderer.
    EXPECT_GT(m_adapter.getVertexBufferManager().getPendingIndexRemovals(), pendingBefore);

    const ZOR_Mesh& mesh = grid->getMesh(0);
    ASSERT_EQ(mesh.m_materials.size(), 3u);
    struct Element
    {
        u32 material;
        const Region::IndexList* list;
    };
    const Element outward[] = {{0, &grid->getSolidIndexList(0)},
                               {1, &grid->getHoleIndexList(0)},
                               {0, &grid->getSolidIndexList(1)},
                               {2, nullptr}};
    ASSERT_EQ(mesh.m_elements.size(), 4u);
    for (u32 k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(mesh.m_elements[k].m_materialIndex, outward[k].material);
        EXPECT_GT(mesh.m_elements[k].m_count, 0u);
        if (outward[k].list != nullptr)
        {
            EXPECT_EQ(uploadedIndices(mesh.m_elements[k]),
                      std::vector<u16>(outward[k].list->begin(), outward[k].list->end()));
        }
    }

    // Filled back to one block: one level, the two leftover elements of the
    // mesh get nothing to draw but stay.
    setCells(*grid, 3, 10, 3, 10, true);
    grid->recomputeData(grid->getBorder());
    grid->recomputeData(grid->getBorder());
    ASSERT_EQ(grid->getCurrentMesh(), 0u);
    ASSERT_EQ(mesh.m_elements.size(), 4u);
    EXPECT_EQ(mesh.m_elements[0].m_materialIndex, 0u);
    EXPECT_EQ(mesh.m_elements[1].m_materialIndex, 2u);
    EXPECT_GT(mesh.m_elements[1].m_count, 0u);
    EXPECT_EQ(mesh.m_elements[2].m_count, 0u);
    EXPECT_EQ(mesh.m_elements[3].m_count, 0u);

    // No earth at all: nothing to draw in the next mesh.
    setCells(*grid, 1, 12, 1, 12, false);
    grid->recomputeData(grid->getBorder());
    const ZOR_Mesh& empty = grid->getMesh(grid->getCurrentMesh());
    ASSERT_TRUE(empty.m_vertexBuffer != nullptr);
    EXPECT_EQ(empty.m_vertexBuffer->m_nVertex, 0u);
    for (const ZOR_MeshElement& element : empty.m_elements)
        EXPECT_EQ(element.m_count, 0u);
}

// Both meshes are placed by the actor: turned by its angle, the grid's x
// scaled by its scale x (negated when flipped), y by its scale y, depth
// flattened, moved to its position. A quarter turn, scale (2, 3), flipped,
// at (5, 6, 7): local x (1, 0) goes to (0, -2), local y (0, 1) to (-3, 0).
TEST_F(DigRegionMeshTest, BothMeshesArePlacedByTheActorsAngleScaleFlipAndPosition)
{
    Region* grid = region(4.0f, 4.0f, 1.0f);
    Actor* actor = grid->getActor();
    actor->setAngle(MTH_PI * 0.5f);
    actor->setScale(Vec2d(2.0f, 3.0f));
    actor->setIsFlipped(true);
    actor->setPos(Vec3d(5.0f, 6.0f, 7.0f));
    grid->transformMesh();
    const struct
    {
        Vec3d local;
        Vec3d world;
    } points[] = {{Vec3d(1.0f, 0.0f, 0.0f), Vec3d(5.0f, 4.0f, 7.0f)},
                  {Vec3d(1.0f, 1.0f, 9.0f), Vec3d(2.0f, 4.0f, 7.0f)}};
    for (u32 m = 0; m < 2; ++m)
        for (const auto& p : points)
        {
            const Vec3d world = grid->getMesh(m).m_2DTransform.transformPoint(p.local);
            EXPECT_NEAR(world.x, p.world.x, 1e-5f) << m;
            EXPECT_NEAR(world.y, p.world.y, 1e-5f) << m;
            EXPECT_NEAR(world.z, p.world.z, 1e-5f) << m;
        }
}

TEST_F(DigRegionMeshTest, DrawingLevelsInwardDrawsHolesFirstThroughTheStencil)
{
    m_template.m_drawLevelsOutward = false;
    Region* grid = region(14.0f, 14.0f, 1.0f);
    setCells(*grid, 3, 10, 3, 10, false);
    setCells(*grid, 6, 7, 6, 7, true);
    grid->recomputeData(grid->getBorder());

    const ZOR_Mesh& mesh = grid->getMesh(grid->getCurrentMesh());
    ASSERT_EQ(mesh.m_materials.size(), 3u);
    // Earth 3 (draws where unmarked), holes 2 (mark).
    EXPECT_EQ(mesh.m_materials[0].getStencilMode(), u32(GFX_MATERIAL::StencilMode_Test));
    EXPECT_EQ(mesh.m_materials[1].getStencilMode(), u32(GFX_MATERIAL::StencilMode_Write));
    EXPECT_EQ(mesh.m_materials[2].getStencilMode(), u32(GFX_MATERIAL::StencilMode_None));
    // Never in the depth pre-pass.
    EXPECT_EQ(mesh.getPassFilterFlag() & GFXPrimitive::PassFlag_ZPrepass, 0u);
    // Level 1 holds no hole: its earth first, then level 0's hole and
    // earth, then the band.
    const u32 inward[] = {0, 1, 0, 2};
    ASSERT_EQ(mesh.m_elements.size(), 4u);
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(mesh.m_elements[k].m_materialIndex, inward[k]) << k;
    EXPECT_EQ(uploadedIndices(mesh.m_elements[0]),
              std::vector<u16>(grid->getSolidIndexList(1).begin(), grid->getSolidIndexList(1).end()));
}

// 16-bit indices: grids of small blocks with more vertices than they
// reach. The built vertices stop at 65,536; the bands past them are left
// out (the blocks' fills all fit in the smaller grid), and in the larger
// one the fills past them too; all of them counted, none drawn with wrapped
// indices.
TEST_F(DigRegionMeshTest, IsletsPastTheReachOf16BitIndicesAreLeftOutNeverWrapped)
{
    const struct
    {
        f32 side;
        bool fillsLeftOut;
    } grids[] = {{130.0f, false}, {390.0f, true}};
    for (const auto& g : grids)
    {
        SCOPED_TRACE(g.side);
        Region* grid = region(g.side, g.side, 1.0f, [](Region& r) { r.m_buildCollision = false; });
        const u32 last = static_cast<u32>(g.side) - 2;
        setCells(*grid, 1, last, 1, last, false);
        u32 blocks = 0;
        for (u32 r = 2; r + 1 < last; r += 3)
            for (u32 c = 2; c + 1 < last; c += 3, ++blocks)
                setCells(*grid, c, c + 1, r, r + 1, true);
        grid->recomputeData(grid->getBorder());

        u32 whole = 0;
        u32 bandOnly = 0;
        u32 none = 0;
        u32 islets = 0;
        for (const QD2_DigIslet& islet : grid->getIslets())
        {
            if (islet.valid == 0)
                continue;
            ++islets;
            if ((islet.flags & QD2_DigIslet::Flag_NoFill) != 0)
            {
                ++none;
                EXPECT_NE(islet.flags & QD2_DigIslet::Flag_NoBand, 0u);
            }
            else
            {
                ++((islet.flags & QD2_DigIslet::Flag_NoBand) != 0 ? bandOnly : whole);
            }
        }
        EXPECT_EQ(islets, blocks);
        EXPECT_GT(bandOnly, 0u);
        EXPECT_EQ(none > 0, g.fillsLeftOut);
        EXPECT_EQ(grid->getMeshDroppedIslets(), bandOnly + none);

        const ZOR_Mesh& mesh = grid->getMesh(grid->getCurrentMesh());
        ASSERT_TRUE(mesh.m_vertexBuffer != nullptr);
        const u32 n = mesh.m_vertexBuffer->m_nVertex;
        EXPECT_LE(n, Region::k_maxMeshVertices);
        // Each block drawn is two triangles; every index names a built
        // vertex.
        EXPECT_EQ(grid->getSolidIndexList(0).size(), 6u * (whole + bandOnly));
        u32 drawn = 0;
        for (const ZOR_MeshElement& element : mesh.m_elements)
        {
            for (const u16 index : uploadedIndices(element))
                ASSERT_LT(index, n);
            drawn += element.m_count;
        }
        EXPECT_EQ(whole > 0, !g.fillsLeftOut);
        EXPECT_GE(drawn, 6u * (whole + bandOnly));
    }
}
} // namespace DigRegionMeshTests
} // namespace ZOR
