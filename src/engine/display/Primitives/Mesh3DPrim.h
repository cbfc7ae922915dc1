#pragma once

#include "core/container/vector.h"
#include "core/math/AABB3d.h"
#include "core/math/Matrix44.h"
#include "engine/display/Primitives/ZOR_Mesh.h"

// A skinned mesh: the bone matrices go to the adapter before the embedded
// mesh draws, whatever the pass.

namespace ZOR
{
class Mesh3DPrim : public GFXPrimitive
{
public:
    Mesh3DPrim() = default;
    ~Mesh3DPrim() = default;

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    ZOR_Mesh m_mesh;
    vector<Matrix44> m_boneMatrices;
    u32 m_boneCount = 0;
    // The mesh's box where its owner placed it this frame.
    AABB3d m_bounds;
};
} // namespace ZOR
