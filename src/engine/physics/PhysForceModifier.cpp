#include "engine/physics/PhysForceModifier.h"

#include "core/math/Angle.h"
#include "core/math/Geometry2d.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
Vec2d normalized(const Vec2d& v)
{
    const f32 l = v.norm();
    return l > 0.00001f ? v / l : Vec2d(0.0f, 0.0f);
}

f32 signedAngleOf(const Vec2d& d)
{
    const f32 l = d.norm();
    const f32 ratio = l > 0.0f ? d.x / l : 1.0f;
    const f32 phi = ratio > 1.0f ? 0.0f : (ratio < -1.0f ? 3.14159265f : std::acos(ratio));
    return d.y > 0.0f ? phi : -phi;
}
} // namespace

void PhysForceModifier::zoneAxes(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                 Vec2d& x, Vec2d& y, Vec2d& origin) const
{
    const f32 c = std::cos(actorAngle);
    const f32 s = std::sin(actorAngle);
    Vec2d ax = Vec2d(c, s) * actorScale.x;
    if (actorFlip)
        ax = -ax;
    const Vec2d ay = Vec2d(-s, c) * actorScale.y;
    const f32 cr = std::cos(m_params.m_rotation);
    const f32 sr = std::sin(m_params.m_rotation);
    x = ax * cr + ay * sr;
    y = ax * -sr + ay * cr;
    origin = actorPos + ax * m_params.m_offset.x + ay * m_params.m_offset.y;
}

bool PhysForceModifier::checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                   const Vec2d& pos, const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const
{
    bool inside = false;
    switch (m_kind)
    {
    case Kind::Box:
        inside = checkForceBox(actorPos, actorAngle, actorScale, actorFlip, pos, speed, force);
        break;
    case Kind::Circle:
        inside = checkForceCircle(actorPos, actorAngle, pos, force);
        break;
    case Kind::Polygon:
        inside = checkForcePolygon(actorPos, actorAngle, pos, speed, force);
        break;
    }
    if (inside)
        speedMultiplier = Vec2d(m_params.m_speedMultiplierX, m_params.m_speedMultiplierY);
    return inside;
}

bool PhysForceModifier::checkForceBox(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                      const Vec2d& pos, const Vec2d& speed, Vec2d& force) const
{
    Vec2d X, Y, O;
    zoneAxes(actorPos, actorAngle, actorScale, actorFlip, X, Y, O);
    const f32 w = m_width;
    const f32 h = m_height;
    const Vec2d d = pos - O;
    const f32 xx = X.sqrnorm();
    const f32 yy = Y.sqrnorm();
    const f32 lx = xx < 0.00001f ? 0.0f : d.dot(X) / xx;
    const f32 ly = yy < 0.00001f ? 0.0f : d.dot(Y) / yy;
    if (std::fabs(lx) > w * 0.5f || std::fabs(ly) > h * 0.5f)
        return false;
    const Vec2d u = m_params.m_forceVector * m_params.m_strength;
    const f32 g = m_gradient;
    Vec2d f;
    if (m_params.m_isRadial)
    {
        f32 ratio = 1.0f;
        const f32 iw = w * 0.5f * (1.0f - g);
        const f32 ih = h * 0.5f * (1.0f - g);
        if (g != 0.0f && (std::fabs(lx) > iw || std::fabs(ly) > ih))
        {
            const Vec2d p(lx, ly);
            const Vec2d origin(0.0f, 0.0f);
            const Vec2d inner[4][2] = {{Vec2d(-iw, ih), Vec2d(iw, ih)},
                                       {Vec2d(iw, ih), Vec2d(iw, -ih)},
                                       {Vec2d(iw, -ih), Vec2d(-iw, -ih)},
                                       {Vec2d(-iw, -ih), Vec2d(-iw, ih)}};
            const f32 ow = w * 0.5f;
            const f32 oh = h * 0.5f;
            const Vec2d outer[4][2] = {{Vec2d(-ow, oh), Vec2d(ow, oh)},
                                       {Vec2d(ow, oh), Vec2d(ow, -oh)},
                                       {Vec2d(ow, -oh), Vec2d(-ow, -oh)},
                                       {Vec2d(-ow, -oh), Vec2d(-ow, oh)}};
            for (u32 e = 0; e < 4; ++e)
            {
                Vec2d b;
                if (!Segment_Segment(origin, p, inner[e][0], inner[e][1], b))
                    continue;
                Vec2d c;
                if (intersectionLineLine(origin, p, outer[e][0], outer[e][1], c))
                {
                    const f32 span = (c - b).norm();
                    if (span > 0.0f)
                        ratio = (p - c).norm() / span;
                }
                break;
            }
        }
        f = normalized(pos - O) * (u.norm() * ratio);
    }
    else
    {
        f = normalized(X) * u.x + normalized(Y) * u.y;
        const f32 xp = w * 0.5f + lx;
        // A box of no width has no falloff: the force is whole.
        if (g != 0.0f && w > 0.0f && xp >= w * g && xp <= w)
            f = f * (1.0f - (xp - w * g) / (w * (1.0f - g)));
    }
    if (m_params.m_isInverted)
        f = -f;
    if (m_params.m_lateralStrength != 0.0f && ly != 0.0f)
    {
        const f32 b = std::clamp(std::fabs(ly) / (h * 0.5f), 0.0f, 1.0f);
        const Vec2d n = normalized(f);
        const Vec2d L = ly > 0.0f ? Vec2d(n.y, -n.x) : Vec2d(-n.y, n.x);
        const Vec2d ux = xx < 0.00001f ? Vec2d(0.0f, 0.0f) : normalized(X);
        const Vec2d uy = yy < 0.00001f ? Vec2d(0.0f, 0.0f) : normalized(Y);
        const f32 I = speed.dot(ux);
        const f32 H = speed.dot(uy);
        const f32 K = L.x * I + L.y * H;
        const f32 ls = m_params.m_lateralSpeed;
        const f32 k = K <= 0.0f ? 1.0f : (K >= ls ? 0.0f : K / ls);
        f += L * (b * m_params.m_lateralStrength * k);
    }
    force = f;
    return true;
}

bool PhysForceModifier::checkForceCircle(const Vec2d& actorPos, f32 actorAngle, const Vec2d& pos, Vec2d& force) const
{
    const Vec2d c = actorPos + m_params.m_offset.Rotate(actorAngle);
    const f32 a = m_params.m_rotation + actorAngle;
    const f32 R = m_radius;
    const f32 dist = (pos - c).norm();
    if (R < dist)
        return false;
    const Vec2d n = normalized(c - pos);
    if (m_startAngle != m_endAngle)
    {
        const f32 phi = signedAngleOf(pos - c);
        if (ClampAngle(phi, m_startAngle + a, m_endAngle + a) != phi)
            return false;
    }
    const Vec2d u = m_params.m_forceVector * m_params.m_strength;
    const f32 g = m_gradient;
    Vec2d f;
    if (m_params.m_isRadial)
    {
        f32 m = u.norm();
        // A circle of no radius has no falloff band: the force is whole.
        if (g != 0.0f && R > 0.0f && dist >= R - R * g)
            m *= 1.0f - (dist - (R - R * g)) / (R * g);
        f = n * m;
    }
    else
    {
        f = u.Rotate(a);
        if (g != 0.0f && R > 0.0f)
        {
            const f32 G = normalized(f).dot(pos - c) + R;
            if (G < 2.0f * R * g)
                f = f * (G / (2.0f * R * g));
        }
    }
    if (m_params.m_isInverted)
        f = -f;
    force = f;
    return true;
}

bool PhysForceModifier::checkForcePolygon(const Vec2d& actorPos, f32 actorAngle, const Vec2d& pos,
                                          const Vec2d& speed, Vec2d& force) const
{
    if (m_polygon.getVertexCount() < 2)
        return false;
    const Vec2d c = actorPos + m_params.m_offset.Rotate(actorAngle);
    const f32 a = m_params.m_rotation + actorAngle;
    const Vec2d p = (pos - c).Rotate(-a);
    const AABB& box = m_localAABB;
    if (p.x < box.m_min.x || p.y < box.m_min.y || p.x > box.m_max.x || p.y > box.m_max.y)
        return false;
    if (!m_polygon.isPointInside(p))
        return false;
    const Vec2d u = m_params.m_forceVector * m_params.m_strength;
    Vec2d dir = m_params.m_isRadial ? m_point - c : m_direction.Rotate(a);
    if (m_params.m_isInverted)
        dir = -dir;
    Vec2d f = normalized(dir) * u.norm();
    const Vec2d A = m_direction;
    const f32 g = m_gradient;
    const f32 q = std::max(A.dot(p), m_gradientStart);
    if (m_gradientEnd > m_gradientStart && g > 0.0f && g < 1.0f)
    {
        const f32 t = (std::min(q, m_gradientEnd) - m_gradientStart) / (m_gradientEnd - m_gradientStart);
        if (t >= g)
        {
            const f32 fall = std::max((t - g) / (1.0f - g), 0.0f);
            f = f * (fall >= 1.0f ? 0.0f : 1.0f - fall);
        }
    }
    const f32 k0 = A.x * p.y - p.x * A.y;
    if (k0 != 0.0f && m_params.m_lateralStrength != 0.0f)
    {
        const Vec2d S = speed.Rotate(-a);
        const Vec2d P = k0 <= 0.0f ? Vec2d(-A.y, A.x) : Vec2d(A.y, -A.x);
        const f32 v = S.dot(P);
        const f32 ls = m_params.m_lateralSpeed;
        // Without a lateral speed the pull is not scaled down.
        f32 k = 1.0f;
        if (v >= m_params.m_lateralStrength)
            k = 0.0f;
        else if (v > 0.0f && ls != 0.0f)
            k = v / ls;
        f += P * (m_params.m_lateralStrength * std::fabs(k0) * k);
    }
    force = f;
    return true;
}

void PhysForceModifier::growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                 AABB& box) const
{
    Vec2d X, Y, O;
    zoneAxes(actorPos, actorAngle, actorScale, actorFlip, X, Y, O);
    auto grow = [&](const Vec2d& local) { box.grow(O + X * local.x + Y * local.y); };
    switch (m_kind)
    {
    case Kind::Box:
        for (f32 sx : {-0.5f, 0.5f})
            for (f32 sy : {-0.5f, 0.5f})
                grow(Vec2d(sx * m_width, sy * m_height));
        break;
    case Kind::Circle:
        grow(Vec2d(-m_radius, -m_radius));
        grow(Vec2d(m_radius, m_radius));
        break;
    case Kind::Polygon:
        for (const Vec2d& p : m_polygon.getVertex())
            grow(p);
        break;
    }
}

void PhysForceModifier::applySpeedLimitation(f32 forceScale, f32 maxSpeed, f32 opposingBoost, const Vec2d& speed,
                                             Vec2d& force)
{
    // The scale cancels out; 0 (a wind step of none) would divide by 0.
    if (!(forceScale > 0.0f))
        forceScale = 1.0f;
    const Vec2d F = force * forceScale;
    const f32 f = F.norm();
    const Vec2d e = f > 0.00001f ? F / f : Vec2d(0.0f, 0.0f);
    const f32 v = e.dot(speed);
    if (v >= maxSpeed)
    {
        force = Vec2d(0.0f, 0.0f);
        return;
    }
    const f32 r = std::max((maxSpeed - v) / maxSpeed, 0.0f);
    const f32 factor = v >= 0.0f ? std::min(r, 1.0f) : std::min(r, opposingBoost) + 1.0f;
    force = e * (f * factor / forceScale);
}
} // namespace ZOR
