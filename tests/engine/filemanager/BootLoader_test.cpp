#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/boot/BootLoader.h"
#include "engine/boot/PrefetchFactory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
std::vector<u32> g_calls;
u32 g_lastStep = 0;             // steps up to this one succeed
u32 g_blockedStep = 0xFFFFFFFF; // this step fails while set

bool step(u32 number)
{
    g_calls.push_back(number);
    if (number == g_blockedStep)
        return false;
    return number <= g_lastStep;
}

class BootLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_blockedStep = 0xFFFFFFFF;
    }
    void TearDown() override { BootLoader::init(nullptr); }
};

TEST_F(BootLoaderTest, UpdateBeforeInitDoesNothing)
{
    BootLoader::init(nullptr);
    BootLoader::update();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(BootLoader::getCurrentStep(), 0u);
}

TEST_F(BootLoaderTest, SucceedingStepsRunInOneFrameThenTheLastIsPolled)
{
    g_lastStep = 4;
    BootLoader::init(&step);
    BootLoader::update();
    EXPECT_EQ(g_calls, (std::vector<u32>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(BootLoader::getCurrentStep(), 5u);
    g_calls.clear();
    BootLoader::update();
    BootLoader::update();
    EXPECT_EQ(g_calls, (std::vector<u32>{5, 5}));
}

TEST_F(BootLoaderTest, AFailingStepIsRetriedEachFrameThenTheRestFollow)
{
    g_lastStep = 4;
    g_blockedStep = 2;
    BootLoader::init(&step);
    BootLoader::update();
    BootLoader::update();
    EXPECT_EQ(g_calls, (std::vector<u32>{0, 1, 2, 2}));
    g_calls.clear();
    g_blockedStep = 0xFFFFFFFF;
    BootLoader::update();
    EXPECT_EQ(g_calls, (std::vector<u32>{2, 3, 4, 5}));

    // init starts the sequence over.
    g_calls.clear();
    BootLoader::init(&step);
    EXPECT_EQ(BootLoader::getCurrentStep(), 0u);
}

bool prefetchTrue(const Path&, PrefetchFactory::Params&)
{
    return true;
}

bool prefetchFalse(const Path&, PrefetchFactory::Params&)
{
    return false;
}

TEST(PrefetchFactoryTest, AnExtensionKeepsItsFirstFunction)
{
    String8::createThreadsData();
    PrefetchFactory::clear();
    EXPECT_TRUE(PrefetchFactory::registerCallback(String8("png"), &prefetchTrue));
    EXPECT_FALSE(PrefetchFactory::registerCallback(String8("png"), &prefetchFalse));
    EXPECT_TRUE(PrefetchFactory::registerCallback(String8("tga"), &prefetchFalse));
    EXPECT_EQ(PrefetchFactory::getCallbackCount(), 2u);
    EXPECT_EQ(PrefetchFactory::getCallback(String8("png")), &prefetchTrue);
    EXPECT_EQ(PrefetchFactory::getCallback(String8("tga")), &prefetchFalse);
    EXPECT_EQ(PrefetchFactory::getCallback(String8("m3d")), nullptr);

    PrefetchFactory::Params params;
    EXPECT_TRUE(PrefetchFactory::prefetch(Path("textures/sky.png"), params));
    EXPECT_FALSE(PrefetchFactory::prefetch(Path("textures/sky.tga"), params));
    EXPECT_FALSE(PrefetchFactory::prefetch(Path("textures/sky.m3d"), params));
    PrefetchFactory::clear();
    EXPECT_EQ(PrefetchFactory::getCallbackCount(), 0u);
    String8::deleteThreadsData();
}
} // namespace
