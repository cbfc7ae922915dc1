#pragma once

// Parameter runs that the soft-body templates (soft platforms, procedural
// soft platforms, ropes) cook alike: the same fields under the same names in
// the same order. Each template calls these on itself inside its own
// SerializeImpl, so its cooked order stays what it was.

namespace ZOR
{
struct SoftPlatformParams
{
    // How actors push the platform: the moving-polyline force, the weight,
    // landing, hit and impulse factors, then whether a phantom detects them.
    template <class Serializer, class Params>
    static void serializeActorForces(Serializer* serializer, Params& params)
    {
        serializer->Serialize("movingPolylineForceMultiplier", params.m_movingPolylineForceMultiplier);
        serializer->Serialize("weightMultiplier", params.m_weightMultiplier);
        serializer->Serialize("landingMultiplier", params.m_landingMultiplier);
        serializer->Serialize("hitMultiplier", params.m_hitMultiplier);
        serializer->Serialize("impulseMultiplier", params.m_impulseMultiplier);
        serializer->Serialize("usePhantom", params.m_usePhantom);
    }

    // The limits and spring of a constraint between two bodies: angles,
    // length offsets, stiffness and damping.
    template <class Serializer, class Params>
    static void serializeConstraintLimits(Serializer* serializer, Params& params)
    {
        serializer->Serialize("minAngle", params.m_minAngle);
        serializer->Serialize("maxAngle", params.m_maxAngle);
        serializer->Serialize("minLengthOffset", params.m_minLengthOffset);
        serializer->Serialize("maxLengthOffset", params.m_maxLengthOffset);
        serializer->Serialize("stiffness", params.m_stiffness);
        serializer->Serialize("damping", params.m_damping);
    }
};
} // namespace ZOR
