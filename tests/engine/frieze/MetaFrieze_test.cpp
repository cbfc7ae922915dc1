// Meta-friezes: which fields the load flags carry, the passive load and the
// template prefetch.

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/MetaFrieze.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdateElement.h"

#include <gtest/gtest.h>

#include <string>

namespace ZOR
{
namespace
{
using Bytes = std::string;

Bytes writeMeta(MetaFrieze& meta, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    meta.Serialize(&writer, flags);
    return Bytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool readMeta(MetaFrieze& meta, const Bytes& bytes, u32 flags)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()));
    archive.setPosition(0);
    archive.setReading(true);
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    meta.Serialize(&reader, flags);
    return !reader.hasFailed() && archive.getPosition() == archive.getLength();
}

void fill(MetaFrieze& meta)
{
    meta.m_points.addPoint(Vec2d(1.0f, 2.0f));
    meta.m_points.addPoint(Vec2d(3.0f, 4.0f));
    meta.m_objectPaths.push_back(ObjectPath(String8("a|b")));
    GFXPrimitiveParam param;
    param.m_shaderValue0 = 0.25f;
    meta.m_primitiveParams.push_back(param);
    meta.m_metaValueA = 7;
    meta.setTemplatePath(Path("world/meta/group.mcg"));
    meta.m_metaFlagA = true;
    meta.m_metaFlagB = true;
    meta.m_metaValueB = 9;
    meta.m_metaFlagC = true;
}
} // namespace

TEST(MetaFriezeTest, LoadFlagsSelectTheCarriedFields)
{
    struct Case
    {
        u32 flags;
        bool points;
        bool objects;
        bool valueA;
    };
    const Case cases[] = {
        {0x40, true, true, true},
        {0x80, true, true, true},
        {0x04, false, false, false},
        {0x10, true, false, false},
        {0x50, true, true, false},
        {0x40 | 0x800, false, false, false},
        {0x80 | 0x1000, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        MetaFrieze source;
        fill(source);
        MetaFrieze copy;
        ASSERT_TRUE(readMeta(copy, writeMeta(source, c.flags), c.flags));
        EXPECT_EQ(copy.m_points.getPosCount(), c.points ? 2u : 0u);
        if (c.points)
        {
            EXPECT_EQ(copy.m_points.getPosAt(1).x, 3.0f);
        }
        ASSERT_EQ(copy.m_objectPaths.size(), c.objects ? 1u : 0u);
        ASSERT_EQ(copy.m_primitiveParams.size(), c.objects ? 1u : 0u);
        if (c.objects)
        {
            EXPECT_EQ(copy.m_primitiveParams[0].m_shaderValue0, 0.25f);
        }
        EXPECT_EQ(copy.m_metaValueA, c.valueA ? 7u : 0u);
        // Fields 5 to 9 travel under every flag.
        EXPECT_EQ(copy.getTemplatePath(), Path("world/meta/group.mcg"));
        EXPECT_TRUE(copy.m_metaFlagA);
        EXPECT_TRUE(copy.m_metaFlagB);
        EXPECT_EQ(copy.m_metaValueB, 9u);
        EXPECT_TRUE(copy.m_metaFlagC);
    }
}

TEST(MetaFriezeTest, SceneFileCarriesItsMetaFriezesWhole)
{
    Scene scene;
    MetaFrieze* meta = new MetaFrieze();
    fill(*meta);
    scene.addMetaFrieze(meta);
    ArchiveMemory written;
    ASSERT_TRUE(scene.writeSceneFile(written, Scene::WriteFlags));
    ArchiveMemory input(written.getData(), static_cast<i32>(written.getLength()));
    Scene copy;
    ASSERT_TRUE(copy.readSceneFile(input));
    ASSERT_EQ(copy.getMetaFriezes().size(), 1u);
    const MetaFrieze& read = *copy.getMetaFriezes()[0];
    EXPECT_EQ(read.getObjectKind(), MetaFrieze::MetaFriezeObjectKind);
    EXPECT_EQ(read.m_points.getPosCount(), 2u);
    EXPECT_EQ(read.m_objectPaths.size(), 1u);
    EXPECT_EQ(read.m_primitiveParams.size(), 1u);
    EXPECT_EQ(read.m_metaValueA, 7u);
    EXPECT_EQ(read.getTemplatePath(), Path("world/meta/group.mcg"));
    EXPECT_EQ(read.m_metaValueB, 9u);
}

TEST(MetaFriezeTest, DefaultsAndTemplateParameters)
{
    MetaFrieze meta;
    EXPECT_EQ(meta.getObjectKind(), MetaFrieze::MetaFriezeObjectKind);
    EXPECT_EQ(meta.m_metaValueB, 0xFFFFFFFFu);
    EXPECT_FALSE(meta.m_metaFlagA || meta.m_metaFlagB || meta.m_metaFlagC);
    EXPECT_STREQ(MetaFrieze::GetClassNameStatic(), "MetaFrieze");
    EXPECT_STREQ(MetaFriezeConfig::GetClassNameStatic(), "MetaFriezeConfig");
    const MetaFriezeParams params;
    EXPECT_EQ(params.m_paramValueA, 0.0f);
    EXPECT_EQ(params.m_paramValueB, 1.0f);
}

TEST(MetaFriezeTest, LoadsPassivelyIntoUpdateGroupZeroWithOrWithoutTemplate)
{
    for (const char* path : {"", "world/meta/missing.mcg"})
    {
        SCOPED_TRACE(path);
        MetaFrieze meta;
        meta.setTemplatePath(Path(path));
        WorldUpdateElement element;
        element.setUpdateGroup(5);
        meta.setWorldUpdateElement(&element);
        meta.onLoaded(Pickable::HotReloadType_Default);
        meta.onFinalizeLoad(false);
        EXPECT_EQ(element.getUpdateGroup(), 0u);
        EXPECT_EQ(meta.getTemplate(), nullptr);
        EXPECT_EQ(meta.getConfig(), nullptr);
        meta.onDestroy(false);
        meta.setWorldUpdateElement(nullptr);
    }
}

TEST(MetaFriezeTest, TemplatePrefetchReportsSuccess)
{
    PrefetchFactory::Params params{};
    EXPECT_TRUE(PrefetchMcg(Path("world/meta/group.mcg"), params));
}
} // namespace ZOR
