#include "core/math/FillNgon.h"
#include "core/math/Triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
using Polygon = std::vector<Vec2d>;

f32 signedArea(const Vec2d& a, const Vec2d& b, const Vec2d& c)
{
    return 0.5f * (b - a).cross(c - a);
}

double polygonArea(const Polygon& points)
{
    double area = 0.0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        area += static_cast<double>(points[j].x) * points[i].y - static_cast<double>(points[i].x) * points[j].y;
    return 0.5 * area;
}

Polygon reversed(Polygon points)
{
    return Polygon(points.rbegin(), points.rend());
}

// A regular polygon, counter-clockwise.
Polygon regular(u32 count, f32 radius)
{
    Polygon points;
    for (u32 i = 0; i < count; ++i)
    {
        const double angle = 2.0 * M_PI * i / count;
        points.emplace_back(static_cast<f32>(radius * std::cos(angle)), static_cast<f32>(radius * std::sin(angle)));
    }
    return points;
}

// A star: radii alternating between outer and inner, counter-clockwise.
Polygon star(u32 count, f32 outer, f32 inner)
{
    Polygon points = regular(count, 1.0f);
    for (u32 i = 0; i < count; ++i)
        points[i] = points[i] * ((i & 1) ? inner : outer);
    return points;
}

const Polygon kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Polygon kArrow = {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}; // concave at (2, 1)
// Three teeth. The floors between them sit at different heights: the cut
// test takes any edge on the same line as a diagonal for a crossing, so
// collinear floors would leave no ear.
const Polygon kComb = {{0, 0}, {6, 0},    {6, 3},    {5, 3}, {5, 1}, {4, 1},    {4, 3},
                       {3, 3}, {3, 1.3f}, {2, 1.3f}, {2, 3}, {1, 3}, {1, 0.8f}, {0, 0.8f}};

// Runs FillNgon and checks what holds for every simple polygon: n - 2
// triangles, valid indexes, all clockwise, covering the polygon's area.
std::vector<u16> fill(const Polygon& points)
{
    std::vector<u16> indices(3 * points.size() + 3, 0xFFFF);
    const u32 triangles = FillNgon(points.data(), static_cast<u32>(points.size()), indices.data());
    EXPECT_EQ(triangles, points.size() - 2);
    indices.resize(3 * triangles);
    double covered = 0.0;
    for (u32 t = 0; t < triangles; ++t)
    {
        const u16* tri = &indices[3 * t];
        for (u32 k = 0; k < 3; ++k)
            EXPECT_LT(tri[k], points.size());
        if (tri[0] >= points.size() || tri[1] >= points.size() || tri[2] >= points.size())
            return indices;
        const f32 area = signedArea(points[tri[0]], points[tri[1]], points[tri[2]]);
        EXPECT_LE(area, 0.0f) << "triangle " << t << " is not clockwise";
        covered -= area;
    }
    EXPECT_NEAR(covered, std::fabs(polygonArea(points)), 1e-3 * std::fabs(polygonArea(points)));
    return indices;
}
} // namespace

TEST(FillNgon, SquareEarsInWalkOrder)
{
    // Counter-clockwise: the first ear is at vertex 3 (c 0, d 3, b 2), then
    // the last three in descending order.
    EXPECT_EQ(fill(kSquare), (std::vector<u16>{0, 3, 2, 2, 1, 0}));
    // Clockwise: the same vertices, written the other way round.
    EXPECT_EQ(fill(reversed(kSquare)), (std::vector<u16>{0, 2, 3, 2, 0, 1}));
    const Polygon triangle = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(fill(triangle), (std::vector<u16>{2, 1, 0}));
    EXPECT_EQ(fill(reversed(triangle)), (std::vector<u16>{2, 0, 1}));
}

TEST(FillNgon, ConcaveShapesEitherOrientation)
{
    const Polygon shapes[] = {kArrow, kComb, star(10, 5, 2), star(64, 10, 3), regular(7, 3)};
    for (const Polygon& shape : shapes)
    {
        SCOPED_TRACE(shape.size());
        fill(shape);
        fill(reversed(shape));
    }
}

TEST(FillNgon, CountsOutOfRangeAndStuckWalks)
{
    u16 indices[3 * 1100] = {};
    const Polygon big = regular(1025, 100.0f);
    EXPECT_EQ(FillNgon(big.data(), 1025, indices), 0u);
    EXPECT_EQ(FillNgon(kSquare.data(), 2, indices), 0u);
    EXPECT_EQ(FillNgon(kSquare.data(), 0, indices), 0u);
    // Collinear points: every diagonal lies on an edge, so no ear is ever
    // accepted and the walk gives up.
    const Polygon line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(FillNgon(line.data(), 4, indices), 0u);
}

// Every clipped ear appends its diagonal to the edge list, which starts with
// one edge per point: from 514 points on, a list of 1024 entries would
// overflow. Under the address sanitizer these runs show the list is sized
// for the worst case, and the triangles are still right.
TEST(FillNgon, LargestPolygonsKeepEveryDiagonal)
{
    fill(regular(1024, 1000.0f));
    fill(reversed(regular(1024, 1000.0f)));
    fill(star(1024, 1000.0f, 900.0f));
    fill(regular(600, 500.0f));

    Space_HACH_2DLInes space;
    const Polygon points = regular(1024, 1000.0f);
    space.Build(points.data(), 1024);
    EXPECT_EQ(space.getEdgeCount(), 1024u);
    for (u32 i = 0; i < 1021; ++i)
        EXPECT_TRUE(space.AddEdge(i, i + 2));
    EXPECT_EQ(space.getEdgeCount(), 2045u);
}

TEST(FillNgon, SpaceAreaAndCuts)
{
    Space_HACH_2DLInes space;
    space.Build(kSquare.data(), 4);
    EXPECT_FLOAT_EQ(space.getArea(), 1.0f);
    space.Build(reversed(kSquare).data(), 4);
    EXPECT_FLOAT_EQ(space.getArea(), -1.0f);

    space.Build(kArrow.data(), 5);
    EXPECT_TRUE(space.IsCut(0, 2)); // crosses the notch edge (0, 4)-(2, 1)
    EXPECT_TRUE(space.IsCut(1, 4)); // crosses the notch edge (2, 1)-(4, 4)
    EXPECT_TRUE(space.IsCut(4, 1));
    EXPECT_FALSE(space.IsCut(1, 3)); // every edge it meets ends on vertex 1 or 3
    EXPECT_FALSE(space.IsCut(3, 0));
}

TEST(Triangulate, CounterClockwiseTrianglesOnTheGivenIndexes)
{
    const Polygon shapes[] = {kSquare, kArrow, kComb, star(12, 4, 1)};
    for (const Polygon& shape : shapes)
    {
        for (const Polygon& points : {shape, reversed(shape)})
        {
            SCOPED_TRACE(points.size());
            vector<Vec2d> input;
            for (const Vec2d& p : points)
                input.push_back(p);
            vector<u16> indices;
            indices.push_back(42); // kept: the vector is appended to
            ASSERT_TRUE(Triangulate::ProcessIndexes(input, indices));
            ASSERT_EQ(indices.size(), 1 + 3 * (points.size() - 2));
            EXPECT_EQ(indices[0], 42);
            double covered = 0.0;
            for (u32 t = 0; t < points.size() - 2; ++t)
            {
                const u16* tri = &indices[1 + 3 * t];
                ASSERT_LT(tri[0], points.size());
                ASSERT_LT(tri[1], points.size());
                ASSERT_LT(tri[2], points.size());
                const f32 area = signedArea(points[tri[0]], points[tri[1]], points[tri[2]]);
                EXPECT_GT(area, 0.0f);
                covered += area;
            }
            EXPECT_NEAR(covered, std::fabs(polygonArea(points)), 1e-4);
        }
    }

    // A clockwise square: the working order runs 3, 2, 1, 0.
    vector<Vec2d> clockwise;
    for (const Vec2d& p : reversed(kSquare))
        clockwise.push_back(p);
    vector<u16> indices;
    ASSERT_TRUE(Triangulate::ProcessIndexes(clockwise, indices));
    ASSERT_EQ(indices.size(), 6u);
    const u16 expected[] = {0, 3, 2, 2, 1, 0};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], expected[i]) << i;
}

TEST(Triangulate, Failures)
{
    vector<Vec2d> two;
    two.push_back(Vec2d(0, 0));
    two.push_back(Vec2d(1, 0));
    vector<u16> indices;
    EXPECT_FALSE(Triangulate::ProcessIndexes(two, indices));
    EXPECT_EQ(indices.size(), 0u);

    // Collinear points have no ear.
    vector<Vec2d> line;
    for (f32 x : {0.0f, 1.0f, 2.0f, 3.0f})
        line.push_back(Vec2d(x, 0));
    EXPECT_FALSE(Triangulate::ProcessIndexes(line, indices));
}

// With the caller's working storage every index is offset by the base, and
// a polygon whose offset indexes would pass 16 bits is refused whole.
TEST(Triangulate, OffsetIndexesNeverPass16Bits)
{
    const Vec2d square[] = {Vec2d(0, 0), Vec2d(1, 0), Vec2d(1, 1), Vec2d(0, 1)};
    u16 order[4] = {};
    vector<u16> indices;
    ASSERT_TRUE(Triangulate::ProcessIndexes(square, 4, order, indices, 65532));
    ASSERT_EQ(indices.size(), 6u);
    for (const u16 index : indices)
    {
        EXPECT_GE(index, 65532u);
        EXPECT_LE(index, 65535u);
    }

    indices.clear();
    EXPECT_FALSE(Triangulate::ProcessIndexes(square, 4, order, indices, 65533));
    EXPECT_EQ(indices.size(), 0u);

    // The same limit for a polygon given whole: 65537 points cannot be named
    // by 16-bit indexes.
    vector<Vec2d> huge;
    ASSERT_TRUE(huge.resize(Triangulate::MaxPoints + 1));
    for (u32 i = 0; i < huge.size(); ++i)
        huge[i] = Vec2d(std::cos(i * 1e-4f), std::sin(i * 1e-4f));
    EXPECT_FALSE(Triangulate::ProcessIndexes(huge, indices));
    EXPECT_EQ(indices.size(), 0u);
}

TEST(Triangulate, SnipAndInside)
{
    vector<Vec2d> points;
    for (const Vec2d& p : {Vec2d(0, 0), Vec2d(2, 0), Vec2d(4, 0), Vec2d(2, 3), Vec2d(1, 0.5f)})
        points.push_back(p);
    const u32 order[] = {0, 2, 3, 4, 1};
    EXPECT_TRUE(Triangulate::Snip(points, 0, 1, 2, 3, order));  // the points after n are not listed
    EXPECT_FALSE(Triangulate::Snip(points, 0, 1, 2, 4, order)); // point 4 lies inside
    const u32 edgePoint[] = {0, 2, 3, 1};
    EXPECT_FALSE(Triangulate::Snip(points, 0, 1, 2, 4, edgePoint)); // (2, 0) lies on an edge
    const u32 collinear[] = {0, 1, 2};
    EXPECT_FALSE(Triangulate::Snip(points, 0, 1, 2, 3, collinear));
    const u32 clockwise[] = {3, 2, 0};
    EXPECT_FALSE(Triangulate::Snip(points, 0, 1, 2, 3, clockwise));

    EXPECT_TRUE(Triangulate::InsideTriangle(0, 0, 4, 0, 0, 4, 1, 1));
    EXPECT_TRUE(Triangulate::InsideTriangle(0, 0, 4, 0, 0, 4, 2, 0)); // on an edge
    EXPECT_TRUE(Triangulate::InsideTriangle(0, 0, 4, 0, 0, 4, 0, 0)); // a corner
    EXPECT_FALSE(Triangulate::InsideTriangle(0, 0, 4, 0, 0, 4, 3, 3));
    vector<Vec2d> square;
    for (const Vec2d& p : kSquare)
        square.push_back(p);
    EXPECT_FLOAT_EQ(Triangulate::Area(square), 1.0f);
}
