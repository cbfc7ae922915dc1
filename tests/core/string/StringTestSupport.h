#pragma once

#include "core/string/String8.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

namespace ZOR::test
{
// The test thread plays the main thread: engine index 0, pools created, as
// the application framework's constructor does.
class StringPools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
    }
    void TearDown() override
    {
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }
};
} // namespace ZOR::test
