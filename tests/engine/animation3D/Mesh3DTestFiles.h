#pragma once

// Small cooked files for the 3D mesh component tests, written by hand (the
// skeleton and clip archives) or by the mesh's own writer, and a resource
// manager that loads them from memory when asked.

#include "BigEndianBytes.h"
#include "MemoryFileManager.h"

#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "engine/display/Mesh3D.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZOR::mesh3dtest
{
// A runtime block of 32 zero bytes: present, opaque.
inline void appendBlock(BigEndianBytes& out)
{
    out.u32be(32);
    out.data.append(32, '\0');
}

struct BoneSource
{
    u32 name;
    i32 parent;
    Vec3d translation;
};

// A skeleton archive (version 6): bones with translation-only local
// matrices, no plines, a block.
inline std::string skeletonFile(const std::vector<BoneSource>& bones)
{
    BigEndianBytes out;
    out.u32be(6).u32be(static_cast<u32>(bones.size()));
    for (const BoneSource& bone : bones)
    {
        out.u32be(bone.name).u32be(static_cast<u32>(bone.parent));
        const f32 rows[4][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {bone.translation.x, bone.translation.y, bone.translation.z, 1}};
        for (const auto& row : rows)
            for (f32 v : row)
                out.f32be(v);
    }
    out.u32be(0);
    appendBlock(out);
    return out.data;
}

struct PropertySource
{
    const char* name;
    i32 eventKind;
    std::vector<std::pair<u32, u32>> keys; // frame, value
};

// A clip archive (version 10) at `frequency` frames per second over frames
// 0 to endFrame, no bones, step properties, a block.
inline std::string clipFile(i32 frequency, i32 endFrame, const std::vector<PropertySource>& properties)
{
    BigEndianBytes out;
    out.u32be(10).u32be(StringID("clip").getId()).u32be(0);
    out.u32be(static_cast<u32>(frequency)).u32be(0).u32be(static_cast<u32>(endFrame));
    out.u32be(0);
    out.u32be(static_cast<u32>(properties.size()));
    for (const PropertySource& property : properties)
    {
        out.u32be(StringID(property.name).getId()).u32be(1).u32be(static_cast<u32>(property.eventKind));
        out.u32be(static_cast<u32>(property.keys.size()));
        for (const auto& [frame, value] : property.keys)
            out.u32be(frame).u32be(0).u32be(value);
    }
    appendBlock(out);
    return out.data;
}

// Squares of `size` units with their lower-left corner at (x, y), each on one
// skin element.
struct SquareSource
{
    f32 x, y, size;
    u32 skin;
};

// A mesh file (the mesh's own writer) whose skin element s follows skeleton
// bone skinBones[s], with an identity bind matrix.
inline std::string squaresMeshFile(const std::vector<SquareSource>& squares, const std::vector<u32>& skinBones)
{
    Mesh3D mesh;
    mesh.m_elements.resize(1);
    mesh.m_skinElements.resize(static_cast<u32>(skinBones.size()));
    for (u32 s = 0; s < skinBones.size(); ++s)
    {
        mesh.m_skinElements[s].m_boneIndex = skinBones[s];
        mesh.m_skinElements[s].m_bindMatrix = Matrix44::Identity();
    }
    for (const SquareSource& square : squares)
    {
        const u32 first = mesh.m_vertices.size();
        const f32 corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners)
        {
            Mesh3D::UniqueVertex v;
            v.m_position = Vec3d(square.x + c[0] * square.size, square.y + c[1] * square.size, 0.0f);
            v.m_u = c[0];
            v.m_v = c[1];
            Mesh3D::IndexWeight w;
            w.m_index = mesh.m_vertices.size();
            w.m_weight = 1.0f;
            mesh.m_skinElements[square.skin].m_weights.push_back(w);
            mesh.m_vertices.push_back(v);
        }
        mesh.m_elements[0].m_triangles.push_back(Mesh3D::Triangle{{first, first + 1, first + 2}});
        mesh.m_elements[0].m_triangles.push_back(Mesh3D::Triangle{{first + 2, first + 3, first}});
    }
    vector<u8, MemoryId::mId_Mesh3D> bytes;
    mesh.writeToBytes(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Serves files by resource path and runs the resource manager's frames.
class MemoryResources
{
public:
    explicit MemoryResources(InMemoryFileManager& files) : m_files(files)
    {
        m_manager.setUnloadDelay(ResourceManager::StateMode_Default, 0.0f);
    }

    // The bytes of the resource of that path (as written in the data).
    void add(const char* path, std::string bytes) { m_sources[path] = std::move(bytes); }

    // Serves the files of every resource of the container, loads them and
    // runs frames until they have arrived.
    void load(ResourceContainer& container)
    {
        for (const ResourceID& id : container.getResources())
        {
            if (!id.isValid())
                continue;
            String8 text;
            id.getResource()->getPath().toString8(text);
            const auto found = m_sources.find(text.cStr());
            if (found != m_sources.end())
                m_files.put(id.getResource()->getCookedPath(), found->second);
        }
        container.loadResources();
        frame();
    }

    void frame()
    {
        m_manager.synchronize();
        if (m_manager.getQueuedCount() != 0)
            m_manager.processPendingLoading();
        m_manager.synchronize();
    }

    ResourceManager m_manager;

private:
    InMemoryFileManager& m_files;
    std::map<std::string, std::string> m_sources;
};
} // namespace ZOR::mesh3dtest
