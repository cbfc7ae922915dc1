#pragma once

// Small anim-mesh-vertex data built in memory for the anim-mesh-vertex
// component tests, served as a loaded resource: the data is written with its
// own serialize, put in an in-memory file manager and read back by the
// resource (so it passes the reader's checks).

#include "MemoryFileManager.h"

#include "core/archive/ArchiveMemory.h"
#include "core/math/AABB.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/animation/AnimMeshVertexResource.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace ZOR::amvtest
{
// Builds the data: texture coordinates, quad values and alternatives are set
// in bulk; each animation gets frames of given patches (one texture index
// per patch) and a box.
class AmvBuilder
{
public:
    // uvCount texture coordinates (entry k at (k, k)), uvCount / 4 quad
    // values.
    explicit AmvBuilder(u32 uvCount = 16, u32 quadValues = 4)
    {
        for (u32 k = 0; k < uvCount; ++k)
            m_data.m_uvs.push_back(Vec2d(static_cast<f32>(k), static_cast<f32>(k)));
        for (u32 q = 0; q < quadValues; ++q)
            m_data.m_quadValues.push_back(q);
    }

    // An animation of `frames` frames, each of one patch per texture index
    // in uvs (a frame without patches when uvs is empty); its index.
    u32 addAnim(const char* friendly, u32 frames, std::initializer_list<u16> uvs = {0},
                const AABB& box = AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f)))
    {
        AnimMeshVertex::FrameList list;
        for (u32 f = 0; f < frames; ++f)
        {
            AnimMeshVertex::FrameMeshInfo frame;
            frame.m_firstPatch = m_data.m_patches.size();
            frame.m_patchCount = static_cast<u32>(uvs.size());
            for (u16 uv : uvs)
            {
                AnimMeshVertex::PatchData patch;
                patch.m_uvIndex = uv;
                patch.m_alphaIndices = 0xFFFF;
                m_data.m_patches.push_back(patch);
            }
            list.push_back(frame);
        }
        const u32 index = m_data.m_animFrames.size();
        m_data.m_animFrames.push_back(list);
        m_data.m_animBounds.push_back(box);
        m_data.m_animIndexByName.set(StringID(friendly).getId(), index);
        return index;
    }

    // The alternatives of texture index uv (lists up to it are added empty).
    void setAlternatives(u32 uv, std::initializer_list<u32> alternatives)
    {
        while (m_data.m_uvAlternatives.size() <= uv)
            m_data.m_uvAlternatives.push_back(AnimMeshVertex::U32List());
        AnimMeshVertex::U32List& list = m_data.m_uvAlternatives[uv];
        list.clear();
        for (u32 a : alternatives)
            list.push_back(a);
    }

    AnimMeshVertex m_data;
};

// Serves built data under anim-mesh-vertex paths and keeps the loaded
// resources.
class AmvFiles
{
public:
    // A resource holding the data read back; fails the test when the data
    // does not load.
    AnimMeshVertexResource* load(AmvBuilder& builder, const char* path = "amv/test.asc")
    {
        ArchiveMemory archive;
        builder.m_data.serialize(archive, false);
        EXPECT_FALSE(archive.hasFailed());
        m_files.put(Path(path), std::string(reinterpret_cast<const char*>(archive.getData()),
                                            static_cast<size_t>(archive.getLength())));
        m_resources.push_back(std::make_unique<AnimMeshVertexResource>(Path(path)));
        AnimMeshVertexResource* resource = m_resources.back().get();
        EXPECT_TRUE(resource->tryLoadFile()) << path;
        return resource;
    }

private:
    InMemoryFileManager m_files;
    std::vector<std::unique_ptr<AnimMeshVertexResource>> m_resources;
};
} // namespace ZOR::amvtest
