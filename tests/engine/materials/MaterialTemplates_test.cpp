#include "BigEndianBytes.h"
#include "CookedTemplateFolder.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/singleton/Singletons.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = BigEndianBytes;

// Version 1, the class id of the shader template, then its fields.
Bytes shaderTemplateBytes(u32 materialType, u32 secondEnum, u32 blendMode)
{
    Bytes b;
    b.u32be(1).u32be(classIdOf("GFXMaterialShader_Template"));
    b.u32be(7);                   // first value
    b.u32be(0).u32be(1).u32be(1); // standard passes, front-light, back-light
    b.u32be(1);                   // reflection
    b.u32be(1).u32be(64);         // alpha test, alpha reference
    b.u32be(1).u32be(0).u32be(1); // second layer, unread, extra pair
    b.u32be(1);                   // one impostor
    for (int i = 0; i < 5; ++i)
        b.f32be(static_cast<f32>(i + 1));
    b.u32be(10).u32be(11).u32be(12);
    b.u32be(0x11223344);                     // colour (archive form)
    b.f32be(-1).f32be(-2).f32be(3).f32be(4); // box
    b.f32be(0.5f);
    b.u32be(materialType).u32be(secondEnum);
    b.f32be(1.5f).f32be(2.5f).f32be(3.5f).f32be(4.5f); // the four floats
    b.u32be(static_cast<u32>(-3));                     // first integer
    b.f32be(6).f32be(7).f32be(8).f32be(9);             // first vector
    b.u32be(blendMode);
    return b;
}

class MaterialTemplatesTest : public CookedTemplateFolderTest
{
protected:
    MaterialTemplatesTest() : CookedTemplateFolderTest("materials") {}
};
} // namespace

TEST(GFXMaterialShaderTemplateTest, DefaultTemplateHoldsTheDefaults)
{
    const GFXMaterialShader_Template& tpl = GFXMaterialShader_Template::defaultTpl;
    EXPECT_EQ(tpl.m_blendMode, 2u);
    EXPECT_EQ(tpl.m_materialType, 0u);
    EXPECT_EQ(tpl.m_secondEnum, 0u);
    EXPECT_TRUE(tpl.m_standardPasses);
    EXPECT_FALSE(tpl.m_frontLight || tpl.m_backLight || tpl.m_alphaTest || tpl.m_secondLayer || tpl.m_extraPair);
    EXPECT_EQ(tpl.m_reflection, -1);
    EXPECT_EQ(tpl.m_alphaRef, 128u);
    EXPECT_EQ(tpl.m_firstValue, 0u);
    EXPECT_TRUE(tpl.m_params == GFX_MaterialParams());
    EXPECT_TRUE(tpl.m_animImpostors.empty());
    EXPECT_STREQ(GFXMaterialShader_Template::GetClassNameStatic(), "GFXMaterialShader_Template");
    EXPECT_EQ(GFXMaterialShader_Template::GetClassCRCStatic(), classIdOf("GFXMaterialShader_Template"));
    EXPECT_EQ(FriseConfig::GetClassCRCStatic(), classIdOf("FriseConfig"));
}

TEST_F(MaterialTemplatesTest, HandMadeShaderTemplateLoadsByClassId)
{
    writeCooked("fx/stone.msh", shaderTemplateBytes(12, 1, 21).data);
    const TemplateObj* loaded = m_database->requestTemplateOfClass(Path("fx/stone.msh"), ObjectRef::InvalidRef,
                                                                   classIdOf("GFXMaterialShader_Template"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->IsClassCRC(GFXMaterialShader_Template::GetClassCRCStatic()));
    const auto* tpl = static_cast<const GFXMaterialShader_Template*>(loaded);
    EXPECT_EQ(tpl->m_firstValue, 7u);
    EXPECT_FALSE(tpl->m_standardPasses);
    EXPECT_TRUE(tpl->m_frontLight);
    EXPECT_TRUE(tpl->m_backLight);
    EXPECT_EQ(tpl->m_reflection, 1);
    EXPECT_TRUE(tpl->m_alphaTest);
    EXPECT_EQ(tpl->m_alphaRef, 64u);
    EXPECT_TRUE(tpl->m_secondLayer);
    EXPECT_FALSE(tpl->m_unreadFlag);
    EXPECT_TRUE(tpl->m_extraPair);
    ASSERT_EQ(tpl->m_animImpostors.size(), 1u);
    const GFXMatAnimImpostor& impostor = tpl->m_animImpostors[0];
    EXPECT_EQ(impostor.m_floats[4], 5.0f);
    EXPECT_EQ(impostor.m_ints[2], 12);
    EXPECT_EQ(impostor.m_box.getMin().x, -1.0f);
    EXPECT_EQ(impostor.m_box.getMax().y, 4.0f);
    EXPECT_EQ(impostor.m_last, 0.5f);
    EXPECT_EQ(tpl->m_materialType, 12u);
    EXPECT_EQ(tpl->m_secondEnum, 1u);
    EXPECT_EQ(tpl->m_params.m_floats[0], 1.5f);
    EXPECT_EQ(tpl->m_params.m_floats[3], 4.5f);
    EXPECT_EQ(tpl->m_params.m_ints[0], -3);
    EXPECT_EQ(tpl->m_params.m_ints[1], 0); // not cooked
    EXPECT_EQ(tpl->m_params.m_vectors[0].m_w, 9.0f);
    EXPECT_EQ(tpl->m_params.m_vectors[1].m_x, 0.0f); // not cooked
    EXPECT_EQ(tpl->m_blendMode, 21u);
    EXPECT_EQ(tpl->getRefCount(), 1u);

    // The engine's writer produces the same bytes.
    GFXMaterialShader_Template copy;
    copy.m_firstValue = tpl->m_firstValue;
    copy.m_standardPasses = false;
    copy.m_frontLight = copy.m_backLight = true;
    copy.m_reflection = 1;
    copy.m_alphaTest = true;
    copy.m_alphaRef = 64;
    copy.m_secondLayer = copy.m_extraPair = true;
    copy.m_animImpostors = tpl->m_animImpostors;
    copy.m_materialType = 12;
    copy.m_secondEnum = 1;
    copy.m_params = tpl->m_params;
    copy.m_blendMode = 21;
    EXPECT_EQ(cookTemplate(copy), shaderTemplateBytes(12, 1, 21).data);
}

TEST_F(MaterialTemplatesTest, EnumerationsOutsideTheirValuesFallBackToDefaults)
{
    struct Case
    {
        u32 materialType, secondEnum, blendMode;
        u32 expectedType, expectedSecond, expectedBlend;
    };
    const Case cases[] = {
        {8, 0, 3, 0, 0, 3},     // no material type 8
        {11, 2, 19, 11, 0, 19}, // second enumeration 0 or 1 only
        {5, 1, 20, 5, 1, 2},    // no blend mode 20
        {13, 0, 0xFFFFFFFF, 0, 0, 2},
    };
    u32 index = 0;
    for (const Case& c : cases)
    {
        const std::string name = "fx/bad" + std::to_string(index++) + ".msh";
        writeCooked(name.c_str(), shaderTemplateBytes(c.materialType, c.secondEnum, c.blendMode).data);
        ZOR::Test::LogLineCapture log;
        const auto* tpl = m_database->requestTemplate<GFXMaterialShader_Template>(Path(name.c_str()), ObjectRef());
        ASSERT_NE(tpl, nullptr) << name;
        EXPECT_EQ(tpl->m_materialType, c.expectedType) << name;
        EXPECT_EQ(tpl->m_secondEnum, c.expectedSecond) << name;
        EXPECT_EQ(tpl->m_blendMode, c.expectedBlend) << name;
        EXPECT_FALSE(log.lineList().empty()) << name;
    }
}

TEST_F(MaterialTemplatesTest, TruncatedShaderTemplateFailsToLoad)
{
    const std::string bytes = shaderTemplateBytes(0, 0, 2).data;
    writeCooked("fx/short.msh", bytes.substr(0, bytes.size() - 6));
    ZOR::Test::LogLineCapture log;
    EXPECT_EQ(m_database->requestTemplate<GFXMaterialShader_Template>(Path("fx/short.msh"), ObjectRef()), nullptr);
    EXPECT_FALSE(log.lineList().empty());
}

TEST_F(MaterialTemplatesTest, ManagerCountsEachAcquireOnce)
{
    GFXMaterialShader_Template source;
    source.m_blendMode = 5;
    writeCooked("fx/glow.msh", cookTemplate(source));
    GFXMaterialShaderManager& manager = GFXMaterialShaderManager::get();
    EXPECT_EQ(&manager, &GFXMaterialShaderManager::get());

    EXPECT_EQ(manager.acquire(Path()), nullptr);
    EXPECT_EQ(manager.acquire(Path("fx/missing.msh")), nullptr);
    const GFXMaterialShader_Template* first = manager.acquire(Path("fx/glow.msh"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_blendMode, 5u);
    EXPECT_EQ(manager.acquire(Path("fx/glow.msh")), first);
    EXPECT_EQ(first->getRefCount(), 2u);

    // Null and the default template are never counted.
    manager.release(nullptr);
    manager.release(&GFXMaterialShader_Template::defaultTpl);
    EXPECT_EQ(first->getRefCount(), 2u);
    manager.release(first);
    EXPECT_EQ(first->getRefCount(), 1u);
    manager.release(first);
    EXPECT_EQ(m_database->getReleasedCount(), 1u);
}

TEST_F(MaterialTemplatesTest, FriseConfigLoadsByClassIdAndOnlyAsItself)
{
    FriseConfig source;
    writeCooked("friezes/grass.fcg", cookTemplate(source));
    const TemplateObj* loaded =
        m_database->requestTemplateOfClass(Path("friezes/grass.fcg"), ObjectRef::InvalidRef, classIdOf("FriseConfig"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetObjectClassCRC(), FriseConfig::GetClassCRCStatic());
    // A frieze configuration is not a shader template.
    EXPECT_EQ(m_database->requestTemplateOfClass(Path("friezes/grass.fcg"), ObjectRef::InvalidRef,
                                                 classIdOf("GFXMaterialShader_Template")),
              nullptr);
    EXPECT_EQ(loaded->getRefCount(), 1u);
}
