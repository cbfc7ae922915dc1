#include <cmath>

#include "core/random/Seeder.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

// The per-update motion of the frieze's moving meshes: the animated mesh's
// material constants (its vertex program sways the vertices by them), and
// the overlay mesh's eight displacement vectors, which the overlay vertex
// program adds to the top corners of the sprites (a sprite's blend index 1
// to 8 picks vector 0 to 7; the bottom corners, index 0, stay put). The
// phase that keeps friezes of one configuration out of step is drawn once.

namespace ZOR
{
namespace
{
constexpr f32 TwoPi = 6.2831855f;
} // namespace

void Frise::randomizeAnimGlobalSync()
{
    m_animGlobalSync = TwoPi * Seeder::getSharedSeeder().getFloat();
}

void Frise::setMeshAnimConstants(const VertexAnim& anim)
{
    if (m_meshAnimData == nullptr)
        return;
    if (m_animGlobalSync == 0.0f)
        randomizeAnimGlobalSync();
    ZOR_Mesh& mesh = m_meshAnimData->m_mesh;
    if (mesh.m_elements.size() == 0 || mesh.m_elements[0].m_materialIndex >= mesh.m_materials.size())
        return;
    GFX_MaterialParamsValues& params = mesh.m_materials[mesh.m_elements[0].m_materialIndex].getMatParams();
    params.m_vectors[0] =
        GFX_Vector4{m_elapsedTime, m_animGlobalSync, anim.m_globalSpeed * m_animSpeedFactor, m_animPhase};
    params.m_vectors[1] = GFX_Vector4{m_animShaderParam, 0.0f, 0.0f, 0.0f};
}

void Frise::setMeshOverlayDataMatrix(const VertexAnim& anim)
{
    if (m_meshOverlayData == nullptr)
        return;
    if (m_animGlobalSync == 0.0f)
        randomizeAnimGlobalSync();
    const f32 cosine = m_meshOverlayData->m_uvDirection[0];
    const f32 sine = m_meshOverlayData->m_uvDirection[1];
    const f32 t = m_elapsedTime * anim.m_globalSpeed + m_animGlobalSync;
    // Two vectors to a register: entry i in register i / 2, x and y then z
    // and w.
    f32 table[4][4] = {};
    for (u32 i = 0; i < OverlayDisplacementCount; ++i)
    {
        const f32 v = t + f32(i) * anim.m_sync;
        const f32 x = std::cos(anim.m_speedX * v + f32(i) * anim.m_syncX) * anim.m_amplitudeX;
        const f32 y = std::sin(anim.m_speedY * v + f32(i) * anim.m_syncY) * anim.m_amplitudeY;
        f32* entry = &table[i / 2][(i % 2) * 2];
        entry[0] = x * cosine - y * sine;
        entry[1] = x * sine + y * cosine;
    }
    m_meshOverlayData->m_mesh.setExtraRegisters(table);
}
} // namespace ZOR
