#include "engine/display/Primitives/ZOR_Mesh.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"

namespace ZOR
{
namespace
{
// Vertex buffer set-up of initStaticIndexMesh.
constexpr i32 StaticPTaFormat = 0x4005;
constexpr u32 StaticPTaStride = 20;
constexpr i32 StaticPCTFormat = 7;
constexpr u32 StaticPCTStride = 24;
constexpr dbEnumType StaticMeshKind = static_cast<dbEnumType>(6);
constexpr u32 RemoveAtOnce = 0xFFFFFFFFu;
} // namespace

void ZOR_Mesh::directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                          f32 absDepthDelta)
{
    if (pass.m_pass == GFX_ZLIST_PASS_2D)
        compute2DTransform(pass.m_viewport[1]);
    directDrawRegular(pass, adapter, depthDelta, depth, absDepthDelta);
}

void ZOR_Mesh::directDrawRegular(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                                 f32 absDepthDelta)
{
    PrimitiveContext ctx(&pass, &getCommonParam(), depthDelta, depth, absDepthDelta);
    adapter->setGFXPrimitiveParameters(&getCommonParam(), pass);
    adapter->drawMesh(ctx, *this);
}

void ZOR_Mesh::compute2DTransform(f32 viewportHeight)
{
    Matrix44 scale = Matrix44::Identity();
    scale.setRow(0, m_2DScale.x, 0.0f, 0.0f, 0.0f);
    scale.setRow(1, 0.0f, -m_2DScale.y, 0.0f, 0.0f);
    scale.setRow(2, 0.0f, 0.0f, 1.0f, 0.0f);
    scale.setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
    if (m_2DAngle != 0.0f)
    {
        Matrix44 rotation;
        rotation.setRotationZ(m_2DAngle);
        m_2DTransform.mul44(scale, rotation);
    }
    else
    {
        m_2DTransform = scale;
    }
    m_2DTransform.setRow(3, m_2DPos.x, viewportHeight - m_2DPos.y, 0.0f, 1.0f);
}

void ZOR_Mesh::setExtraRegisters(const f32 (&registers)[4][4])
{
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            m_extraRegisters[r][c] = registers[r][c];
    m_hasExtraRegisters = true;
}

void ZOR_Mesh::addElementAndMaterial()
{
    m_materials.push_back(GFX_MATERIAL());
    addElement(static_cast<u32>(m_materials.size() - 1));
}

void ZOR_Mesh::addElementAndMaterial(const GFX_MATERIAL& material)
{
    addPassFilterFlag(material, getCommonParam().m_occludeInfo);
    m_materials.push_back(material);
    addElement(static_cast<u32>(m_materials.size() - 1));
}

void ZOR_Mesh::addElement(u32 materialIndex)
{
    ZOR_MeshElement element;
    element.m_materialIndex = materialIndex;
    m_elements.push_back(element);
}

void ZOR_Mesh::createVertexBuffer(u32 count, i32 vertexFormat, u32 stride, VBLockType lockType, dbEnumType kind)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    const bool dynamic = lockType > VB_LOCK_STATIC_PAIR;
    m_vertexBuffer = adapter->createVertexBuffer(count, vertexFormat, stride, dynamic, kind);
    if (lockType != VB_LOCK_STATIC && lockType != VB_LOCK_DYNAMIC)
    {
        m_vertexBufferPair[0] = m_vertexBuffer;
        m_vertexBufferPair[1] = adapter->createVertexBuffer(count, vertexFormat, stride, dynamic, kind);
    }
}

void ZOR_Mesh::removeVertexBuffer(u32 delay)
{
    if (m_vertexBuffer == nullptr)
        return;
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (m_vertexBufferPair[0] != nullptr || m_vertexBufferPair[1] != nullptr)
    {
        for (ZOR_VertexBuffer*& buffer : m_vertexBufferPair)
        {
            if (adapter != nullptr && buffer != nullptr)
            {
                if (delay == RemoveAtOnce)
                    adapter->removeVertexBuffer(buffer);
                else
                    adapter->removeVertexBufferDelay(buffer, static_cast<i32>(delay + 1));
            }
            buffer = nullptr;
        }
    }
    else if (adapter != nullptr)
    {
        if (delay == 0)
            adapter->removeVertexBuffer(m_vertexBuffer);
        else
            adapter->removeVertexBufferDelay(m_vertexBuffer, static_cast<i32>(delay));
    }
    m_vertexBuffer = nullptr;
}

void ZOR_Mesh::initStaticIndexMesh(i32 vertexFormat, ZOR_IndexBuffer* indices, u32 vertexCount, VBLockType lockType)
{
    const u32 count = vertexCount != 0 ? vertexCount : DefaultStaticVertexCount;
    if (vertexFormat == StaticPCTFormat)
        createVertexBuffer(count, StaticPCTFormat, StaticPCTStride, lockType, StaticMeshKind);
    else
        createVertexBuffer(count, StaticPTaFormat, StaticPTaStride, lockType, StaticMeshKind);
    addElementAndMaterial();
    m_elements[0].m_indexBuffer = indices;
}

void ZOR_Mesh::copyVBFromMesh(const ZOR_Mesh& other)
{
    m_vertexBuffer = other.m_vertexBuffer;
    m_vertexBufferPair[0] = other.m_vertexBufferPair[0];
    m_vertexBufferPair[1] = other.m_vertexBufferPair[1];
}

void ZOR_Mesh::updatePassFilterFlag()
{
    setPassFilterFlag(0);
    const GFXOccludeInfo info = getCommonParam().m_occludeInfo;
    for (const GFX_MATERIAL& material : m_materials)
        addPassFilterFlag(material, info);
}
} // namespace ZOR
