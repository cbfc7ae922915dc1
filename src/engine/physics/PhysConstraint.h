#pragma once

#include "core/object/ObjectRef.h"
#include "core/types.h"

// A constraint ties two bodies at a distance and, optionally, within a range
// of directions measured from the first body's angle. Before integration it
// adds spring forces (preUpdate); after it, it moves the bodies back towards
// a valid configuration (solve), several passes per step. Constraints are
// pooled by the physics world and listed in one of its three solvers.

namespace ZOR
{
class PhysBody;

struct PhysConstraintInitCommonInfo
{
    PhysBody* m_bodyA = nullptr;
    PhysBody* m_bodyB = nullptr;
    f32 m_length = 1.0f;
    f32 m_minAngle = 0.0f;
    f32 m_maxAngle = 0.0f;
    f32 m_minLengthOffset = 0.0f;
    f32 m_maxLengthOffset = 0.0f;
    f32 m_stiffness = 1.0f;
    f32 m_damping = 0.0f;
    bool m_angleLimited = false;
    bool m_elastic = false;
};

class PhysConstraint
{
public:
    enum Flags : u8
    {
        Flag_AngleLimited = 1u << 0,
        Flag_Elastic = 1u << 1,
        Flag_IsFree = 1u << 2,
        Flag_InSolver = 1u << 3,
        Flag_KeepBodyAFixed = 1u << 4,
    };

    // Two bodies closer than this have no direction: the elastic spring
    // leaves them alone.
    static constexpr f32 MinSpringDistance = 1e-5f;

    PhysConstraint() = default;

    // Copies the bodies and parameters; isFree and inSolver are kept,
    // keepBodyAFixed is cleared.
    void init(const PhysConstraintInitCommonInfo& info);

    // Adds the spring forces to the two bodies (dt is unused).
    void preUpdate(f32 dt);
    // One relaxation pass, the bodies' sweeps brought up to date.
    void solve();
    // The pass alone: the bodies move (placeOnly) and their sweeps wait for
    // finishSweeps, so that a solver's many passes make each sweep once.
    void relax();
    void finishSweeps();

    bool hasFlag(u8 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u8 flag, bool on)
    {
        m_flags = on ? static_cast<u8>(m_flags | flag) : static_cast<u8>(m_flags & ~flag);
    }
    bool isFree() const { return hasFlag(Flag_IsFree); }
    bool isInSolver() const { return hasFlag(Flag_InSolver); }

    PhysBody* m_bodyA = nullptr;
    PhysBody* m_bodyB = nullptr;
    f32 m_length = 1.0f;
    f32 m_minAngle = 0.0f;
    f32 m_maxAngle = 0.0f;
    f32 m_minLengthOffset = 0.0f;
    f32 m_maxLengthOffset = 0.0f;
    f32 m_stiffness = 1.0f;
    f32 m_damping = 0.0f;
    PhysConstraint* m_next = nullptr;
    PhysConstraint* m_prev = nullptr;
    i32 m_poolId = -1;
    u8 m_flags = 0;
};

// The world's three solvers differ only in their number of passes.
enum ConstraintSolverIterationPrecision : u32
{
    ConstraintSolverIterationPrecision_Low = 0,
    ConstraintSolverIterationPrecision_Medium = 1,
    ConstraintSolverIterationPrecision_High = 2,
    ConstraintSolverIterationPrecision_Count = 3,
};

class PhysConstraintSolver
{
public:
    PhysConstraintSolver() = default;
    explicit PhysConstraintSolver(u32 iterations) : m_iterations(iterations) {}

    // Appends it to the list (the caller sets inSolver).
    void addConstraint(PhysConstraint* constraint);
    // Unlinks it and clears its links.
    void removeConstraint(PhysConstraint* constraint);
    bool contains(const PhysConstraint* constraint) const;

    void preUpdate(f32 dt);
    // `iterations` passes over the list.
    void solve();
    // The constraints whose two bodies both belong to owner: springs with the
    // given step, then two passes.
    void preUpdateObject(ObjectRef owner, f32 dt);
    void solveObject(ObjectRef owner);

    u32 m_iterations = 2;
    PhysConstraint* m_head = nullptr;
    PhysConstraint* m_tail = nullptr;
};
} // namespace ZOR
