#include "engine/display/Primitives/Trail.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/math/Spline.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/Primitives/Trail_Template.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// (x, y) scaled to length 1; zero when its length is at most the epsilon.
void normalize2(f32& x, f32& y)
{
    const f32 length = std::sqrt(x * x + y * y);
    if (length <= Trail::NormalEpsilon)
    {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    x /= length;
    y /= length;
}

// The height of the viewport the running adapter has current (the last view
// applied): 2D trails are sized in fractions of it. 1 when no adapter runs.
f32 viewportHeight()
{
    const GFXAdapter* adapter = Singletons::m_this ? Singletons::m_this->m_gfxAdapter : nullptr;
    return adapter ? static_cast<f32>(adapter->getCurrentViewportHeight()) : 1.0f;
}
} // namespace

u32 Trail::ringIndex(i32 index) const
{
    const i32 n = static_cast<i32>(m_points.size());
    if (n == 0)
        return 0;
    const i32 wrapped = index % n;
    return static_cast<u32>(wrapped < 0 ? wrapped + n : wrapped);
}

const Color& Trail::baseColor() const
{
    if (m_colorOverridden || m_template == nullptr)
        return m_overrideColor;
    return m_template->getColor();
}

f32 Trail::widthFactor() const
{
    return m_widthScale * (m_is2D ? viewportHeight() : 1.0f);
}

bool Trail::initData()
{
    if (m_template != nullptr)
        m_currentColor = m_template->getColor();
    const u32 n = m_template ? boundDataCount(m_template->getNbFrames(), MaxPoints, "trail template", "nbFrames") : 0;
    m_points.clear();
    if (!m_points.resize(n))
    {
        ZOR_LOG_ERROR("Trail: no memory for a ring of %u points", n);
        m_count = 0;
        m_head = -1;
        return false;
    }
    for (TrailPoint& point : m_points)
        point = TrailPoint();
    m_count = 0;
    m_head = -1;
    return true;
}

void Trail::clear()
{
    m_count = 0;
    for (TrailPoint& point : m_points)
        point.m_life = 0;
    m_currentColor = m_template ? m_template->getColor() : m_currentColor;
}

void Trail::setColor(const Color& color)
{
    m_overrideColor = color;
    m_currentColor = color;
    m_colorOverridden = true;
}

void Trail::multiplyColor(const Color& color)
{
    m_currentColor = baseColor() * color;
}

void Trail::startFade()
{
    m_fadeTimer = m_template ? m_template->getFadeLength() : 0.0f;
}

bool Trail::fade(f32 dt)
{
    m_fadeTimer -= dt;
    const f32 duration = m_template ? m_template->getFadeLength() : 0.0f;
    // A zero duration has nothing to run: the fade is over at once.
    const f32 a = duration > 0.0f ? m_fadeTimer / duration : -1.0f;
    if (a < 0.0f)
        return false;
    m_currentColor = baseColor();
    m_currentColor.m_a *= a;
    return true;
}

void Trail::removeHead()
{
    --m_count;
    m_head = static_cast<i32>(ringIndex(m_head - 1));
}

void Trail::addPoint(const Vec3d& pos, f32 angle)
{
    const u32 n = m_points.size();
    if (m_template == nullptr || n == 0)
        return;
    // Subdivision needs three points; until the trail holds them the minimum
    // distance rule applies even with a spline step.
    const f32 step = m_template->getSplineStep();
    if (step != Trail_Template::NoSplineStep && step > 1e-5f && m_count > 2)
    {
        // Copies: storing below overwrites ring entries.
        const Vec3d p2 = m_points[ringIndex(m_head)].m_pos;
        const Vec3d p1 = m_points[ringIndex(m_head - 1)].m_pos;
        const Vec3d p0 = m_points[ringIndex(m_head - 2)].m_pos;
        const f32 d = (p2 - p1).norm();
        if (d > step)
        {
            removeHead();
            const f32 segments = d / step + 1.0f;
            const f32 h = 1.0f / segments;
            // The ring keeps at most n points: of a jump that would insert
            // more, only the last n (those next to P2) are inserted, which
            // leaves the ring as inserting all of them would. A jump too
            // long to count (h lost in rounding) inserts none.
            u32 first = 1;
            if (!(segments < MaxSubdivisionSegments))
                first = 0xFFFFFFFFu;
            else if (segments > static_cast<f32>(n) + 1.0f)
                first = static_cast<u32>(segments) - n;
            for (u32 i = first; i != 0xFFFFFFFFu; ++i)
            {
                const f32 m = static_cast<f32>(i) * h;
                if (!(m < 1.0f))
                    break;
                storePoint(Spline::Eq(m, p0, p1, p2, pos), 0.0f);
            }
            storePoint(p2, 0.0f);
        }
    }
    else
    {
        const f32 minDistance = m_template->getMinDistance();
        if (minDistance > 0.0f && m_count > 1)
        {
            const Vec3d& before = m_points[ringIndex(m_head - 1)].m_pos;
            if ((pos - before).norm() < minDistance)
                removeHead();
        }
    }
    storePoint(pos, angle);
}

void Trail::storePoint(const Vec3d& pos, f32 angle)
{
    const u32 n = m_points.size();
    f32 nx;
    f32 ny;
    if (m_count == 0)
    {
        nx = -std::sin(angle);
        ny = std::cos(angle);
    }
    else
    {
        // Checked before anything is written: a dropped point must not
        // overwrite the oldest entry of a full ring.
        TrailPoint& previous = m_points[ringIndex(m_head)];
        const f32 dx = pos.x - previous.m_pos.x;
        const f32 dy = pos.y - previous.m_pos.y;
        if (dx * dx + dy * dy < MinSquaredStep)
            return;
        nx = -dy;
        ny = dx;
        normalize2(nx, ny);
        const f32 smoothing = std::clamp(m_template->getNormalSmoothing(), 0.0f, 1.0f);
        nx += (previous.m_normal[0] - nx) * smoothing;
        ny += (previous.m_normal[1] - ny) * smoothing;
        if (nx * nx + ny * ny < NormalEpsilon)
        {
            nx = previous.m_normal[0];
            ny = previous.m_normal[1];
        }
        if (nx * previous.m_normal[0] + ny * previous.m_normal[1] < 0.0f)
        {
            // Both turn to the same side so that the ribbon does not twist.
            nx = -nx;
            ny = -ny;
            normalize2(nx, ny);
            previous.m_normal[0] = nx;
            previous.m_normal[1] = ny;
        }
    }
    normalize2(nx, ny);

    m_head = static_cast<i32>(ringIndex(m_head + 1));
    if (m_count < n)
        ++m_count;
    TrailPoint& point = m_points[static_cast<u32>(m_head)];
    point.m_pos = pos;
    point.m_life = static_cast<i32>(n);
    point.m_normal[0] = nx;
    point.m_normal[1] = ny;
    point.m_width = widthFactor() * m_template->getStartWidth();
    point.m_alpha = m_template->getStartAlpha();
    point.m_uvLeft[0] = 0.0f;
    point.m_uvLeft[1] = 0.0f;
    point.m_uvRight[0] = 0.0f;
    point.m_uvRight[1] = 1.0f;
}

void Trail::update()
{
    if (m_template == nullptr || m_count < 2)
        return;
    const u32 g = m_template->getGradientLength() != 0 ? m_template->getGradientLength() : m_count;
    const f32 gradient = static_cast<f32>(g);
    const f32 startWidth = widthFactor() * m_template->getStartWidth();
    const f32 widthRange = m_template->getEndWidth() - m_template->getStartWidth();
    const f32 startAlpha = m_template->getStartAlpha();
    const f32 alphaRange = m_template->getEndAlpha() - startAlpha;
    for (u32 k = 1; k < m_count; ++k)
    {
        TrailPoint& point = m_points[ringIndex(m_head - static_cast<i32>(k))];
        if (point.m_life <= 0)
            break;
        if (m_aging)
            --point.m_life;
        const f32 along = static_cast<f32>(k) / gradient;
        point.m_width = widthRange * along + startWidth;
        point.m_alpha = alphaRange * along + startAlpha;
        point.m_uvLeft[0] = along;
        point.m_uvRight[0] = along;
    }
}

void Trail::updateAABB(AABB& box) const
{
    // Walked from the head: after a clear the live points need not sit at
    // the start of the ring.
    for (u32 k = 0; k < m_count; ++k)
    {
        const TrailPoint& point = m_points[ringIndex(m_head - static_cast<i32>(k))];
        if (point.m_life <= 0)
            continue;
        const f32 hx = point.m_normal[0] * point.m_width * 0.5f;
        const f32 hy = point.m_normal[1] * point.m_width * 0.5f;
        box.grow(Vec2d(point.m_pos.x - hx, point.m_pos.y - hy));
        box.grow(Vec2d(point.m_pos.x + hx, point.m_pos.y + hy));
    }
}

void Trail::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth, f32 absDepthDelta)
{
    if (m_template == nullptr || adapter == nullptr || m_count < 2)
        return;
    m_vertices.clear();
    if (!m_vertices.reserve(m_count * 2))
        return;
    const f32 height = pass.m_viewport[1];
    for (u32 k = 0; k < m_count; ++k)
    {
        const TrailPoint& point = m_points[ringIndex(m_head - static_cast<i32>(k))];
        if (point.m_life <= 0)
            break;
        const f32 hx = point.m_normal[0] * point.m_width * 0.5f;
        const f32 hy = point.m_normal[1] * point.m_width * 0.5f;
        Vec3d left(point.m_pos.x - hx, point.m_pos.y - hy, point.m_pos.z);
        Vec3d right(point.m_pos.x + hx, point.m_pos.y + hy, point.m_pos.z);
        if (m_is2D)
        {
            left.y = height - left.y;
            right.y = height - right.y;
        }
        m_vertices.push_back(left);
        m_vertices.push_back(right);
    }
    adapter->setGFXPrimitiveParameters(&getCommonParam(), pass);
    PrimitiveContext context(&pass, &getCommonParam(), depthDelta, depth, absDepthDelta);
    Color color = m_currentColor;
    color.m_a *= m_alphaMultiplier;
    adapter->drawTrail3D(context, &m_template->getMaterial(), color, m_vertices, m_template->getStartAlpha(),
                         m_template->getEndAlpha(), m_template->getShading());
}
} // namespace ZOR
