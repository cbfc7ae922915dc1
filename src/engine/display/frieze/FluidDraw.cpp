// The draw record of one drawn level of a water edge.
#include "engine/display/FluidToDraw.h"
#include "engine/display/frieze/DataFluid.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265358979f;

// Rows of a rotation about Z (row vectors: p' = p x M).
void rotationZ(f32 m[3][3], f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const f32 r[3][3] = {{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}

void rotationX(f32 m[3][3], f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const f32 r[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}

void multiply(const f32 a[3][3], const f32 b[3][3], f32 out[3][3])
{
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

// The record's matrix built in the water's local space, then placed by the
// level's transform in the plane (a point p of the level goes to T(p), Z
// unchanged): for a pure translation this is the translation added. The
// transform turns and scales the rows too: a level carries its frieze's
// transform, and moving only the origin by it while the quad kept its local
// orientation and size would draw the water of a turned or scaled frieze
// away from its own corners.
void setWorld(Matrix44& world, const f32 r[3][3], const f32 scales[3], const Vec3d& translation,
              const Transform2d& transform)
{
    const Vec2d xAxis = transform.transformVector(Vec2d(1.0f, 0.0f));
    const Vec2d yAxis = transform.transformVector(Vec2d(0.0f, 1.0f));
    const auto place = [&](f32 x, f32 y, f32 z, f32 w, u32 row)
    {
        const Vec2d plane = xAxis * x + yAxis * y + transform.m_pos * w;
        world.setRow(row, plane.x, plane.y, z, w);
    };
    world.setIdentity();
    for (u32 i = 0; i < 3; ++i)
        place(r[i][0] * scales[i], r[i][1] * scales[i], r[i][2] * scales[i], 0.0f, i);
    place(translation.x, translation.y, translation.z, 1.0f, 3);
}
} // namespace

bool EdgeFluid::FillFluidToDraw(const EdgeData* data, const vector<FluidFriseLayer, MemoryId::mId_Vector>& layers,
                                const Transform2d& transform, f32 extentFactor, FluidToDraw& record) const
{
    const u32 set = drawnSet();
    if (data == nullptr || points(set, 0).size() != FluidSampleMax || m_corners.size() != CornerCount ||
        m_uvs.size() != CornerCount || m_colors.size() != ColorCount)
        return false;
    const u32 n = segmentCount();
    // Layers drawn: those of the list whose arrays exist (below the layer count).
    const u32 layerCount = std::min<u32>(layers.size(), FluidLayerMax);
    auto heightSum = [&](u32 i)
    {
        f32 sum = 0.0f;
        for (u32 layer = 0; layer < layerCount; ++layer)
        {
            const vector<FluidPoint, MemoryId::mId_Vector>& samples = points(set, layer);
            if (samples.size() == FluidSampleMax)
                sum += samples[i].m_height;
        }
        return sum;
    };

    const Vec2d& c0 = m_corners[0];
    const Vec2d& c1 = m_corners[1];
    const Vec2d& c2 = m_corners[2];
    const Vec2d& c3 = m_corners[3];

    const f32 length2 = m_length * m_length;
    const Vec2d along = c2 - c0;
    record.m_startSkew = length2 > 0.0f ? along.dot(c1 - c0) / length2 / 128.0f : 0.0f;
    record.m_endSkew = length2 > 0.0f ? along.dot(c3 - c2) / length2 / 128.0f : 0.0f;
    record.m_startSkew *= 1.0f + heightSum(0);
    record.m_endSkew *= 1.0f + heightSum(n);

    const f32 factor = data->m_side == 1 ? -data->m_factor : data->m_factor;
    record.m_sampleCount = n + 1;
    record.m_groupCount = (n + 2) / 2;
    for (u32 g = 0; g < record.m_groupCount; ++g)
    {
        for (u32 half = 0; half < 2; ++half)
        {
            const u32 i = 2 * g + half;
            const bool used = i <= n;
            record.m_sampleGroups[g][2 * half] = used && i < m_visualOwner.size() ? f32(m_visualOwner[i]) : 0.0f;
            record.m_sampleGroups[g][2 * half + 1] = used ? factor * heightSum(i) : 0.0f;
        }
    }

    Vec2d uvs[CornerCount] = {m_uvs[0], m_uvs[1], m_uvs[2], m_uvs[3]};
    const f32 column = m_faceLength * 128.0f / f32(n);
    if (data->m_side == 0)
    {
        f32 r[3][3];
        rotationZ(r, m_faceAngle - Pi * 0.5f);
        const f32 scales[3] = {m_faceHeight * data->m_extent, column, 1.0f};
        const Vec2d up = Vec2d(-std::sin(m_faceAngle), std::cos(m_faceAngle)) * (m_faceHeight * data->m_extent);
        const Vec2d at = c0 + up + Vec2d(m_levelOffset.x, m_levelOffset.y) * data->m_depth;
        setWorld(record.m_world, r, scales, Vec3d(at.x, at.y, m_baseZ + m_levelOffset.z * data->m_depth), transform);
        for (Vec2d& uv : uvs)
            uv += m_levelUvOffset * data->m_depth;
        if (data->m_hasFaces)
        {
            uvs[1].y = 0.25f * uvs[1].y + 0.75f * uvs[0].y;
            uvs[3].y = 0.25f * uvs[3].y + 0.75f * uvs[2].y;
        }
    }
    else
    {
        f32 a[3][3];
        f32 b[3][3];
        f32 c[3][3];
        f32 ab[3][3];
        f32 r[3][3];
        rotationZ(a, -Pi * 0.5f);
        rotationX(b, f32(data->m_side) * -Pi * 0.5f);
        rotationZ(c, m_faceAngle);
        multiply(a, b, ab);
        multiply(ab, c, r);
        const f32 scales[3] = {data->m_extent * extentFactor, column, m_faceHeight};
        const Vec2d d = c2 - c0;
        const Vec2d v = (c1 - c0) * data->m_heightFactor;
        const Vec2d u = c0 + v;
        const f32 faceLength2 = m_faceLength * m_faceLength;
        const Vec2d at = faceLength2 > 0.0f ? u - d * (d.dot(v) / faceLength2) : u;
        setWorld(record.m_world, r, scales, Vec3d(at.x, at.y, m_baseZ + data->m_zOffset), transform);
        if (data->m_hasFaces && data->m_totalExtent != 0.0f)
        {
            const Vec2d old[CornerCount] = {uvs[0], uvs[1], uvs[2], uvs[3]};
            if (data->m_side == 1)
            {
                const f32 s = data->m_extent * 0.75f / data->m_totalExtent + 0.25f;
                uvs[0].y = 0.25f * old[1].y + 0.75f * old[0].y;
                uvs[2].y = 0.25f * old[3].y + 0.75f * old[2].y;
                uvs[1].y = s * old[1].y + (1.0f - s) * old[0].y;
                uvs[3].y = s * old[3].y + (1.0f - s) * old[2].y;
            }
            else
            {
                const f32 s = (data->m_totalExtent - data->m_extent) * 0.75f / data->m_totalExtent + 0.25f;
                uvs[0] = old[1];
                uvs[2] = old[3];
                uvs[1] = Vec2d(old[0].x, s * old[1].y + (1.0f - s) * old[0].y);
                uvs[3] = Vec2d(old[2].x, s * old[3].y + (1.0f - s) * old[2].y);
            }
        }
    }

    for (u32 i = 0; i < ColorCount; ++i)
    {
        const ColorInteger color = m_colors[i];
        record.m_colors[i][0] = f32(color.getRed()) / 255.0f;
        record.m_colors[i][1] = f32(color.getGreen()) / 255.0f;
        record.m_colors[i][2] = f32(color.getBlue()) / 255.0f;
        record.m_colors[i][3] = f32(color.getAlpha()) / 255.0f;
    }
    for (u32 i = 0; i < CornerCount; ++i)
        record.m_uvs[i] = uvs[i];
    record.m_pointCountF = f32(n);
    return true;
}
} // namespace ZOR
