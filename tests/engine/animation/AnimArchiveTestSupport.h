#pragma once

// Reading the animation fixtures of tests/data/animation (written by its
// make_fixtures.py, independently of the engine's writer) and reading or
// writing an animation archive object from or to bytes.

#include "TestData.h"
#include "cook/AnimArchiveWriter.h"
#include "core/archive/ArchiveMemory.h"
#include "engine/animation/AnimationSerialize.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ZOR::AnimTest
{
using Bytes = std::vector<u8>;

inline Bytes readFixture(const std::string& name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/animation/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The reading half of a load (serialize and link, no postProcess).
inline bool readBytes(AnimationSerialize& object, const Bytes& bytes)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    return object.readFromArchive(archive, false);
}

// The project's writer (link keys numbered in stream order).
inline Bytes writeBytes(AnimationSerialize& object)
{
    Bytes bytes;
    EXPECT_TRUE(Cook::writeAnimArchive(object, bytes));
    return bytes;
}
} // namespace ZOR::AnimTest
