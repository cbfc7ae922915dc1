#pragma once

#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/display/Primitives/ZOR_Mesh.h"

#include <initializer_list>
#include <vector>

// One patch template of four points and the drawable scene of an instance
// (with the mesh that places its patches), with the template's placed points
// written by hand: tests fill the scene's sorted patch list with the
// template's patches and build the batches.

namespace ZOR::test
{
struct PatchPointPlacement
{
    Vec2d pos;
    Vec2d normal;
    f32 alpha = 1.0f;
};

class AnimPatchFixture
{
public:
    AnimPatchFixture()
    {
        m_template = new AnimTemplate();
        m_template->m_points.resize(4);
        for (u32 i = 0; i < 4; ++i)
        {
            m_template->m_points[i].m_index = i;
            m_template->m_points[i].m_uv = Vec2d(i % 2 == 0 ? 0.0f : 1.0f, i < 2 ? 0.0f : 1.0f);
        }
        m_bank.m_templates.push_back(m_template);
        m_buffer = m_scene.m_info.addTemplatePatchPointBuffer(m_template);
        m_scene.AllocAddMesh(nullptr, 0);
    }

    // The world matrix of the mesh that places the patches.
    Matrix44& worldMatrix() { return m_scene.getFirstMesh()->m_2DTransform; }

    // Points 0..3 of the template.
    void place(std::initializer_list<PatchPointPlacement> points)
    {
        u32 i = 0;
        for (const PatchPointPlacement& p : points)
        {
            m_buffer[i].m_pos = p.pos;
            m_buffer[i].m_normal = p.normal;
            m_buffer[i].m_alpha = p.alpha;
            ++i;
        }
    }

    // A patch of the template on the given points (2 or 4).
    AnimPatch* addPatch(std::initializer_list<u32> points)
    {
        m_patches.push_back(AnimPatch());
        AnimPatch& patch = m_patches.back();
        patch.m_bank = &m_bank;
        patch.m_templateIndex = 0;
        for (u32 index : points)
            patch.m_points[patch.m_pointCount++] = &m_template->m_points[index];
        return &patch;
    }

    // The sorted list: one entry per (patch, material, depth).
    void setList(std::initializer_list<AnimPatchZTexture> entries)
    {
        m_scene.m_patches.patches.clear();
        for (const AnimPatchZTexture& e : entries)
            m_scene.m_patches.patches.push_back(e);
    }

    AnimMeshScene m_scene;
    AnimPatchBank m_bank;
    AnimTemplate* m_template = nullptr;
    AnimPatchPointDyn* m_buffer = nullptr;
    // Reserved so that the patch pointers stay put.
    std::vector<AnimPatch> m_patches = []
    {
        std::vector<AnimPatch> v;
        v.reserve(64);
        return v;
    }();
};
} // namespace ZOR::test
