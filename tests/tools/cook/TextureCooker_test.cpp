#include "cook/BundleWriter.h"
#include "cook/LevelCooker.h"
#include "cook/TextureCooker.h"

#include "TestData.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlasManager.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Json = std::unique_ptr<cJSON, void (*)(cJSON*)>;

Json parse(const char* text)
{
    return Json(cJSON_Parse(text), &cJSON_Delete);
}

struct TextureCookerTest : ::testing::Test
{
    void TearDown() override { String8::deleteThreadsData(); }
};

// The image of tests/data/cook/make_texture.py: opaque, translucent and
// transparent pixels over two rows of three.
const char* const kImage = R"({
  "palette": { "r": [255, 0, 0], "h": [0, 255, 0, 128], "t": [0, 0, 255, 0], "w": [255, 255, 255] },
  "rows": ["rht", "wwr"] })";

std::vector<u8> cookImage(const char* description)
{
    const Json json = parse(description);
    Cook::RGBAImage image;
    std::string error;
    std::vector<u8> bytes;
    EXPECT_TRUE(Cook::readImageDescription(json.get(), "image", image, error)) << error;
    EXPECT_TRUE(Cook::writeCookedTexture(image, bytes, error)) << error;
    return bytes;
}

// The texture loader's own checks take the cooked file whole: its header
// gives the size, the pixel counts behind the opaque ratio and the format,
// its surface one level of 32-bit colour whose pixels are the image's, top
// row first, blue, green, red, alpha.
TEST_F(TextureCookerTest, CookedTextureReadsBackThroughTheTextureLoader)
{
    const std::vector<u8> file = cookImage(kImage);
    TextureCookedHeader header;
    DDSSurfaceDesc surface;
    ASSERT_TRUE(readCookedTexture(file.data(), file.size(), header, surface));
    EXPECT_EQ(header.m_width, 3u);
    EXPECT_EQ(header.m_height, 2u);
    EXPECT_EQ(header.m_depth, 1u);
    EXPECT_EQ(header.m_format, static_cast<u32>(Texture::PF_RGBA));
    EXPECT_EQ(header.m_dataOffset, TextureCookedHeader::SIZE);
    EXPECT_EQ(surface.width, 3u);
    EXPECT_EQ(surface.height, 2u);
    EXPECT_EQ(surface.mipLevels, 1u);
    EXPECT_EQ(surface.pixFormat, static_cast<u32>(Texture::PF_RGBA));
    ASSERT_EQ(file.size(), TextureCookedHeader::SIZE + DDSSurfaceDesc::HEADER_SIZE + surface.pixelBytes);

    const u8 expected[] = {0,   0,   255, 255, 0,   255, 0,   128, 255, 0, 0,   0,    // r h t
                           255, 255, 255, 255, 255, 255, 255, 255, 0,   0, 255, 255}; // w w r
    const u8* pixels = file.data() + TextureCookedHeader::SIZE + DDSSurfaceDesc::HEADER_SIZE;
    EXPECT_EQ(std::vector<u8>(pixels, pixels + surface.pixelBytes), std::vector<u8>(expected, expected + 24));

    Texture texture{Path("world/t.tga")};
    texture.setGenericParams(header);
    EXPECT_FLOAT_EQ(texture.getOpaqueRatio(), 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(texture.getSecondRatio(), 1.0f / 6.0f);
}

// The same image written byte by byte by a script of its own.
TEST_F(TextureCookerTest, CookedTextureMatchesTheIndependentFixture)
{
    std::vector<u8> fixture;
    ASSERT_TRUE(Cook::readBytes(ZOR::Test::testDataFolder() + "/cook/texture_3x2.ckd", fixture));
    EXPECT_EQ(cookImage(kImage), fixture);
}

TEST_F(TextureCookerTest, BadImagesAreRefusedWithTheirCause)
{
    struct Case
    {
        const char* description;
        const char* cause; // part of the error
    };
    const Case cases[] = {
        {R"({"rows": ["x"]})", "\"palette\" must be an object"},
        {R"({"palette": {"xy": [1, 2, 3]}, "rows": ["x"]})", "\"xy\" is not one character"},
        {R"({"palette": {"x": [1, 2]}, "rows": ["x"]})", "\"x\" must be 3 or 4 numbers in 0..255"},
        {R"({"palette": {"x": [1, 2, 256]}, "rows": ["x"]})", "\"x\" must be 3 or 4 numbers in 0..255"},
        {R"({"palette": {"x": [1, 2, 3.5]}, "rows": ["x"]})", "\"x\" must be 3 or 4 numbers in 0..255"},
        {R"({"palette": {"x": [1, 2, 3]}})", "\"rows\" must be an array"},
        {R"({"palette": {"x": [1, 2, 3]}, "rows": []})", "\"rows\" must be an array"},
        {R"({"palette": {"x": [1, 2, 3]}, "rows": [""]})", "rows must hold 1 to"},
        {R"({"palette": {"x": [1, 2, 3]}, "rows": ["xx", 7]})", "row 1 is not a string"},
        {R"({"palette": {"x": [1, 2, 3]}, "rows": ["xx", "x"]})", "row 1 holds 1 pixels, the first 2"},
        {R"({"palette": {"x": [1, 2, 3]}, "rows": ["xy"]})", "uses \"y\", which the palette lacks"},
    };
    for (const Case& c : cases)
    {
        const Json json = parse(c.description);
        Cook::RGBAImage image;
        std::string error;
        EXPECT_FALSE(Cook::readImageDescription(json.get(), "image", image, error)) << c.description;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.description << "\n  gave: " << error;
    }

    // Sizes the header cannot hold, or pixels that do not match the size.
    Cook::RGBAImage wide;
    wide.width = Cook::MaxImageSide + 1;
    wide.height = 1;
    wide.rgba.assign(static_cast<size_t>(wide.width) * 4, 0);
    Cook::RGBAImage empty;
    Cook::RGBAImage short3x2;
    short3x2.width = 3;
    short3x2.height = 2;
    short3x2.rgba.assign(23, 0);
    for (const Cook::RGBAImage* image : {&wide, &empty, &short3x2})
    {
        std::vector<u8> bytes;
        std::string error;
        EXPECT_FALSE(Cook::writeCookedTexture(*image, bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

// The container the atlas manager reads at start-up: each texture's atlas
// under the id of the texture's path, its entries by index with their points.
TEST_F(TextureCookerTest, AtlasContainerReadsBackThroughTheAtlasManager)
{
    const Json strip = parse(R"([{"index": 1, "points": [[0.5, 0], [1, 1]]},
                                 {"index": 0, "points": [[0, 0], [0.5, 1]]}])");
    const Json shape = parse(R"([{"index": 7, "points": [[0, 0], [1, 0], [0.5, 0.75]]}])");
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(Cook::writeAtlasContainer({{"world/strip.tga", strip.get()}, {"world/Shape.tga", shape.get()}}, "desc",
                                          bytes, error))
        << error;

    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    UVAtlasManager::AtlasMap atlases;
    ASSERT_TRUE(UVAtlasManager::serialize(archive, atlases));
    ASSERT_EQ(atlases.size(), 2u);
    const auto first = atlases.find(Path("world/strip.tga").getStringID());
    ASSERT_NE(first, atlases.end());
    const UVAtlas& stripAtlas = first->second;
    ASSERT_EQ(stripAtlas.getEntryCount(), 2u);
    Vec2d corners[4];
    stripAtlas.get4UVAt(1, corners);
    EXPECT_FLOAT_EQ(corners[0].x, 0.5f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 1.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 1.0f);
    EXPECT_FLOAT_EQ(stripAtlas.getUVDatabyIndex(0).getUVs()[1].x, 0.5f);
    // Path ids do not depend on case, as the texture's own lookup does not.
    const auto second = atlases.find(Path("world/shape.tga").getStringID());
    ASSERT_NE(second, atlases.end());
    ASSERT_TRUE(second->second.isIndexValid(7));
    const UVdata& outline = second->second.getUVDatabyIndex(7);
    ASSERT_EQ(outline.getUVs().size(), 3u);
    EXPECT_FLOAT_EQ(outline.getUVs()[2].y, 0.75f);
}

TEST_F(TextureCookerTest, BadAtlasesAreRefusedWithTheirCause)
{
    struct Case
    {
        const char* entries;
        const char* cause; // part of the error
    };
    const Case cases[] = {
        {R"([])", "at least one entry"},
        {R"({"index": 0})", "at least one entry"},
        {R"([7])", "entry 0: must be an object"},
        {R"([{"points": [[0, 0], [1, 1]]}])", "\"index\" must be a 32-bit integer"},
        {R"([{"index": 0.5, "points": [[0, 0], [1, 1]]}])", "\"index\" must be a 32-bit integer"},
        {R"([{"index": 0, "points": [[0, 0]]}])", "at least two [u, v] points"},
        {R"([{"index": 0, "points": [[0, 0], [1]]}])", "a point must be two numbers [u, v] within the float range"},
        {R"([{"index": 0, "points": [[0, 0], [1, "1"]]}])",
         "a point must be two numbers [u, v] within the float range"},
        {R"([{"index": 0, "points": [[0, 0], [1, 1e300]]}])",
         "a point must be two numbers [u, v] within the float range"},
        {R"([{"index": 0, "points": [[0, 0], [1, 1]], "depth": 2}])", "unknown key \"depth\""},
        {R"([{"index": 3, "points": [[0, 0], [1, 1]]}, {"index": 3, "points": [[0, 0], [1, 1]]}])",
         "entry 1: index 3 is described twice"},
    };
    for (const Case& c : cases)
    {
        const Json entries = parse(c.entries);
        std::vector<u8> bytes;
        std::string error;
        EXPECT_FALSE(Cook::writeAtlasContainer({{"world/a.tga", entries.get()}}, "desc", bytes, error)) << c.entries;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.entries << "\n  gave: " << error;
    }
    const Json entries = parse(R"([{"index": 0, "points": [[0, 0], [1, 1]]}])");
    std::vector<u8> bytes;
    std::string error;
    EXPECT_FALSE(Cook::writeAtlasContainer({{"world/a.tga", entries.get()}, {"WORLD/A.TGA", entries.get()}}, "desc",
                                           bytes, error));
    EXPECT_NE(error.find("same path id"), std::string::npos) << error;
}

// In a level description, each texture becomes a file of its own and the
// atlases of all of them the one container, under the path the atlas manager
// reads at start-up.
TEST_F(TextureCookerTest, LevelCarriesItsTexturesAndTheirAtlases)
{
    const char* const description = R"({
      "textures": [
        { "path": "world/plain.tga", "palette": { "x": [1, 2, 3] }, "rows": ["x"] },
        { "path": "world/strip.tga", "palette": { "x": [1, 2, 3], "y": [4, 5, 6] }, "rows": ["xy"],
          "atlas": [ { "index": 0, "points": [[0, 0], [0.5, 1]] }, { "index": 1, "points": [[0.5, 0], [1, 1]] } ] }
      ] })";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "desc", level, error)) << error;
    ASSERT_EQ(level.files.size(), 3u);
    EXPECT_EQ(level.files[0].path, "world/plain.tga");
    EXPECT_EQ(level.files[0].bytes, cookImage(R"({"palette": {"x": [1, 2, 3]}, "rows": ["x"]})"));
    EXPECT_EQ(level.files[1].path, "world/strip.tga");
    EXPECT_EQ(level.files[2].path, UVAtlasManager::ContainerPath);

    ArchiveMemory archive(level.files[2].bytes.data(), static_cast<i32>(level.files[2].bytes.size()));
    UVAtlasManager::AtlasMap atlases;
    ASSERT_TRUE(UVAtlasManager::serialize(archive, atlases));
    ASSERT_EQ(atlases.size(), 1u);
    EXPECT_EQ(atlases.begin()->first, Path("world/strip.tga").getStringID());
    EXPECT_EQ(atlases.begin()->second.getEntryCount(), 2u);

    // Without any atlas there is no container.
    ASSERT_TRUE(Cook::cookLevelDescription(
        R"({"textures": [{ "path": "world/plain.tga", "palette": { "x": [1, 2, 3] }, "rows": ["x"] }]})", "desc", level,
        error))
        << error;
    EXPECT_EQ(level.files.size(), 1u);
}
} // namespace
