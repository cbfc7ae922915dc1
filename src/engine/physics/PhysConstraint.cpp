#include "engine/physics/PhysConstraint.h"

#include "core/math/Angle.h"
#include "engine/physics/PhysBody.h"

#include <cmath>

namespace ZOR
{
void PhysConstraint::init(const PhysConstraintInitCommonInfo& info)
{
    m_bodyA = info.m_bodyA;
    m_bodyB = info.m_bodyB;
    m_length = info.m_length;
    m_minAngle = info.m_minAngle;
    m_maxAngle = info.m_maxAngle;
    m_minLengthOffset = info.m_minLengthOffset;
    m_maxLengthOffset = info.m_maxLengthOffset;
    m_stiffness = info.m_stiffness;
    m_damping = info.m_damping;
    setFlag(Flag_AngleLimited, info.m_angleLimited);
    setFlag(Flag_Elastic, info.m_elastic);
    setFlag(Flag_KeepBodyAFixed, false);
}

void PhysConstraint::preUpdate(f32 /*dt*/)
{
    PhysBody& a = *m_bodyA;
    PhysBody& b = *m_bodyB;
    if (hasFlag(Flag_AngleLimited))
    {
        const f32 theta = a.m_angle + m_minAngle + (m_maxAngle - m_minAngle) * 0.5f;
        const Vec2d target = a.m_pos + Vec2d(std::cos(theta), std::sin(theta)) * m_length;
        b.m_force += (target - b.m_pos) * m_stiffness - b.m_speed * m_damping;
    }
    if (hasFlag(Flag_Elastic))
    {
        const Vec2d d = b.m_pos - a.m_pos;
        const f32 l = d.norm();
        if (l < MinSpringDistance)
            return;
        const f32 e = (l - m_length) / l;
        const Vec2d pull = d * e;
        a.m_force += (b.m_isStatic ? pull : pull * 0.5f) * m_stiffness - a.m_speed * m_damping;
        b.m_force += (a.m_isStatic ? -pull : -pull * 0.5f) * m_stiffness - b.m_speed * m_damping;
    }
}

void PhysConstraint::solve()
{
    relax();
    finishSweeps();
}

void PhysConstraint::finishSweeps()
{
    m_bodyA->finishSweep();
    m_bodyB->finishSweep();
}

void PhysConstraint::relax()
{
    PhysBody& bodyA = *m_bodyA;
    PhysBody& bodyB = *m_bodyB;
    Vec2d a = bodyA.m_pos;
    Vec2d b = bodyB.m_pos;
    Vec2d d = b - a;
    const f32 l = d.norm();
    if (l == 0.0f)
        return;
    if (hasFlag(Flag_AngleLimited))
    {
        const f32 ratio = d.x / l;
        f32 phi = ratio > 1.0f ? 0.0f : (ratio < -1.0f ? 3.14159265f : std::acos(ratio));
        if (!(d.y / l > 0.0f))
            phi = -phi;
        phi = ClampAngle(phi, bodyA.m_angle + m_minAngle, bodyA.m_angle + m_maxAngle);
        d = Vec2d(std::cos(phi), std::sin(phi)) * l;
        b = a + d;
    }
    f32 k = 0.0f;
    if (!hasFlag(Flag_Elastic))
    {
        k = (l - m_length) / l;
    }
    else
    {
        const f32 lo = m_length + m_minLengthOffset;
        const f32 hi = m_length + m_maxLengthOffset;
        if (l < lo)
            k = (l - lo) / l;
        else if (l > hi)
            k = (l - hi) / l;
    }
    const f32 h = k * 0.5f;
    a = a + d * (bodyB.m_isStatic ? k : h);
    if (bodyA.m_isStatic)
    {
        b = b - d * k;
    }
    else
    {
        b = b - d * h;
        if (!hasFlag(Flag_KeepBodyAFixed))
            bodyA.placeOnly(a);
    }
    if (!bodyB.m_isStatic)
        bodyB.placeOnly(b);
}

void PhysConstraintSolver::addConstraint(PhysConstraint* constraint)
{
    constraint->m_next = nullptr;
    constraint->m_prev = m_tail;
    if (m_tail != nullptr)
        m_tail->m_next = constraint;
    else
        m_head = constraint;
    m_tail = constraint;
}

void PhysConstraintSolver::removeConstraint(PhysConstraint* constraint)
{
    if (constraint->m_prev != nullptr)
        constraint->m_prev->m_next = constraint->m_next;
    else if (m_head == constraint)
        m_head = constraint->m_next;
    if (constraint->m_next != nullptr)
        constraint->m_next->m_prev = constraint->m_prev;
    else if (m_tail == constraint)
        m_tail = constraint->m_prev;
    constraint->m_next = nullptr;
    constraint->m_prev = nullptr;
}

bool PhysConstraintSolver::contains(const PhysConstraint* constraint) const
{
    for (const PhysConstraint* c = m_head; c != nullptr; c = c->m_next)
        if (c == constraint)
            return true;
    return false;
}

void PhysConstraintSolver::preUpdate(f32 dt)
{
    for (PhysConstraint* c = m_head; c != nullptr; c = c->m_next)
        c->preUpdate(dt);
}

void PhysConstraintSolver::solve()
{
    for (u32 i = 0; i < m_iterations; ++i)
        for (PhysConstraint* c = m_head; c != nullptr; c = c->m_next)
            c->relax();
    for (PhysConstraint* c = m_head; c != nullptr; c = c->m_next)
        c->finishSweeps();
}

namespace
{
bool ownedBy(const PhysConstraint& c, ObjectRef owner)
{
    return c.m_bodyA != nullptr && c.m_bodyB != nullptr && c.m_bodyA->m_owner == owner && c.m_bodyB->m_owner == owner;
}
} // namespace

void PhysConstraintSolver::preUpdateObject(ObjectRef owner, f32 dt)
{
    for (PhysConstraint* c = m_head; c != nullptr; c = c->m_next)
        if (ownedBy(*c, owner))
            c->preUpdate(dt);
}

void PhysConstraintSolver::solveObject(ObjectRef owner)
{
    for (u32 i = 0; i < 2; ++i)
        for (PhysConstraint* c = m_head; c != nullptr; c = c->m_next)
            if (ownedBy(*c, owner))
                c->relax();
    for (PhysConstraint* c = m_head; c != nullptr; c = c->m_next)
        if (ownedBy(*c, owner))
            c->finishSweeps();
}
} // namespace ZOR
