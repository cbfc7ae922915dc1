// 3D animation sets and lists: entries resolved against their loaded clips,
// look-ups, the cooked form of the set template, and the list's sentinels.

#include "LogLineCapture.h"

#include "BigEndianBytes.h"
#include "MemoryFileManager.h"
#include "cook/Animation3DWriter.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DList.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/animation3D/Animation3DSet.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// A clip of frames 10 to 40 at 30 per second, with a block.
Animation3D* makeClip()
{
    Animation3D* clip = new Animation3D;
    clip->m_frequency = 30;
    clip->m_startFrame = 10;
    clip->m_endFrame = 40;
    const u8 block[4] = {1, 2, 3, 4};
    clip->setBlock(block, 4);
    return clip;
}

// A resource whose clip counts as handed back by the resource manager.
struct LoadedClipResource : Animation3DResource
{
    explicit LoadedClipResource(const char* path, bool loaded = true) : Animation3DResource(Path(path))
    {
        setAnimation(makeClip());
        m_physicallyLoaded = loaded;
    }
};

Animation3DInfo_Template entry(const char* name, const char* path)
{
    Animation3DInfo_Template e;
    e.m_name = StringID(name);
    e.m_animationPath = Path(path);
    return e;
}

class Animation3DSetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { String8::createThreadsData(); }
    // What the loads log is not read.
    ZOR::Test::LogLineCapture m_quiet;
};
} // namespace

TEST_F(Animation3DSetTest, TemplateResolvesOnceItsClipsHaveLoaded)
{
    InMemoryFileManager files;
    ResourceManager manager;
    manager.setUnloadDelay(ResourceManager::StateMode_Default, 0.0f);
    ResourceContainer container;
    manager.registerResourceContainer(&container, "");
    auto frame = [&manager]
    {
        manager.synchronize();
        if (manager.getQueuedCount() != 0)
            manager.processPendingLoading();
        manager.synchronize();
    };

    Animation3DSet_Template setTemplate;
    setTemplate.m_infos.push_back(entry("walk", "anims/walk.a3d"));
    setTemplate.m_infos.push_back(entry("run", "anims/run.a3d"));
    setTemplate.postSerialize(&container);
    ASSERT_EQ(container.getResourceCount(), 2u);
    ASSERT_TRUE(setTemplate.m_infos[0].m_animationResource.isValid());
    Animation3D* clip = makeClip();
    std::vector<u8> bytes;
    ASSERT_TRUE(Cook::writeAnimation3D(*clip, bytes));
    delete clip;
    files.put(setTemplate.m_infos[0].m_animationResource.getResource()->getCookedPath(), bytes);

    Animation3DSet set;
    set.setTemplate(&setTemplate);
    // Nothing loaded yet: unresolved, and tried again on the next call.
    EXPECT_FALSE(set.resolve());
    EXPECT_FALSE(set.isResolved());

    container.loadResources();
    frame();
    // The first entry resolves; the second's file is missing.
    String8 error;
    EXPECT_FALSE(setTemplate.resolve(error));
    EXPECT_STREQ(error.cStr(), "anims/run.a3d");
    EXPECT_FALSE(set.isResolved());
    const Animation3DInfo_Template& walk = setTemplate.m_infos[0];
    EXPECT_NEAR(walk.m_endTime, 40.0f / 30.0f, 1e-6f);
    EXPECT_EQ(walk.m_startTime, 0.0f);
    EXPECT_EQ(walk.getFrameLength(), 30);
    EXPECT_EQ(walk.getFrequency(), 30.0f);
    EXPECT_EQ(set.getAnimation3DInfo(0)->getAnimation3D(), walk.getAnimation3D());

    // After a failure the later entries are not attempted.
    Animation3DSet_Template failingFirst;
    failingFirst.m_infos.push_back(entry("run", "anims/run.a3d"));
    failingFirst.m_infos.push_back(entry("walk", "anims/walk.a3d"));
    EXPECT_FALSE(failingFirst.resolve(error));
    EXPECT_EQ(failingFirst.m_infos[1].m_endTime, 0.0f);

    setTemplate.m_infos.resize(1);
    EXPECT_TRUE(set.resolve());
    EXPECT_TRUE(set.isResolved());

    set.clear();
    container.unloadResources();
    container.clear();
    manager.unregisterResourceContainer(&container);
    for (int i = 0; i < 4; ++i)
        frame();
}

TEST_F(Animation3DSetTest, SetListsTemplateThenLocalEntries)
{
    LoadedClipResource walkClip("anims/walk.a3d");
    Animation3DSet_Template setTemplate;
    setTemplate.m_infos.push_back(entry("walk", "anims/walk.a3d"));
    setTemplate.m_infos.push_back(entry("idle", "anims/idle.a3d"));
    setTemplate.m_infos.push_back(entry("walk", "anims/walk2.a3d"));
    setTemplate.m_infos[0].m_animationResource = ResourceID(&walkClip);

    Animation3DSet set;
    set.m_localInfos.push_back(entry("jump", "anims/jump.a3d"));
    set.setTemplate(&setTemplate);
    set.processLocalAnim();
    ASSERT_EQ(set.getAnimation3DInfoCount(), 4u);
    EXPECT_EQ(set.getAnimation3DInfo(3)->getTemplate(), &set.m_localInfos[0]);
    EXPECT_EQ(set.getAnimation3DInfo(-1), nullptr);
    EXPECT_EQ(set.getAnimation3DInfo(4), nullptr);
    EXPECT_EQ(set.getAnimation3DInfoIndexByName(StringID("walk")), 0);
    EXPECT_EQ(set.getAnimation3DInfoIndexByName(StringID("jump")), 3);
    EXPECT_EQ(set.getAnimation3DInfoIndexByName(StringID("swim")), -1);
    EXPECT_EQ(set.getAnimation3DInfoIndexByPath(Path("anims/walk2.a3d")), 2);
    EXPECT_EQ(set.getAnimation3DInfoIndexByPath(Path("anims/swim.a3d")), -1);

    // Without a resource manager an entry resolves against the resource it
    // keeps; entries without a loaded clip answer 0.
    String8 error;
    EXPECT_TRUE(setTemplate.m_infos[0].resolve(error));
    EXPECT_NEAR(setTemplate.m_infos[0].m_endTime, 1.3333334f, 1e-6f);
    EXPECT_EQ(setTemplate.m_infos[1].getFrameLength(), 0);
    EXPECT_EQ(setTemplate.m_infos[1].getFrequency(), 0.0f);
    EXPECT_FALSE(set.resolve());

    // A template resolved already is not resolved again.
    setTemplate.m_resolved = true;
    EXPECT_TRUE(set.resolve());
    set.setTemplate(&setTemplate);
    EXPECT_EQ(set.getAnimation3DInfoCount(), 3u);
    set.clear();
    EXPECT_EQ(set.getAnimation3DInfoCount(), 0u);
    EXPECT_EQ(set.getTemplate(), nullptr);
    EXPECT_FALSE(set.resolve());
}

TEST_F(Animation3DSetTest, CookedEntriesReadInFieldOrder)
{
    BigEndianBytes bytes;
    bytes.u32be(1); // the serializer's data version
    bytes.u32be(2); // entries
    for (u32 i = 0; i < 2; ++i)
    {
        bytes.u32be(0x1000 + i); // name
        bytes.u32be(6);
        bytes.data += "anims/"; // directory
        bytes.u32be(i == 0 ? 8 : 0);
        bytes.data += i == 0 ? "walk.a3d" : "";
        bytes.u32be(0xABCD0000 + i).u32be(0); // path id and flags
        bytes.f32be(1.5f);                    // playRate
        bytes.u32be(1).u32be(0).u32be(1).u32be(i);
        bytes.f32be(-2.0f); // infoValue
        bytes.u32be(1);     // infoFlag
    }
    const std::string& text = bytes.data;
    ArchiveMemory archive(reinterpret_cast<const u8*>(text.data()), static_cast<i32>(text.size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    Animation3DSet_Template setTemplate;
    setTemplate.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_EQ(setTemplate.m_infos.size(), 2u);
    const Animation3DInfo_Template& first = setTemplate.m_infos[0];
    EXPECT_EQ(first.m_name, StringID(0x1000u));
    EXPECT_EQ(first.m_animationPath, Path("anims/walk.a3d"));
    EXPECT_EQ(first.m_playRate, 1.5f);
    EXPECT_TRUE(first.m_loop);
    EXPECT_FALSE(first.m_reverse);
    EXPECT_TRUE(first.m_procedural);
    EXPECT_FALSE(first.m_proceduralAlt);
    EXPECT_TRUE(setTemplate.m_infos[1].m_proceduralAlt);
    EXPECT_EQ(first.m_infoValue, -2.0f);
    EXPECT_TRUE(first.m_infoFlag);

    ArchiveMemory out;
    CSerializerObjectBinary writer;
    writer.Init(&out, false);
    setTemplate.Serialize(&writer, ESerialize_Data_Load);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.getData()), static_cast<size_t>(out.getLength())), text);
}

TEST_F(Animation3DSetTest, ListAnswersPerIndexWithItsSentinels)
{
    Animation3DList list;
    EXPECT_EQ(list.getAnimation3DFrequency(0), 3.4028235e38f);
    EXPECT_EQ(list.getAnimation3DFrameLength(0), -1);
    EXPECT_EQ(list.getAnimation3D(0), nullptr);
    EXPECT_EQ(list.findAnim(Path("anims/walk.a3d")), -1);

    LoadedClipResource walk("anims/walk.a3d");
    LoadedClipResource pending("anims/run.a3d", false);
    list.reserve(2);
    list.push_back(ResourceID(&pending));
    list.push_back(ResourceID(&walk));
    EXPECT_TRUE(list.isInList(ResourceID(&walk)));
    EXPECT_FALSE(list.isInList(ResourceID()));
    EXPECT_EQ(list.findAnim(Path("anims/walk.a3d")), 1);
    // The end frame, not the length.
    EXPECT_EQ(list.getAnimation3DFrameLength(1), 40);
    EXPECT_EQ(list.getAnimation3DFrequency(1), 30.0f);
    EXPECT_EQ(list.getAnimation3D(1), walk.getAnimation());
    // A clip whose load has not been handed back is not there yet.
    EXPECT_EQ(list.getAnimation3D(0), nullptr);
    EXPECT_EQ(list.getAnimation3DFrameLength(0), -1);
    EXPECT_EQ(list.getAnimation3DFrequency(-1), 3.4028235e38f);
    EXPECT_EQ(list.getAnimation3D(2), nullptr);
}
