#include "BigEndianBytes.h"
#include "CookedTemplateFolder.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Texture.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"

#include <cstring>
#include <string>

using namespace ZOR;

namespace
{
// Textures come from a real resource manager, so that client references are
// counted where the engine counts them.
class MaterialTest : public ::testing::Test
{
protected:
    MaterialTest() { String8::createThreadsData(); }
    ~MaterialTest() override { String8::deleteThreadsData(); }

    Texture* texture(const char* path)
    {
        const ResourceID id = m_resources.newResourceFromFile(Resource::ResourceType_Texture, Path(path));
        // The test's own reference stays until the manager goes.
        return static_cast<Texture*>(id.getResource());
    }

    ResourceManager m_resources;
};

i32 clients(const Texture* t)
{
    return t->getClientCount();
}
} // namespace

TEST_F(MaterialTest, CopiesHoldTheirOwnTextureReferences)
{
    Texture* a = texture("tex/a.tga");
    Texture* b = texture("tex/b.tga");
    Texture* c = texture("tex/c.tga");
    {
        GFX_MATERIAL material;
        material.getTextureSet().setTextureResID(TEXSET_ID_DIFFUSE, ResourceID(a));
        material.getTextureSet().setTexture(TEXSET_ID_SECOND_LAYER, b);
        material.getTextureSet().setTexture(TEXSET_ID_COLORS, c);
        EXPECT_EQ(clients(a) + clients(b) + clients(c), 6);
        {
            GFX_MATERIAL copy(material);
            EXPECT_EQ(clients(a), 3);
            EXPECT_EQ(clients(b), 3);
            EXPECT_EQ(clients(c), 3);
            EXPECT_TRUE(copy == material);
            EXPECT_EQ(copy.getTextureSet().getTextureResID(TEXSET_ID_DIFFUSE), ResourceID(a));
        }
        EXPECT_EQ(clients(a) + clients(b) + clients(c), 6) << "destroying the copy releases its references";

        // Assignment releases what the target held and takes the source's; a
        // texture in both keeps its count.
        GFX_MATERIAL other;
        other.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, a);
        other.getTextureSet().setTexture(TEXSET_ID_1, c);
        EXPECT_EQ(clients(a), 3);
        other = material;
        EXPECT_EQ(clients(a), 3);
        EXPECT_EQ(clients(b), 3);
        EXPECT_EQ(clients(c), 3);
        EXPECT_EQ(other.getTexture(TEXSET_ID_1), nullptr);
        other = other;
        EXPECT_EQ(clients(a), 3);

        // Replacing a slot moves the reference; clearing releases it.
        material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, b);
        EXPECT_EQ(clients(a), 2);
        EXPECT_EQ(clients(b), 4);
        material.getTextureSet().setTextureResID(TEXSET_ID_DIFFUSE, ResourceID::Invalid);
        EXPECT_EQ(clients(b), 3);
        material.getTextureSet().clean();
        EXPECT_EQ(clients(b), 2);
        EXPECT_EQ(clients(c), 2);
    }
    EXPECT_EQ(clients(a) + clients(b) + clients(c), 3);
}

TEST_F(MaterialTest, SlotsOutsideTheSetAndOtherResourcesAreRefused)
{
    Texture* a = texture("tex/a.tga");
    const ResourceID mesh = m_resources.newResourceFromFile(Resource::ResourceType_Mesh3D, Path("mesh/a.m3d"));
    ASSERT_TRUE(mesh.isValid());
    GFXMaterialTextureSet set;
    set.setTexture(static_cast<TextureSetSubID>(8), a);
    EXPECT_EQ(clients(a), 1);
    ZOR::Test::LogLineCapture log;
    set.setTextureResID(static_cast<TextureSetSubID>(8), ResourceID(a));
    set.setTextureResID(TEXSET_ID_DIFFUSE, mesh);
    EXPECT_EQ(log.lineList().size(), 2u);
    EXPECT_EQ(clients(a), 1);
    EXPECT_EQ(mesh.getResource()->getClientCount(), 1);
    EXPECT_TRUE(set == GFXMaterialTextureSet::defaultTextureSet);
    EXPECT_EQ(set.getTexture(static_cast<TextureSetSubID>(8)), nullptr);
    EXPECT_FALSE(set.getTextureResID(static_cast<TextureSetSubID>(9)).isValid());

    // The extra pointer is compared but holds nothing.
    int marker = 0;
    set.setExtra(&marker);
    EXPECT_FALSE(set == GFXMaterialTextureSet::defaultTextureSet);
    GFXMaterialTextureSet copy(set);
    EXPECT_TRUE(copy == set);
}

TEST(GFXMaterialTest, DefaultsAndTemplateCopies)
{
    GFX_MATERIAL material;
    EXPECT_EQ(material.getShaderTemplate(), &GFXMaterialShader_Template::defaultTpl);
    EXPECT_EQ(material.getBlendMode(), 2u);
    EXPECT_EQ(material.getMaterialType(), 0u);
    EXPECT_EQ(material.getStencilMode(), 0u);
    EXPECT_FALSE(material.getNoSelfOverlap() || material.getNoDepthTest());
    EXPECT_TRUE(material.getTwoSided());
    EXPECT_EQ(material.getAlphaTestOverride(), 0xFFFFFFFFu);
    EXPECT_EQ(material.getAlphaRefOverride(), 0xFFFFFFFFu);
    EXPECT_EQ(material.getAlphaRef(), 128u);
    EXPECT_EQ(material.getSlot0BindSwitch(), 1u);
    EXPECT_TRUE(material.getParamBlock() == GFXMaterialSerializableParam());
    const GFX_UVANIM& anim = material.getUVAnim(1);
    EXPECT_EQ(anim.m_tilingU, 1.0f);
    EXPECT_EQ(anim.m_transformValue1, 1.0f);
    EXPECT_EQ(anim.m_flags, 0u);

    GFXMaterialShader_Template tpl;
    tpl.m_blendMode = 7;
    tpl.m_materialType = 11;
    tpl.m_params.m_floats[2] = 3.5f;
    tpl.m_params.m_vectors[4].m_w = 2.0f;
    material.setShaderTemplate(&tpl);
    EXPECT_EQ(material.getBlendMode(), 7u);
    EXPECT_EQ(material.getMaterialType(), 11u);
    EXPECT_EQ(material.getMatParams().m_floats[2], 3.5f);
    EXPECT_EQ(material.getMatParams().m_vectors[4].m_w, 2.0f);
    material.setShaderTemplate(nullptr);
    EXPECT_EQ(material.getShaderTemplate(), &GFXMaterialShader_Template::defaultTpl);
    EXPECT_EQ(material.getBlendMode(), 2u);

    // The slot-0 switch: constructors set 1, assignment leaves it.
    material.setSlot0BindSwitch(0);
    GFX_MATERIAL copy(material);
    EXPECT_EQ(copy.getSlot0BindSwitch(), 1u);
    GFX_MATERIAL target;
    target.setSlot0BindSwitch(5);
    target = material;
    EXPECT_EQ(target.getSlot0BindSwitch(), 5u);
}

TEST(GFXMaterialTest, EqualityComparesResolvedOverridesAndSkipsTheUncomparedFields)
{
    GFXMaterialShader_Template testing;
    testing.m_alphaTest = true;
    testing.m_alphaRef = 64;
    struct Case
    {
        const char* what;
        bool templateTests;
        void (*change)(GFX_MATERIAL&);
        bool equal;
    };
    const Case cases[] = {
        {"test override 0 against a template without test", false, [](GFX_MATERIAL& m) { m.setAlphaTestOverride(0); },
         true},
        {"test override 0 against a testing template", true, [](GFX_MATERIAL& m) { m.setAlphaTestOverride(0); }, false},
        {"test override 2 is true like the testing template", true, [](GFX_MATERIAL& m) { m.setAlphaTestOverride(2); },
         true},
        {"reference override equal to the template's", true, [](GFX_MATERIAL& m) { m.setAlphaRefOverride(64); }, true},
        {"reference override of another value", false, [](GFX_MATERIAL& m) { m.setAlphaRefOverride(64); }, false},
        {"stencil mode", false, [](GFX_MATERIAL& m) { m.setStencilMode(3); }, true},
        {"two-sided", false, [](GFX_MATERIAL& m) { m.setTwoSided(false); }, true},
        {"parameter block", false, [](GFX_MATERIAL& m) { m.getParamBlock().m_values[5] = 1.0f; }, true},
        {"scroll and frame of a UV animation", false,
         [](GFX_MATERIAL& m)
         {
             m.getUVAnim(0).m_scrollU = 0.5f;
             m.getUVAnim(1).m_lastFrame += 3;
         },
         true},
        {"UV animation speed", false, [](GFX_MATERIAL& m) { m.getUVAnim(1).m_speedV = 1.0f; }, false},
        {"blend mode", false, [](GFX_MATERIAL& m) { m.setBlendMode(4); }, false},
        {"material type", false, [](GFX_MATERIAL& m) { m.setMaterialType(1); }, false},
        {"no depth test", false, [](GFX_MATERIAL& m) { m.setNoDepthTest(true); }, false},
        {"no self-overlap", false, [](GFX_MATERIAL& m) { m.setNoSelfOverlap(true); }, false},
        {"shader parameter", false, [](GFX_MATERIAL& m) { m.getMatParams().m_ints[1] = 1; }, false},
    };
    for (const Case& c : cases)
    {
        GFX_MATERIAL base;
        if (c.templateTests)
            base.setShaderTemplate(&testing);
        GFX_MATERIAL changed(base);
        c.change(changed);
        EXPECT_EQ(changed == base, c.equal) << c.what;
        EXPECT_EQ(base == changed, c.equal) << c.what;
    }
}

namespace
{
struct MaterialBytes : BigEndianBytes
{
    // Directory length and text, name length and text, id, flags.
    MaterialBytes& path(const char* directory, const char* name)
    {
        u32be(static_cast<u32>(std::strlen(directory)));
        data += directory;
        u32be(static_cast<u32>(std::strlen(name)));
        data += name;
        const std::string full = std::string(directory) + name;
        u32be(full.empty() ? StringID::InvalidId : Path(full.c_str()).getStringID().getId());
        u32be(0);
        return *this;
    }
};

// A cooked material: nine texture paths (only those given filled), the shader
// path, the parameter block's two floats, then the switches.
MaterialBytes materialBytes(const char* const (&textures)[9], const char* shaderDirectory, const char* shaderName)
{
    MaterialBytes b;
    for (const char* texture : textures)
    {
        if (texture == nullptr)
        {
            b.path("", "");
            continue;
        }
        const char* slash = std::strrchr(texture, '/');
        const std::string directory(texture, slash + 1);
        b.path(directory.c_str(), slash + 1);
    }
    b.path(shaderDirectory, shaderName);
    b.f32be(2.0f).f32be(5.0f);
    b.u32be(1).u32be(0).u32be(0); // no self-overlap, no depth test, two-sided
    b.u32be(1).u32be(200);        // alpha-test and alpha-reference overrides
    return b;
}

// The serializer's data version (1) comes first in an archive.
const std::string s_dataVersion("\0\0\0\1", 4);

bool readMaterial(const std::string& fields, GFXMaterialSerializable& material)
{
    const std::string bytes = s_dataVersion + fields;
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    material.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

class SerializableMaterialTest : public CookedTemplateFolderTest
{
protected:
    SerializableMaterialTest() : CookedTemplateFolderTest("serialmaterials") { m_resources = new ResourceManager(); }
    ~SerializableMaterialTest() override { delete m_resources; }

    // A cooked shader template of blend mode 9 at the path.
    void writeShaderTemplate(const char* source)
    {
        GFXMaterialShader_Template tpl;
        tpl.m_blendMode = 9;
        tpl.m_materialType = 1;
        writeCooked(source, cookTemplate(tpl));
    }

    ResourceManager* m_resources = nullptr;
};
} // namespace

TEST_F(SerializableMaterialTest, LoadBuildsTheLiveMaterialAndUnloadGivesItBack)
{
    writeShaderTemplate("fx/refract.msh");
    const char* const textures[9] = {"tex/main.tga", nullptr, nullptr, "tex/layer.tga", nullptr,
                                     nullptr,        nullptr, nullptr, "tex/never.tga"};
    GFXMaterialSerializable material;
    ASSERT_TRUE(readMaterial(materialBytes(textures, "fx/", "refract.msh").data, material));
    EXPECT_EQ(material.getParamBlock().m_values[0], 0.0f) << "copied only when loaded";
    EXPECT_TRUE(material.getNoSelfOverlap());
    EXPECT_FALSE(material.getTwoSided());
    EXPECT_EQ(material.getAlphaTestOverride(), 1u);
    EXPECT_EQ(material.getAlphaRef(), 200u);
    EXPECT_EQ(material.getTexture(TEXSET_ID_DIFFUSE), nullptr);

    ResourceContainer owner;
    material.onLoaded(&owner);
    Texture* main = material.getTexture(TEXSET_ID_DIFFUSE);
    Texture* layer = material.getTexture(TEXSET_ID_SECOND_LAYER);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(main->getPath(), Path("tex/main.tga"));
    for (u32 slot = 0; slot < TEXSET_ID_COUNT; ++slot)
    {
        if (slot != TEXSET_ID_DIFFUSE && slot != TEXSET_ID_SECOND_LAYER)
        {
            EXPECT_EQ(material.getTexture(static_cast<TextureSetSubID>(slot)), nullptr) << slot;
        }
    }
    EXPECT_FALSE(m_resources->findResource(Path("tex/never.tga"), Resource::ResourceType_Texture).isValid());
    // One reference held by the slot, one by the owner's container.
    EXPECT_EQ(main->getClientCount(), 2);
    EXPECT_EQ(owner.getResourceCount(), 2u);
    const GFXMaterialShader_Template* tpl = material.getShaderTemplate();
    ASSERT_NE(tpl, &GFXMaterialShader_Template::defaultTpl);
    EXPECT_EQ(tpl->getRefCount(), 1u);
    EXPECT_EQ(material.getBlendMode(), 9u);
    EXPECT_EQ(material.getMaterialType(), 1u);
    EXPECT_EQ(material.getParamBlock().m_values[0], 5.0f) << "the second cooked value remains";

    material.onUnLoaded(&owner);
    EXPECT_EQ(owner.getResourceCount(), 0u);
    EXPECT_EQ(main->getClientCount(), 0);
    EXPECT_EQ(material.getTexture(TEXSET_ID_DIFFUSE), nullptr);
    EXPECT_EQ(material.getShaderTemplate(), &GFXMaterialShader_Template::defaultTpl);
    EXPECT_EQ(material.getBlendMode(), 2u);
    EXPECT_EQ(m_database->getReleasedCount(), 1u);
}

TEST_F(SerializableMaterialTest, EmptyPathsGiveTheDefaultTemplateAndNoTextures)
{
    const char* const onlyNinth[9] = {nullptr, nullptr, nullptr, nullptr,        nullptr,
                                      nullptr, nullptr, nullptr, "tex/ninth.tga"};
    GFXMaterialSerializable material;
    ASSERT_TRUE(readMaterial(materialBytes(onlyNinth, "", "").data, material));
    EXPECT_EQ(material.getTexturePathSet().m_paths[8], Path("tex/ninth.tga"));
    material.onLoaded(nullptr);
    for (u32 slot = 0; slot < TEXSET_ID_COUNT; ++slot)
        EXPECT_EQ(material.getTexture(static_cast<TextureSetSubID>(slot)), nullptr) << slot;
    const GFXMaterialShader_Template* tpl = material.getShaderTemplate();
    EXPECT_EQ(tpl, &GFXMaterialShader_Template::defaultTpl);
    EXPECT_EQ(material.getBlendMode(), 2u);
    EXPECT_EQ(material.getMaterialType(), 0u);
    EXPECT_TRUE(tpl->m_standardPasses);
    EXPECT_EQ(tpl->m_reflection, -1);
    material.onUnLoaded(nullptr);
    EXPECT_EQ(m_database->getReleasedCount(), 0u);
}

TEST_F(SerializableMaterialTest, WriterAndTruncatedInput)
{
    const char* const textures[9] = {"tex/main.tga", nullptr, nullptr, nullptr, nullptr,
                                     nullptr,        nullptr, nullptr, nullptr};
    const std::string bytes = materialBytes(textures, "fx/", "a.msh").data;
    GFXMaterialSerializable material;
    ASSERT_TRUE(readMaterial(bytes, material));

    // The engine's writer lays out the same bytes (the block's first value is
    // written for both cooked values).
    material.getSerializedParam().m_values[0] = 2.0f;
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    material.Serialize(&writer, ESerialize_Data_Load);
    std::string expected = s_dataVersion + bytes;
    MaterialBytes two;
    two.f32be(2.0f);
    const size_t paramAt = expected.size() - 5 * 4 - 2 * 4;
    expected.replace(paramAt + 4, 4, two.data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength())),
              expected);

    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(3)})
    {
        ZOR::Test::LogLineCapture log;
        GFXMaterialSerializable truncated;
        EXPECT_FALSE(readMaterial(bytes.substr(0, cut), truncated)) << cut;
    }
}
