// The vertex fill of anim-mesh-vertex instances: what the animation
// manager's fill jobs write into the batches' locked vertex buffers.
#include "core/math/DataBounds.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/VertexFormat.h"

namespace ZOR
{
namespace
{
// Opacity steps: entry i is (1, 1, 1, i / 255).
struct AlphaTable
{
    Color m_entries[256];

    AlphaTable()
    {
        for (u32 i = 0; i < 256; ++i)
            m_entries[i] = Color(1.0f, 1.0f, 1.0f, static_cast<f32>(i) / 255.0f);
    }
};

const AlphaTable gs_alphaFloat4Array;

// A channel in 0..1 (NaN as 0) times 255, toward zero.
inline u32 channelByte(f32 value)
{
    return Math::checkedFloatToInt<u8>(value * 255.0f);
}
} // namespace

template <bool Redirect>
bool AnimMeshVertex::fillVertexPCT_Tpl(VertexPCT* out, const SingleAnimDataRuntime& instance,
                                       const Transform3d& placement, const Color& colour) const
{
    if (instance.m_anim >= m_animFrames.size())
        return false;
    const FrameList& frames = m_animFrames[instance.m_anim];
    if (frames.empty())
        return false;
    const FrameMeshInfo& frame = frames[instance.m_frame % frames.size()];
    if (static_cast<u64>(frame.m_firstPatch) + frame.m_patchCount > m_patches.size())
        return false;

    const Transform3d t = placement * instance.m_transform;
    const f32 depth = t.m_pos.z;
    const Color c(instance.m_color.m_r * colour.m_r, instance.m_color.m_g * colour.m_g,
                  instance.m_color.m_b * colour.m_b, instance.m_color.m_a * colour.m_a);
    // Red, green and blue do not change with the opacity step.
    const u32 rgb = channelByte(c.m_r) | (channelByte(c.m_g) << 8) | (channelByte(c.m_b) << 16);
    const u32 uvCount = m_uvs.size();
    const Vec2d* uvs = m_uvs.data();
    // Redirect tables hold four entries per quad value.
    const u64 redirectCount = static_cast<u64>(m_quadValues.size()) * 4;

    const PatchData* patch = m_patches.data() + frame.m_firstPatch;
    const PatchData* const last = patch + frame.m_patchCount;
    for (; patch != last; ++patch, out += 4)
    {
        u32 uv = patch->m_uvIndex;
        if constexpr (Redirect)
        {
            // An index past the table, or a redirect whose four coordinates
            // leave m_uvs, keeps the patch's own coordinates.
            if (uv < redirectCount)
            {
                const u32 redirected = instance.m_uvRedirect[uv];
                if (static_cast<u64>(redirected) + 4 <= uvCount)
                    uv = redirected;
            }
        }
        const u32 alphaEven = channelByte(c.m_a * gs_alphaFloat4Array.m_entries[patch->m_alphaIndices & 0xFFu].m_a);
        const u32 alphaOdd = channelByte(c.m_a * gs_alphaFloat4Array.m_entries[patch->m_alphaIndices >> 8].m_a);
        const u32 colours[2] = {rgb | (alphaEven << 24), rgb | (alphaOdd << 24)};
        const bool uvInside = static_cast<u64>(uv) + 4 <= uvCount;
        for (u32 k = 0; k < 4; ++k)
        {
            VertexPCT& v = out[k];
            v.m_pos = Vec3d(t.transformPos(patch->m_corners[k]), depth);
            v.m_color = ColorInteger(colours[k & 1]);
            v.m_uv = uvInside ? uvs[uv + k] : Vec2d(0.0f, 0.0f);
        }
    }
    return true;
}

template bool AnimMeshVertex::fillVertexPCT_Tpl<true>(VertexPCT*, const SingleAnimDataRuntime&, const Transform3d&,
                                                      const Color&) const;
template bool AnimMeshVertex::fillVertexPCT_Tpl<false>(VertexPCT*, const SingleAnimDataRuntime&, const Transform3d&,
                                                       const Color&) const;

bool AnimMeshVertex::fillVertexPCT(VertexPCT* out, const SingleAnimDataRuntime& instance, const Transform3d& placement,
                                   const Color& colour) const
{
    if (out == nullptr)
        return false;
    if (instance.m_uvRedirect != nullptr)
        return fillVertexPCT_Tpl<true>(out, instance, placement, colour);
    return fillVertexPCT_Tpl<false>(out, instance, placement, colour);
}
} // namespace ZOR
