#include "engine/display/VertexFormat.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerLoadInPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
TEST(VertexFormat, StridesOfEveryFormatId)
{
    struct Case
    {
        u32 id;
        u32 stride;
    };
    const Case cases[] = {{3, 16},     {4, 8},      {5, 20},     {7, 24},       {15, 32},       {23, 28}, {16389, 20},
                          {32775, 32}, {32791, 36}, {33159, 64}, {0x30007, 32}, {819202, 28},   {0, 0},   {1, 0},
                          {6, 0},      {8, 0},      {16388, 0},  {0x30008, 0},  {0xFFFFFFFF, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(getVertexFormatStride(c.id), c.stride) << "format " << c.id;

    // The records producers fill match the strides of their ids.
    EXPECT_EQ(getVertexFormatStride(VertexFormat_PCT), sizeof(VertexPCT));
    EXPECT_EQ(getVertexFormatStride(VertexFormat_PCBT), sizeof(VertexPCBT));
    EXPECT_EQ(getVertexFormatStride(VertexFormat_PNC3T), sizeof(VertexPNC3T));
}

std::vector<std::string> names(const char* const* list, u32 count)
{
    std::vector<std::string> out;
    for (u32 i = 0; i < count; ++i)
    {
        if (list[i] != nullptr)
            out.emplace_back(list[i]);
    }
    return out;
}

TEST(VertexFormat, DefaultShaderVariantPerFormat)
{
    using Names = std::vector<std::string>;
    struct Case
    {
        u32 id;
        const char* vs;
        Names vsDefines;
        const char* ps;
        Names psDefines;
    };
    const Case cases[] = {
        {3, "default_VS", {}, "default_PS", {}},
        {15, "default_VS", {"TEXTURE", "VERTEX_NORMAL"}, "default_PS", {"TEXTURE", "VERTEX_NORMAL"}},
        {16389, "default_PTambiant_VS", {}, "default_PS", {"TEXTURE"}},
        {32775, "default_VS", {"TEXTURE", "TEXTUREUV2", "UV2"}, "default_PS", {"TEXTURE"}},
        {33159, "frize_PNC3T_VS", {}, "default_PS", {"TEXTURE"}},
        {0x30007, "default_VS", {"TEXTURE", "SKINNING"}, "default_PS", {"TEXTURE"}},
        {819202, "QUAD_INSTANCING_VS", {}, "default_PS", {"TEXTURE"}},
        // Every other id, listed or not.
        {7, "default_VS", {"TEXTURE"}, "default_PS", {"TEXTURE"}},
        {23, "default_VS", {"TEXTURE"}, "default_PS", {"TEXTURE"}},
        {0, "default_VS", {"TEXTURE"}, "default_PS", {"TEXTURE"}},
        {12345, "default_VS", {"TEXTURE"}, "default_PS", {"TEXTURE"}},
    };
    for (const Case& c : cases)
    {
        const VertexFormatDefaultShader& d = getVertexFormatDefaultShader(c.id);
        EXPECT_STREQ(d.m_vertexEntry, c.vs) << "format " << c.id;
        EXPECT_EQ(names(d.m_vertexDefines, 3), c.vsDefines) << "format " << c.id;
        EXPECT_STREQ(d.m_pixelEntry, c.ps) << "format " << c.id;
        EXPECT_EQ(names(d.m_pixelDefines, 2), c.psDefines) << "format " << c.id;
    }
}

TEST(VertexFormat, PrimitiveTypesAndPatchRecord)
{
    const std::pair<u32, PRIMITIVETYPE> types[] = {
        {1, GFX_LINES},          {2, GFX_TRIANGLE_LIST}, {3, GFX_LINE_STRIP},    {4, GFX_TRIANGLE_LIST},
        {5, GFX_TRIANGLE_STRIP}, {6, GFX_TRIANGLE_FAN},  {0, GFX_TRIANGLE_LIST}, {7, GFX_TRIANGLE_LIST}};
    for (const auto& [in, out] : types)
        EXPECT_EQ(resolvePrimitiveType(in), out) << "type " << in;

    const Patch32Data pct(VertexFormat_PCT, 12);
    EXPECT_EQ(pct.m_vertexFormat, 7u);
    EXPECT_EQ(pct.m_count, 12u);
    for (u32 word : pct.m_reserved)
        EXPECT_EQ(word, 0u);
    EXPECT_EQ(Patch32Data(VertexFormat_PT, 3).m_vertexFormat, 16389u);
    EXPECT_EQ(Patch32Data(0, 3).m_vertexFormat, 16389u);
}
// The load-in-place counting pass reserves each record's in-memory size.
template <typename Vertex>
u32 countedSize()
{
    ArchiveMemory archive;
    CSerializerLoadInPlace counter;
    counter.Init(&archive, false, nullptr);
    Vertex vertex;
    vertex.Serialize(&counter, ESerialize_Data_Save);
    counter.close();
    return counter.getMemCount().get();
}

TEST(VertexFormat, CountingPassReservesRecordSizes)
{
    EXPECT_EQ(countedSize<VertexPCT>(), 24u);
    EXPECT_EQ(countedSize<VertexPCBT>(), 28u);
    EXPECT_EQ(countedSize<VertexPNC3T>(), 64u);
}
} // namespace
} // namespace ZOR
