#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"

// The flight shared by the classic ballistic actions and the behaviour-tree
// ballistic leaves: a parabola from where the actor stands to a target in a
// fixed time, the actor placed directly each frame while its physics is held
// off, and set down exactly on the target when the time is up.
//
// The time of flight D is the set duration when positive, else the distance
// to the target over the set speed when that is positive, else 0; a flight
// of time 0 lands on its first step.

namespace ZOR
{
class Actor;
class PhysComponent;

struct BallisticFlight
{
    // D for the flight as set up (from the trajectory start to the target).
    f32 getDuration(f32 duration, f32 speed) const;
    // Elapsed time over D; 1 for a flight of time 0.
    f32 getCursor(f32 flightTime) const;

    // Activation: the clock at 0 and the launch point at the actor.
    void start(const Actor& actor);
    // The common start of a trajectory set-up: the trajectory starts at the
    // actor; returns D.
    f32 beginTrajectory(const Actor& actor, f32 duration, f32 speed);
    // The target is the top of the curve: velocity (dx/D, 2dy/D, dz/D),
    // gravity -2dy/D^2.
    void setupApex(f32 flightTime);
    // The gravity as chosen, the launch speed solved for it:
    // velocity (dx/D, dy/D - g D / 2, dz/D).
    void setupFixedGravity(f32 flightTime);
    // The vertical world gravity at the actor times the physics component's
    // multiplier; the gravity kept as it is without a physics component.
    void takeWorldGravity(const Actor& actor);

    // Advances the clock by dt and places the actor on the curve; on the
    // step that reaches D, on the target exactly. True when it landed.
    bool advance(Actor& actor, f32 dt, f32 flightTime);

    // Saves the physics component's disabled state and disables it; gives
    // it back (nothing without a physics component).
    void holdPhysics();
    void restorePhysics();

    f32 m_flightGravity = 0.0f;
    Vec3d m_startPos = Vec3d::Zero();
    Vec3d m_velocity = Vec3d::Zero();
    Vec3d m_trajectoryStart = Vec3d::Zero();
    Vec3d m_target = Vec3d::Zero();
    bool m_savedPhysDisabled = false;
    PhysComponent* m_physComponent = nullptr;
    f32 m_elapsed = 0.0f;
};
} // namespace ZOR
