#include "engine/physics/PhysForceModifier.h"

#include "core/math/Angle.h"
#include "core/math/Geometry2d.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"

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

// The signed angle of d from the x axis, through d normalised: a point on
// (or within a hair of) the centre has the direction (0, 0), hence the
// angle -pi/2.
f32 signedAngleOf(const Vec2d& d)
{
    const f32 ratio = normalized(d).x;
    const f32 phi = ratio > 1.0f ? 0.0f : (ratio < -1.0f ? 3.14159265f : std::acos(ratio));
    return d.y > 0.0f ? phi : -phi;
}
} // namespace

namespace
{
// The zone's axes and origin: the actor's frame (scale and flip included)
// times the zone's offset and rotation.
void zoneAxes(const PhysForceModifier_Template& t, const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale,
              bool actorFlip, Vec2d& x, Vec2d& y, Vec2d& origin)
{
    const f32 c = std::cos(actorAngle);
    const f32 s = std::sin(actorAngle);
    Vec2d ax = Vec2d(c, s) * actorScale.x;
    if (actorFlip)
        ax = -ax;
    const Vec2d ay = Vec2d(-s, c) * actorScale.y;
    const f32 cr = std::cos(t.m_rotation.ToRadians());
    const f32 sr = std::sin(t.m_rotation.ToRadians());
    x = ax * cr + ay * sr;
    y = ax * -sr + ay * cr;
    origin = actorPos + ax * t.m_offset.x + ay * t.m_offset.y;
}

void serializeBase(CSerializerObject* serializer, PhysForceModifier_Template& t, u32 flags)
{
    serializer->OpenGroupSuper("PhysForceModifier_Template");
    t.PhysForceModifier_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysForceModifier_Template");
}

Vec2d multipliersOf(const PhysForceModifier_Template& t)
{
    return Vec2d(t.m_speedMultiplierX, t.m_speedMultiplierY);
}
} // namespace

// ---- templates

void PhysForceModifier_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("isRadial", m_isRadial);
    serializer->Serialize("forceVector", m_forceVector);
    serializer->Serialize("strengthVariation", m_strengthVariation);
    serializer->Serialize("gradient", m_gradient);
    serializer->Serialize("isInverted", m_isInverted);
    serializer->Serialize("lateralStrength", m_lateralStrength);
    serializer->Serialize("lateralSpeed", m_lateralSpeed);
    serializer->Serialize("speedMultiplierX", m_speedMultiplierX);
    serializer->Serialize("speedMultiplierY", m_speedMultiplierY);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("rotation", m_rotation);
}

void PhysForceModifierBox_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeBase(serializer, *this, flags);
    serializer->Serialize("width", m_width);
    serializer->Serialize("height", m_height);
}

PhysForceModifier* PhysForceModifierBox_Template::createInstance() const
{
    return new (MemoryId::mId_Physics) PhysForceModifierBox();
}

void PhysForceModifierCircle_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeBase(serializer, *this, flags);
    serializer->Serialize("radius", m_radius);
    serializer->Serialize("startAngle", m_startAngle);
    serializer->Serialize("endAngle", m_endAngle);
}

PhysForceModifier* PhysForceModifierCircle_Template::createInstance() const
{
    return new (MemoryId::mId_Physics) PhysForceModifierCircle();
}

void PhysForceModifierPolygon_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeBase(serializer, *this, flags);
    m_polygon.Serialize(serializer, flags);
    serializer->Serialize("direction", m_direction);
    serializer->Serialize("point", m_point);
    serializer->Serialize("gradientStart", m_gradientStart);
    serializer->Serialize("gradientEnd", m_gradientEnd);
}

PhysForceModifier* PhysForceModifierPolygon_Template::createInstance() const
{
    return new (MemoryId::mId_Physics) PhysForceModifierPolygon();
}

// ---- instances

void PhysForceModifier::copyTemplateDataToInstance(Vec2d) {}

bool PhysForceModifier::checkForce(const Vec2d&, f32, const Vec2d&, bool, const Vec2d&, const Vec2d&, Vec2d&,
                                   Vec2d&) const
{
    return false;
}

void PhysForceModifier::growAABB(const Vec2d&, f32, const Vec2d&, bool, AABB&) const {}

Transform2d PhysForceModifier::getTransform(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale,
                                            bool actorFlip) const
{
    Vec2d x(1.0f, 0.0f), y(0.0f, 1.0f), origin = actorPos;
    if (m_sourceTemplate != nullptr)
        zoneAxes(*m_sourceTemplate, actorPos, actorAngle, actorScale, actorFlip, x, y, origin);
    return Transform2d(matrix2d(x, y), origin);
}

PhysForceModifier::Placement PhysForceModifier::place(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale,
                                                      bool actorFlip) const
{
    Placement at;
    at.m_actorPos = actorPos;
    at.m_actorAngle = actorAngle;
    at.m_actorScale = actorScale;
    at.m_actorFlip = actorFlip;
    at.m_origin = actorPos;
    if (m_sourceTemplate != nullptr)
        zoneAxes(*m_sourceTemplate, actorPos, actorAngle, actorScale, actorFlip, at.m_x, at.m_y, at.m_origin);
    return at;
}

bool PhysForceModifier::checkForcePlaced(const Placement& at, const Vec2d& pos, const Vec2d& speed, Vec2d& force,
                                         Vec2d& speedMultiplier) const
{
    return checkForce(at.m_actorPos, at.m_actorAngle, at.m_actorScale, at.m_actorFlip, pos, speed, force,
                      speedMultiplier);
}

bool PhysForceModifierBox::checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                      const Vec2d& pos, const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const
{
    if (m_sourceTemplate == nullptr)
        return false;
    return checkForcePlaced(place(actorPos, actorAngle, actorScale, actorFlip), pos, speed, force, speedMultiplier);
}

bool PhysForceModifierBox::checkForcePlaced(const Placement& at, const Vec2d& pos, const Vec2d& speed, Vec2d& force,
                                            Vec2d& speedMultiplier) const
{
    if (m_sourceTemplate == nullptr)
        return false;
    const PhysForceModifierBox_Template& t = *static_cast<const PhysForceModifierBox_Template*>(m_sourceTemplate);
    const Vec2d& X = at.m_x;
    const Vec2d& Y = at.m_y;
    const Vec2d& O = at.m_origin;
    const f32 w = t.m_width;
    const f32 h = t.m_height;
    const Vec2d d = pos - O;
    const f32 xx = X.sqrnorm();
    const f32 yy = Y.sqrnorm();
    const f32 lx = xx < 0.00001f ? 0.0f : d.dot(X) / xx;
    const f32 ly = yy < 0.00001f ? 0.0f : d.dot(Y) / yy;
    if (std::fabs(lx) > w * 0.5f || std::fabs(ly) > h * 0.5f)
        return false;
    const Vec2d u = t.m_forceVector * t.m_strength;
    const f32 g = m_gradient;
    Vec2d f;
    if (t.m_isRadial)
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
    if (t.m_isInverted)
        f = -f;
    if (t.m_lateralStrength != 0.0f && ly != 0.0f)
    {
        const f32 b = std::clamp(std::fabs(ly) / (h * 0.5f), 0.0f, 1.0f);
        const Vec2d n = normalized(f);
        const Vec2d L = ly > 0.0f ? Vec2d(n.y, -n.x) : Vec2d(-n.y, n.x);
        const Vec2d ux = xx < 0.00001f ? Vec2d(0.0f, 0.0f) : normalized(X);
        const Vec2d uy = yy < 0.00001f ? Vec2d(0.0f, 0.0f) : normalized(Y);
        const f32 I = speed.dot(ux);
        const f32 H = speed.dot(uy);
        const f32 K = L.x * I + L.y * H;
        const f32 ls = t.m_lateralSpeed;
        const f32 k = K <= 0.0f ? 1.0f : (K >= ls ? 0.0f : K / ls);
        f += L * (b * t.m_lateralStrength * k);
    }
    force = f;
    speedMultiplier = multipliersOf(t);
    return true;
}

bool PhysForceModifierCircle::checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d&, bool, const Vec2d& pos,
                                         const Vec2d&, Vec2d& force, Vec2d& speedMultiplier) const
{
    if (m_sourceTemplate == nullptr)
        return false;
    const PhysForceModifierCircle_Template& t = *static_cast<const PhysForceModifierCircle_Template*>(m_sourceTemplate);
    const Vec2d c = actorPos + t.m_offset.Rotate(actorAngle);
    const f32 a = t.m_rotation.ToRadians() + actorAngle;
    const f32 R = t.m_radius;
    const f32 dist = (pos - c).norm();
    if (R < dist)
        return false;
    const Vec2d n = normalized(c - pos);
    if (t.m_startAngle != t.m_endAngle)
    {
        const f32 phi = signedAngleOf(pos - c);
        if (ClampAngle(phi, t.m_startAngle.ToRadians() + a, t.m_endAngle.ToRadians() + a) != phi)
            return false;
    }
    const Vec2d u = t.m_forceVector * t.m_strength;
    const f32 g = m_gradient;
    Vec2d f;
    if (t.m_isRadial)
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
    if (t.m_isInverted)
        f = -f;
    force = f;
    speedMultiplier = multipliersOf(t);
    return true;
}

void PhysForceModifierPolygon::copyTemplateDataToInstance(Vec2d at)
{
    if (m_sourceTemplate == nullptr)
        return;
    const PhysForceModifierPolygon_Template& t =
        *static_cast<const PhysForceModifierPolygon_Template*>(m_sourceTemplate);
    PhysShape::CopyShape(&t.m_polygon, &m_polygon);
    m_polygon.calculateAABB(at, at, 0.0f, m_localAABB);
    m_direction = t.m_direction;
    m_point = t.m_point;
    m_gradientStart = t.m_gradientStart;
    m_gradientEnd = t.m_gradientEnd;
}

void PhysForceModifierPolygon::setArea(const Vec2d* points, u32 count, const AABB& box, const Vec2d& direction,
                                       const Vec2d& point, f32 gradientStart, f32 gradientEnd)
{
    m_polygon.setPoints(points, count);
    m_localAABB = box;
    m_direction = direction;
    m_point = point;
    m_gradientStart = gradientStart;
    m_gradientEnd = gradientEnd;
}

bool PhysForceModifierPolygon::checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d&, bool, const Vec2d& pos,
                                          const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const
{
    if (m_sourceTemplate == nullptr || m_polygon.getVertexCount() < 2)
        return false;
    const PhysForceModifier_Template& t = *m_sourceTemplate;
    const Vec2d c = actorPos + t.m_offset.Rotate(actorAngle);
    const f32 a = t.m_rotation.ToRadians() + actorAngle;
    const Vec2d p = (pos - c).Rotate(-a);
    const AABB& box = m_localAABB;
    if (p.x < box.m_min.x || p.y < box.m_min.y || p.x > box.m_max.x || p.y > box.m_max.y)
        return false;
    if (!m_polygon.isPointInside(p))
        return false;
    const Vec2d u = t.m_forceVector * t.m_strength;
    Vec2d dir = t.m_isRadial ? m_point - c : m_direction.Rotate(a);
    if (t.m_isInverted)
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
    if (k0 != 0.0f && t.m_lateralStrength != 0.0f)
    {
        const Vec2d S = speed.Rotate(-a);
        const Vec2d P = k0 <= 0.0f ? Vec2d(-A.y, A.x) : Vec2d(A.y, -A.x);
        const f32 v = S.dot(P);
        const f32 ls = t.m_lateralSpeed;
        // Without a lateral speed the pull is not scaled down.
        f32 k = 1.0f;
        if (v > 0.0f && v >= t.m_lateralStrength)
            k = 0.0f;
        else if (v > 0.0f && ls != 0.0f)
            k = v / ls;
        f += P * (t.m_lateralStrength * std::fabs(k0) * k);
    }
    force = f;
    speedMultiplier = multipliersOf(t);
    return true;
}

namespace
{
template <typename Corners>
void growOver(const PhysForceModifier_Template* t, const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale,
              bool actorFlip, AABB& box, const Corners& corners)
{
    if (t == nullptr)
        return;
    Vec2d X, Y, O;
    zoneAxes(*t, actorPos, actorAngle, actorScale, actorFlip, X, Y, O);
    corners([&](const Vec2d& local) { box.grow(O + X * local.x + Y * local.y); });
}
} // namespace

void PhysForceModifierBox::growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                    AABB& box) const
{
    growOver(m_sourceTemplate, actorPos, actorAngle, actorScale, actorFlip, box,
             [&](auto grow)
             {
                 const auto& t = *static_cast<const PhysForceModifierBox_Template*>(m_sourceTemplate);
                 for (f32 sx : {-0.5f, 0.5f})
                     for (f32 sy : {-0.5f, 0.5f})
                         grow(Vec2d(sx * t.m_width, sy * t.m_height));
             });
}

void PhysForceModifierCircle::growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                       AABB& box) const
{
    growOver(m_sourceTemplate, actorPos, actorAngle, actorScale, actorFlip, box,
             [&](auto grow)
             {
                 const f32 r = static_cast<const PhysForceModifierCircle_Template*>(m_sourceTemplate)->m_radius;
                 grow(Vec2d(-r, -r));
                 grow(Vec2d(r, r));
             });
}

void PhysForceModifierPolygon::growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                                        AABB& box) const
{
    growOver(m_sourceTemplate, actorPos, actorAngle, actorScale, actorFlip, box,
             [&](auto grow)
             {
                 for (const Vec2d& p : m_polygon.getVertex())
                     grow(p);
             });
}

void PhysForceModifier::applySpeedLimitation(f32 forceScale, f32 maxSpeed, f32 opposingBoost, const Vec2d& speed,
                                             Vec2d& force)
{
    // A scale of 0 (a wind step of none) or NaN would divide the push by it
    // and leave no number; any other scale cancels out but for its sign.
    if (forceScale == 0.0f || std::isnan(forceScale))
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
