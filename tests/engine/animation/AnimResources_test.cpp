#include "AnimArchiveTestSupport.h"
#include "MemoryFileManager.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/animation/AnimMeshVertexResource.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPatchBankResource.h"
#include "engine/animation/AnimPrefetch.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZOR;
using AnimTest::Bytes;

namespace
{
// Serves the fixtures under anim/ and counts the opens.
class AnimFiles : public InMemoryFileManager
{
public:
    AnimFiles()
    {
        putFixture("anim/hero.skl", "skeleton.skl");
        putFixture("anim/hero.pbk", "patchbank.pbk");
        putFixture("anim/fx.asc", "meshvertex.asc");
        putFixture("anim/short.skl", "bad/skeleton_short.skl");
        putFixture("anim/five.pbk", "bad/patchbank_five_points.pbk");
        putFixture("anim/wrong.skl", "patchbank.pbk");
        put(Path("anim/empty.skl"), std::string());
        put(Path("anim/empty.asc"), std::string());
        put(Path("anim/walk.anm"), std::string("track"));
    }
    void putFixture(const char* path, const char* fixture) { put(Path(path), AnimTest::readFixture(fixture)); }
    File* openFile(const Path& path, u32 mode) override
    {
        ++m_opens;
        return InMemoryFileManager::openFile(path, mode);
    }
    int m_opens = 0;
};

// Lets a test mark a resource as the manager marks a loaded one.
template <typename R>
struct Marked : R
{
    using R::R;
    void markLoaded() { this->m_physicallyLoaded = true; }
};

class AnimResourcesTest : public ::testing::Test
{
protected:
    AnimFiles m_files;
    AnimManager m_anims;
};
} // namespace

TEST_F(AnimResourcesTest, SkeletonLoadsPostProcessesAndFlushes)
{
    AnimSkeletonResource resource(Path("anim/hero.skl"));
    EXPECT_EQ(resource.getType(), Resource::ResourceType_AnimSkeleton);
    resource.flushPhysicalData(); // nothing to flush
    EXPECT_EQ(resource.getSkeleton(), nullptr);
    ASSERT_TRUE(resource.tryLoadFile());
    AnimSkeleton* skeleton = resource.getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getBoneCount(), 4u);
    EXPECT_EQ(skeleton->m_boneOrder.size(), 4u) << "postProcess ran";
    EXPECT_EQ(skeleton->m_minimalBones.size(), 3u);
    resource.flushPhysicalData();
    EXPECT_EQ(resource.getSkeleton(), nullptr);
    resource.flushPhysicalData();
    ASSERT_TRUE(resource.tryLoadFile()) << "loads again after a flush";
    EXPECT_NE(resource.getSkeleton(), nullptr);
}

// Missing, empty, short and damaged files and other extensions load nothing
// and leave no data; another extension is refused before any file is opened.
TEST_F(AnimResourcesTest, FailedLoadsLeaveNoData)
{
    for (const char* path : {"anim/none.skl", "anim/empty.skl", "anim/short.skl", "anim/wrong.skl"})
    {
        AnimSkeletonResource resource{Path(path)};
        EXPECT_FALSE(resource.tryLoadFile()) << path;
        EXPECT_EQ(resource.getSkeleton(), nullptr) << path;
    }
    AnimPatchBankResource five(Path("anim/five.pbk"));
    EXPECT_FALSE(five.tryLoadFile());
    EXPECT_EQ(five.getPatchBank(), nullptr);
    AnimMeshVertexResource empty(Path("anim/empty.asc"));
    EXPECT_FALSE(empty.tryLoadFile());
    EXPECT_EQ(empty.getMeshVertex(), nullptr);

    const int opens = m_files.m_opens;
    AnimSkeletonResource bank(Path("anim/hero.pbk"));
    AnimPatchBankResource skeleton(Path("anim/hero.skl"));
    AnimMeshVertexResource noExtension(Path("anim/hero"));
    AnimTrackResource notATrack(Path("anim/hero.skl"));
    EXPECT_FALSE(bank.tryLoadFile());
    EXPECT_FALSE(skeleton.tryLoadFile());
    EXPECT_FALSE(noExtension.tryLoadFile());
    EXPECT_FALSE(notATrack.tryLoadFile());
    EXPECT_EQ(m_files.m_opens, opens);
}

// The extension must be the three letters exactly, case included; paths fold
// their text to lower case, so a path written in capitals names the same
// file and loads.
TEST_F(AnimResourcesTest, ExtensionsCompareExactly)
{
    struct Case
    {
        const char* extension;
        bool matches;
    };
    for (const Case& c : {Case{"anm", true}, Case{"ANM", false}, Case{"Anm", false}, Case{"an", false},
                          Case{"anmx", false}, Case{"", false}})
        EXPECT_EQ(AnimArchive::hasExtension(String8(c.extension), "anm"), c.matches) << c.extension;
    EXPECT_FALSE(AnimArchive::hasExtension(String8(""), ""));

    AnimSkeletonResource capitals(Path("ANIM/HERO.SKL"));
    EXPECT_TRUE(capitals.tryLoadFile());
}

namespace
{
// A file whose reads stop short of its length.
class ShortFile : public FileMemoryShared
{
public:
    using FileMemoryShared::FileMemoryShared;
    bool read(void* dst, u32 n, u32* got) override
    {
        const bool ok = FileMemoryShared::read(dst, n > 8 ? n - 8 : n, got);
        return ok;
    }
};

class ShortReadFiles : public AnimFiles
{
public:
    File* openFile(const Path& path, u32 mode) override
    {
        File* whole = AnimFiles::openFile(path, mode);
        if (whole == nullptr)
            return nullptr;
        const u64 length = whole->getLength();
        void* data = Memory::malloc(length + 1);
        u32 got = 0;
        // A short read shows in the bytes the cases compare.
        static_cast<void>(whole->read(data, static_cast<u32>(length), &got));
        closeFile(whole);
        return new ShortFile(data, length, true);
    }
};
} // namespace

// A read that brings fewer bytes than the file's length fails the load,
// even when the bytes read would parse.
TEST(AnimResources, ShortReadsFailTheLoad)
{
    ShortReadFiles files;
    AnimManager anims;
    const Bytes whole = AnimTest::readFixture("skeleton_nobank.skl");
    Bytes padded = whole;
    padded.resize(whole.size() + 8, 0);
    files.put(Path("anim/padded.skl"), padded);
    AnimSkeletonResource resource(Path("anim/padded.skl"));
    EXPECT_FALSE(resource.tryLoadFile());
    EXPECT_EQ(resource.getSkeleton(), nullptr);

    AnimFiles fullReads;
    fullReads.put(Path("anim/padded.skl"), padded);
    EXPECT_TRUE(resource.tryLoadFile()) << "read whole, the padded file loads";
}

TEST_F(AnimResourcesTest, PatchBankAndMeshVertexLoad)
{
    AnimPatchBankResource bank(Path("anim/hero.pbk"));
    ASSERT_TRUE(bank.tryLoadFile());
    ASSERT_NE(bank.getPatchBank(), nullptr);
    EXPECT_EQ(bank.getPatchBank()->m_templates.size(), 2u);
    EXPECT_EQ(bank.getPatchBank()->m_templates[0]->m_bones[1].m_mainSkeletonIndex, -1) << "postProcess ran";

    Marked<AnimMeshVertexResource> meshVertex(Path("anim/fx.asc"));
    ASSERT_TRUE(meshVertex.tryLoadFile());
    AnimMeshVertex* data = meshVertex.getMeshVertex();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getAnimCount(), 2u);

    // Already loaded with its data: true at once, nothing read.
    meshVertex.markLoaded();
    const int opens = m_files.m_opens;
    EXPECT_TRUE(meshVertex.tryLoadFile());
    EXPECT_EQ(m_files.m_opens, opens);
    EXPECT_EQ(meshVertex.getMeshVertex(), data);
    // Marked loaded but flushed: read again.
    meshVertex.flushPhysicalData();
    EXPECT_TRUE(meshVertex.tryLoadFile());
    EXPECT_EQ(m_files.m_opens, opens + 1);
}

// Through the resource manager: a good skeleton arrives with its data, a
// damaged one fails and holds none.
TEST_F(AnimResourcesTest, ManagerLoadsSkeletons)
{
    ResourceManager manager;
    const ResourceID good = manager.newResourceFromFile(Resource::ResourceType_AnimSkeleton, Path("anim/hero.skl"));
    const ResourceID bad = manager.newResourceFromFile(Resource::ResourceType_AnimSkeleton, Path("anim/short.skl"));
    manager.loadResource(good);
    manager.loadResource(bad);
    manager.synchronize();
    manager.processPendingLoading();
    manager.synchronize();
    EXPECT_TRUE(good.getResource()->isPhysicallyLoaded());
    EXPECT_NE(static_cast<AnimSkeletonResource*>(good.getResource())->getSkeleton(), nullptr);
    EXPECT_EQ(bad.getResource()->getState(), Resource::ResourceState_Failed);
    EXPECT_EQ(static_cast<AnimSkeletonResource*>(bad.getResource())->getSkeleton(), nullptr);
    for (const ResourceID& id : {good, bad})
    {
        manager.unloadResource(id);
        manager.releaseResource(id);
    }
    manager.synchronize();
}

TEST_F(AnimResourcesTest, PathTableRecordsAndReplaces)
{
    EXPECT_TRUE(m_anims.getPath(StringID(7)).isEmpty());
    m_anims.setPathStringID(Path("anim/walk.anm"), StringID(7));
    m_anims.setPathStringID(Path("anim/run.anm"), StringID(8));
    EXPECT_EQ(m_anims.getPath(StringID(7)), Path("anim/walk.anm"));
    m_anims.setPathStringID(Path("anim/jump.anm"), StringID(7));
    EXPECT_EQ(m_anims.getPath(StringID(7)), Path("anim/jump.anm"));
    EXPECT_EQ(m_anims.getPath(StringID(8)), Path("anim/run.anm"));
    EXPECT_TRUE(m_anims.getPath(StringID(9)).isEmpty());
}

TEST(AnimPrefetch, DepAndMeshVertexReportSuccess)
{
    PrefetchFactory::Params params;
    const Path path("anim/x.dep");
    EXPECT_TRUE(PrefetchDep(path, params));
    EXPECT_TRUE(PrefetchAnimMeshVertex(path, params));
    EXPECT_FALSE(PrefetchSkeleton(path, params));
    EXPECT_FALSE(PrefetchPatchBank(path, params));
}

TEST(AnimMeshVertexArchive, FixtureReadsAndRoundTrips)
{
    AnimMeshVertex data;
    const Bytes fixture = AnimTest::readFixture("meshvertex.asc");
    ASSERT_TRUE(AnimTest::readBytes(data, fixture));
    ASSERT_EQ(data.getAnimCount(), 2u);
    EXPECT_EQ(data.m_animFrames[0].size(), 2u);
    EXPECT_EQ(data.m_animFrames[0][1].m_firstPatch, 1u);
    EXPECT_EQ(data.m_animFrames[0][1].m_patchCount, 2u);
    EXPECT_EQ(data.m_quadValues.size(), 2u);
    ASSERT_EQ(data.m_uvAlternatives.size(), 2u);
    EXPECT_EQ(data.m_uvAlternatives[1][0], 3u);
    EXPECT_EQ(data.m_animBounds[1].m_min, Vec2d(-2.0f, -2.0f));
    EXPECT_EQ(data.m_uvs[2], Vec2d(0.25f, 0.75f));
    ASSERT_EQ(data.m_patches.size(), 3u);
    EXPECT_EQ(data.m_patches[0].m_alphaIndices, 0x00FFu);
    EXPECT_EQ(data.m_patches[1].m_uvIndex, 4u);
    EXPECT_EQ(data.m_patches[2].m_corners[2], Vec2d(1.0f, 1.0f));

    EXPECT_EQ(data.getAnimIndexByFriendly(StringID("run")), 1u);
    EXPECT_EQ(data.getAnimIndexByFriendly(StringID("fly")), 0xFFFFFFFFu);
    EXPECT_EQ(data.getVertexCount(0, 7), 8u) << "frame 7 of 2 draws frame 1";
    EXPECT_EQ(data.getVertexCount(1, 0), 0u);
    EXPECT_EQ(data.getVertexCount(2, 0), 0u);

    EXPECT_EQ(AnimTest::writeBytes(data), fixture);
}

// A frame run past the patches and texture coordinates past the list are
// refused, as is every cut; a box missing for an animation is not a fault.
TEST(AnimMeshVertexArchive, DamagedArchivesAreRefused)
{
    AnimMeshVertex oneBox;
    EXPECT_TRUE(AnimTest::readBytes(oneBox, AnimTest::readFixture("meshvertex_boxes.asc")));
    EXPECT_EQ(oneBox.getAnimCount(), 2u);
    EXPECT_EQ(oneBox.m_animBounds.size(), 1u);
    for (const char* name : {"bad/meshvertex_run.asc", "bad/meshvertex_uv.asc", "bad/meshvertex_short.asc"})
    {
        AnimMeshVertex data;
        EXPECT_FALSE(AnimTest::readBytes(data, AnimTest::readFixture(name))) << name;
        EXPECT_EQ(data.getAnimCount(), 0u) << name;
        EXPECT_TRUE(data.m_patches.empty()) << name;
    }
    const Bytes whole = AnimTest::readFixture("meshvertex.asc");
    for (size_t length = 0; length < whole.size(); ++length)
    {
        AnimMeshVertex data;
        ASSERT_FALSE(AnimTest::readBytes(data, Bytes(whole.begin(), whole.begin() + static_cast<long>(length))))
            << length;
    }
}
