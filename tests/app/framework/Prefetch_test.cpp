// The prefetch functions bound to file extensions at start-up.

#include "appFramework/ApplicationFramework.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/boot/PrefetchFactory.h"
#include "engine/display/DisplayPrefetch.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace ZOR::Test
{
namespace
{
TEST(PrefetchRegistration, SixteenExtensionsWithSharedFunctions)
{
    PrefetchFactory::clear();
    {
        ApplicationFramework framework;
        framework.registerPrefetch();
        EXPECT_EQ(PrefetchFactory::getCallbackCount(), 16u);
        const char* extensions[] = {"tpl", "dep", "fcg", "mcg", "gmt", "isc", "tsc", "png",
                                    "tga", "skl", "anm", "asc", "pbk", "m3d", "s3d", "a3d"};
        for (const char* extension : extensions)
            EXPECT_NE(PrefetchFactory::getCallback(String8(extension)), nullptr) << extension;
        EXPECT_EQ(PrefetchFactory::getCallback(String8("tpl")), &PrefetchAct);
        EXPECT_EQ(PrefetchFactory::getCallback(String8("isc")), &Scene::PrefetchScene);
        EXPECT_EQ(PrefetchFactory::getCallback(String8("tsc")), &Scene::PrefetchScene);
        EXPECT_EQ(PrefetchFactory::getCallback(String8("png")), &PrefetchTexture);
        EXPECT_EQ(PrefetchFactory::getCallback(String8("tga")), &PrefetchTexture);
        EXPECT_EQ(PrefetchFactory::getCallback(String8("xyz")), nullptr);
        // A scene file prefetches nothing.
        PrefetchFactory::Params params;
        EXPECT_FALSE(PrefetchFactory::prefetch(Path("maps/harbour.isc"), params));
        PrefetchFactory::clear();
    }
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR::Test
