#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/AABB3d.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/display/Primitives/Mesh3DPrim.h"
#include "engine/display/VertexFormat.h"

// The drawn pieces of a 3D frieze: a start piece, middle pieces and an end
// piece (the 3D meshes named by the configuration) laid end to end along the
// frieze's curve (Frieze3DBuildData), all stretched by one factor so that
// they cover it exactly, each vertex bent onto the curve. A piece gets a
// coarse box when laid out, an exact one the first time it may be visible,
// and a vertex buffer only while a camera sees it.

namespace ZOR
{
class Camera;
class Frieze3DBuildData;
class Frieze3DConfig;
class FriseTextureConfig;
class GFXPrimitiveParam;
class Mesh3D;
class Mesh3DResource;
class Path;
class ResourceContainer;
class View;

class Frieze3DRuntimeData
{
public:
    // Pieces a frieze lays out at most; a longer layout stretches that many
    // over its curve.
    static constexpr u32 MaxPieces = 4096;
    // Vertex buffers of pieces: the static 3D mesh layout, buffer kind 6.
    static constexpr u32 VertexStride = 32;
    static constexpr u32 VertexBufferKind = 6;

    // One source mesh, in mesh space.
    class RefMesh
    {
    public:
        RefMesh() { reset(); }
        void reset();
        // Copies the mesh's vertices (opaque white) and bounding volume;
        // stays invalid without a mesh or vertices.
        void generate(const Mesh3D* mesh);
        f32 getLength() const { return m_bvMax.x - m_bvMin.x; }

        vector<VertexPNCT, MemoryId::mId_Frieze> m_vertices;
        Vec3d m_bvMin;
        Vec3d m_bvMax;
        f32 m_scaledLength = 1.0f;
        bool m_isValid = false;
        // Not serialized: the resource the mesh came from (its index
        // buffers are shared by the placed pieces).
        const Mesh3DResource* m_resource = nullptr;
    };

    // One placed piece. Copies share the source's buffers: the runtime
    // record alone releases them (disposeMesh).
    class Frieze3DMesh
    {
    public:
        explicit Frieze3DMesh(RefMesh* ref = nullptr) : m_ref(ref) {}

        // One element per element of the source mesh, drawing the resource's
        // index buffer with a copy of the material of the texture
        // configuration the element names; false, with a log line, when an
        // element names none.
        bool initIndexBuffer(const Mesh3DResource& resource,
                             const vector<FriseTextureConfig, MemoryId::mId_Vector>& textures);
        // Whether to draw the piece this frame (releasing, refining and
        // generating it on the way).
        bool update(const vector<const Camera*, MemoryId::mId_Frieze>& cameras, const Frieze3DBuildData& build,
                    Frieze3DRuntimeData& runtime);
        void render(const vector<View*>& views, f32 z, const ObjectRef& owner, const GFXPrimitiveParam& param);
        void refineAABB(const Frieze3DBuildData& build, Frieze3DRuntimeData& runtime);
        void generateMesh(const Frieze3DBuildData& build, const Frieze3DRuntimeData& runtime);
        void computeWorldBB();
        void disposeMesh();

        RefMesh* m_ref = nullptr;
        Mesh3DPrim m_prim;
        AABB3d m_aabbLocal;
        AABB3d m_aabbWorld;
        bool m_needsRefine = true;
        bool m_isGenerated = false;
        u32 m_firstCurve = 0;
        f32 m_startDistance = 0.0f;
    };

    Frieze3DRuntimeData() { reset(); }
    ~Frieze3DRuntimeData();
    Frieze3DRuntimeData(const Frieze3DRuntimeData&) = delete;
    Frieze3DRuntimeData& operator=(const Frieze3DRuntimeData&) = delete;

    // The loaded 3D mesh resource of a path in the container, or null (also
    // read by the mesh elements of 2D friezes).
    static const Mesh3DResource* findMeshResource(const ResourceContainer& resources, const Path& path);
    // Releases the pieces' buffers and empties the record.
    void reset();
    // Lays the pieces out along the curve, the meshes taken from the loaded
    // 3D mesh resources of 'resources' named by 'config'. Nothing is laid
    // out without a valid middle mesh, for a curve of no length, when too
    // few pieces fit, or (with a log line) when middle pieces are needed but
    // have no length or a mesh element names no texture configuration.
    void generate(const Frieze3DBuildData& build, const Frieze3DConfig& config,
                  const vector<FriseTextureConfig, MemoryId::mId_Vector>& textures, bool orientAlongCurve,
                  const ResourceContainer& resources);
    // Queues the visible pieces; boxChanged tells whether one was refined.
    void render(const Frieze3DBuildData& build, const vector<View*>& views, f32 z, const ObjectRef& owner,
                const GFXPrimitiveParam& param);
    void updateMeshesMatrices();
    // A vertex of a piece bent onto the curve.
    Vec3d bendVertex(const Frieze3DBuildData& build, const Frieze3DMesh& piece, const Vec3d& vertex) const;
    // The local box from the pieces' x and y extents.
    void computeLocalAabb();

    // True when the box lies inside every frustum plane of one camera.
    static bool isInFrustum(const AABB3d& box, const vector<const Camera*, MemoryId::mId_Frieze>& cameras);

    Matrix44 m_matrix = Matrix44::Identity();
    AABB m_aabbWorld;
    AABB m_aabbLocal;
    f32 m_zMin = 0.0f;
    f32 m_zMax = 0.0f;
    RefMesh m_refMiddle;
    RefMesh m_refStart;
    RefMesh m_refStop;
    vector<Frieze3DMesh, MemoryId::mId_Frieze> m_meshes;
    f32 m_stretch = 1.0f;
    bool m_orientAlongCurve = true;
    bool m_boxChanged = true;

private:
    void layoutCoarseBoxes(const Frieze3DBuildData& build);
};
} // namespace ZOR
