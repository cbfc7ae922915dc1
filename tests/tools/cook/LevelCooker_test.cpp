#include "cook/BundleWriter.h"
#include "cook/CookFolder.h"
#include "cook/JsonReader.h"
#include "cook/LevelCooker.h"

#include "LogLineCapture.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/DummyComponent.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/events/TriggerEvents.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"
#include "engine/file/GlobalFat.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
namespace fs = std::filesystem;

struct LevelCookerTest : ::testing::Test
{
    void TearDown() override { String8::deleteThreadsData(); }

    static ArchiveMemory readable(const std::vector<u8>& bytes)
    {
        ArchiveMemory archive;
        archive.serializeInternalWrite(bytes.data(), static_cast<i32>(bytes.size()));
        archive.rewindForReading();
        return archive;
    }
    static const Cook::CookedFile* file(const Cook::LevelDescription& level, const std::string& path)
    {
        for (const Cook::CookedFile& f : level.files)
            if (f.path == path)
                return &f;
        return nullptr;
    }
};

const char* const kLevel = R"({
  "bundle": "maps_ep1",
  "map": "w/level.isc",
  "templates": [
    { "path": "w/a.tpl",
      "template": { "class": "Actor_Template", "tags": ["one", "two"], "alwaysActive": true, "updateLayer": 3,
                    "COMPONENTS": [ { "class": "DummyComponent_Template" } ] } }
  ],
  "scenes": [
    { "path": "w/level.isc", "savedValue": 7,
      "actors": [
        { "class": "Actor", "USERFRIENDLY": "first", "LUA": "w/a.tpl", "POS2D": [1.5, -2],
          "ANGLE": 90, "RELATIVEZ": 0.25, "SCALE": [-1, 2], "xFLIPPED": true, "instanceNumber": 4 },
        { "class": "Actor", "USERFRIENDLY": "second", "LUA": "w/a.tpl" }
      ] }
  ]
})";
} // namespace

// The cooked files are what the runtime's own readers take: the template
// through the template database's reader, the scene through the scene-file
// reader, with every described value in place; and the scene file is the
// scene writer's exact form (a freshly read copy writes the same bytes).
// Sound components are cooked with their sounds, banks and inputs (the game
// registers them with its audio classes, and the cooking tool registers what
// the game registers).
TEST_F(LevelCookerTest, SoundComponentTemplatesAreCooked)
{
    const char* description = R"({"templates": [{"path": "w/s.tpl", "template": {"class": "Actor_Template",
        "COMPONENTS": [{"class": "SoundComponent_Template", "autoPlaySound": "hum",
          "soundList": [{"name": "hum", "soundGUID": "guid.hum", "metronomeType": 1}],
          "soundBanks": ["sound/forest.bnk"],
          "soundInputs": [{"name": "speed", "GUID": "guid.speed", "onObject": false}],
          "keepSoundsPlaying": true}]}}]})";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "sounds", level, error)) << error;
    ASSERT_EQ(level.files.size(), 1u);
    ArchiveMemory archive = readable(level.files[0].bytes);
    std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
        archive, Path("w/s.tpl"), TemplateDatabase::classInfoOf<Actor_Template>(), nullptr));
    ASSERT_NE(object, nullptr);
    const Actor_Template& actorTemplate = static_cast<const Actor_Template&>(*object);
    ASSERT_EQ(actorTemplate.getComponentTemplates().size(), 1u);
    ASSERT_TRUE(actorTemplate.getComponentTemplates()[0]->IsClassCRC(SoundComponent_Template::GetClassCRCStatic()));
    const auto& sounds = static_cast<const SoundComponent_Template&>(*actorTemplate.getComponentTemplates()[0]);
    ASSERT_EQ(sounds.m_soundList.size(), 1u);
    EXPECT_EQ(sounds.m_soundList[0].m_soundGUID, StringID("guid.hum"));
    EXPECT_EQ(sounds.m_soundList[0].m_metronomeType, 1u);
    EXPECT_EQ(sounds.m_autoPlaySound, StringID("hum"));
    ASSERT_EQ(sounds.m_soundBanks.size(), 1u);
    EXPECT_TRUE(sounds.m_soundBanks[0] == Path("sound/forest.bnk"));
    ASSERT_EQ(sounds.m_soundInputs.size(), 1u);
    EXPECT_FALSE(sounds.m_soundInputs[0].m_onObject);
    EXPECT_TRUE(sounds.m_keepSoundsPlaying);
}

// A pad rumble table, written from its description and read back as the
// rumble manager reads it.
TEST_F(LevelCookerTest, PadRumbleTablesAreCooked)
{
    const char* description = R"({"templates": [{"path": "gameconfig/rumbles.tpl", "template": {
        "class": "PadRumbleManager_Template",
        "rumbles": [{"name": "hit", "intensity": 0.75, "duration": 0.5},
                    {"name": "land", "intensity": 0.25, "duration": 1.5}]}}]})";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "rumbles", level, error)) << error;
    ASSERT_EQ(level.files.size(), 1u);
    ArchiveMemory archive = readable(level.files[0].bytes);
    std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
        archive, Path("gameconfig/rumbles.tpl"), TemplateDatabase::classInfoOf<PadRumbleManager_Template>(), nullptr));
    ASSERT_NE(object, nullptr);
    const auto& table = static_cast<const PadRumbleManager_Template&>(*object);
    ASSERT_EQ(table.rumbles.size(), 2u);
    EXPECT_EQ(table.rumbles[0].name, StringID("hit"));
    EXPECT_EQ(table.rumbles[0].intensity, 0.75f);
    EXPECT_EQ(table.rumbles[1].name, StringID("land"));
    EXPECT_EQ(table.rumbles[1].duration, 1.5f);

    const char* misspelt = R"({"templates": [{"path": "r.tpl", "template": {"class": "PadRumbleManager_Template",
        "rumbles": [{"name": "hit", "intensity": 1, "lenght": 2}]}}]})";
    Cook::LevelDescription refused;
    EXPECT_FALSE(Cook::cookLevelDescription(misspelt, "rumbles", refused, error));
    EXPECT_NE(error.find("lenght"), std::string::npos) << error;
}

TEST_F(LevelCookerTest, CookedFilesReadBackThroughTheRuntimeReaders)
{
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(kLevel, "level", level, error)) << error;
    EXPECT_EQ(level.bundle, "maps_ep1");
    EXPECT_EQ(level.map, "w/level.isc");
    ASSERT_EQ(level.files.size(), 2u);

    const Cook::CookedFile* tpl = file(level, "w/a.tpl");
    ASSERT_NE(tpl, nullptr);
    ArchiveMemory tplArchive = readable(tpl->bytes);
    std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
        tplArchive, Path("w/a.tpl"), TemplateDatabase::classInfoOf<Actor_Template>(), nullptr));
    ASSERT_NE(object, nullptr);
    const Actor_Template& actorTemplate = static_cast<const Actor_Template&>(*object);
    EXPECT_TRUE(actorTemplate.getAlwaysActive());
    EXPECT_FALSE(actorTemplate.getStartPaused());
    EXPECT_EQ(actorTemplate.getUpdateLayer(), 3);
    ASSERT_EQ(actorTemplate.getTagList().size(), 2u);
    EXPECT_STREQ(actorTemplate.getTagList()[1].cStr(), "two");
    ASSERT_EQ(actorTemplate.getComponentTemplates().size(), 1u);
    EXPECT_TRUE(actorTemplate.getComponentTemplates()[0]->IsClassCRC(DummyComponent_Template::GetClassCRCStatic()));

    const Cook::CookedFile* isc = file(level, "w/level.isc");
    ASSERT_NE(isc, nullptr);
    ArchiveMemory sceneArchive = readable(isc->bytes);
    Scene scene;
    ASSERT_TRUE(scene.readSceneFile(sceneArchive));
    EXPECT_EQ(scene.getSavedValue(), 7u);
    ASSERT_EQ(scene.getActors().size(), 2u);
    const Actor& first = *scene.getActors()[0];
    EXPECT_STREQ(first.getUserFriendly().cStr(), "first");
    EXPECT_TRUE(first.getTemplatePath() == Path("w/a.tpl"));
    EXPECT_EQ(first.getLocalInitialPos().x, 1.5f);
    EXPECT_EQ(first.getLocalInitialPos().y, -2.0f);
    EXPECT_NEAR(first.getLocalInitialRot(), 1.5707964f, 1e-6f); // degrees in the description
    EXPECT_EQ(first.getLocalInitialZ(), 0.25f);
    EXPECT_EQ(first.getLocalInitialScale().x, -1.0f);
    EXPECT_EQ(first.getLocalInitialScale().y, 2.0f);
    EXPECT_TRUE(first.getLocalInitialFlip());
    EXPECT_EQ(first.getInstanceNumber(), 4u);
    const Actor& second = *scene.getActors()[1];
    EXPECT_STREQ(second.getUserFriendly().cStr(), "second");
    EXPECT_EQ(second.getLocalInitialScale().x, 1.0f); // absent fields keep the class's defaults
    EXPECT_EQ(second.getInstanceNumber(), 0u);

    ArchiveMemory rewritten;
    ASSERT_TRUE(scene.writeSceneFile(rewritten));
    EXPECT_EQ(std::vector<u8>(rewritten.getData(), rewritten.getData() + rewritten.getLength()), isc->bytes);
}

// An actor file holds one actor's own data as a spawn request naming it
// reads it: its template path and its components' instance fields.
TEST_F(LevelCookerTest, ActorFilesHoldTheActorsOwnData)
{
    const char* description = R"({"actorFiles": [{"path": "w/speaker.act", "actor": {"LUA": "w/speaker.tpl",
        "COMPONENTS": [{"class": "DialogActorComponent", "dialogEnabled": true, "balloonMaxWidth": 3.5}]}}]})";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "actors", level, error)) << error;
    const Cook::CookedFile* act = file(level, "w/speaker.act");
    ASSERT_NE(act, nullptr);
    ArchiveMemory archive = readable(act->bytes);
    Actor actor;
    CSerializerObjectBinary reader(&archive, false);
    actor.Serialize(&reader, Scene::ReadFlags);
    ASSERT_FALSE(reader.hasFailed());
    EXPECT_EQ(archive.getPosition(), archive.getLength());
    EXPECT_TRUE(actor.getTemplatePath() == Path("w/speaker.tpl"));
    ASSERT_EQ(actor.getComponents().size(), 1u);
    const ActorComponent* component = actor.getComponents()[0];
    ASSERT_TRUE(component->IsClassCRC(DialogActorComponent::GetClassCRCStatic()));
    const auto& speaking = static_cast<const DialogActorComponent&>(*component);
    EXPECT_TRUE(speaking.m_dialogEnabled);
    EXPECT_EQ(speaking.m_balloonMaxWidth, 3.5f);
    EXPECT_EQ(speaking.m_balloonOffset, Vec2d(0.0f, 1.4f)); // not described: the default
}

// Every mistake in a description stops the cook with a message that names it;
// nothing is silently dropped or left at a default.
TEST_F(LevelCookerTest, BadDescriptionsAreRefusedWithTheirCause)
{
    struct Case
    {
        const char* description;
        const char* cause; // part of the error
    };
    const Case cases[] = {
        {R"({"templates": [)", "not valid JSON"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({"bundel": "x"})", "unknown key \"bundel\""},
        {R"({"templates": [{"path": "a.tpl", "template": {"class": "NoSuchTemplate"}}]})",
         "not a registered template class"},
        {R"({"templates": [{"path": "a.tpl", "template": {"class": "Actor"}}]})", "not a registered template class"},
        {R"({"templates": [{"template": {"class": "Actor_Template"}}]})", "\"path\" is missing"},
        {R"({"templates": [{"path": "a.tpl", "template": {"class": "Actor_Template", "startPaused": 1}}]})",
         "field \"startPaused\" must be true or false"},
        {R"({"templates": [{"path": "a.tpl", "template": {"class": "Actor_Template", "alwaysActiv": true}}]})",
         "no field reads \"alwaysActiv\""},
        {R"({"templates": [{"path": "a.tpl", "template": {"class": "Actor_Template",
             "COMPONENTS": [{"class": "DummyComponent_Template", "speed": 2}]}}]})",
         "no field reads \"COMPONENTS[0].speed\""},
        {R"({"templates": [{"path": "a.tpl", "template": {"class": "Actor_Template", "COMPONENTS": [{}]}}]})",
         "field \"class\" must be given for every object of a polymorphic member"},
        {R"({"templates": [{"path": "a.tpl", "template": {"class": "Actor_Template",
             "COMPONENTS": [{"class": "NoSuchComponent_Template"}]}}]})",
         "template \"a.tpl\": unknown class \"NoSuchComponent_Template\" (factory \"components\")"},
        {R"({"scenes": [{"path": "s.isc", "actors": [{"class": "Actor_Template", "LUA": "a.tpl"}]}]})",
         "not a registered actor class"},
        {R"({"scenes": [{"path": "s.isc", "actors": [{"class": "Actor", "USERFRIENDLY": "x"}]}]})",
         "needs its template path"},
        {R"({"scenes": [{"path": "s.isc", "actors": [{"class": "Actor", "LUA": "a.tpl", "POS2D": [1]}]}]})",
         "field \"POS2D\" must be an array of 2 numbers"},
        {R"({"scenes": [{"path": "s.isc", "actors": [{"class": "Actor", "LUA": "a.tpl", "instanceNumber": -1}]}]})",
         "field \"instanceNumber\" must be an integer in range"},
        {R"({"scenes": [{"path": "s.isc"}, {"path": "S.ISC"}]})", "described twice"},
        {R"({"map": "other.isc", "scenes": [{"path": "s.isc"}]})", "is not one of the described scenes"},
        {R"({"textures": [7]})", "a texture entry must be an object"},
        {R"({"textures": [{"path": "t.tga", "palette": {"x": [1, 2, 3]}, "rows": ["x"], "size": 2}]})",
         "texture \"t.tga\": unknown key \"size\""},
        {R"({"textures": [{"path": "t.tga", "palette": {"x": [1, 2, 3]}, "rows": ["xy"]}]})",
         "texture \"t.tga\": row 0 uses \"y\", which the palette lacks"},
        {R"({"textures": [{"path": "t.tga", "palette": {"x": [1, 2, 3]}, "rows": ["x"],
             "atlas": [{"index": 0, "points": [[0, 0]]}]}]})",
         "atlas of t.tga entry 0: \"points\" must be an array of at least two"},
        {R"({"textures": [{"path": "t.tga", "palette": {"x": [1, 2, 3]}, "rows": ["x"]}],
             "templates": [{"path": "T.TGA", "template": {"class": "Actor_Template"}}]})",
         "described twice"},
        {R"({"animMeshVertexFiles": [7]})", "animMeshVertexFile 0: an anim-mesh-vertex entry must be an object"},
        {R"({"animMeshVertexFiles": [{"uvSets": [], "animations": []}]})", "animMeshVertexFile 0: \"path\" is missing"},
        {R"({"animMeshVertexFiles": [{"path": "a.asc", "uvSets": [],
             "animations": [{"name": "a", "frames": [[{"rect": [0, 0, 1, 1], "uvSet": 1}]]}]}]})",
         "desc animMeshVertexFile \"a.asc\": animation \"a\" frame 0: UV set 1 is not one of the 0 UV sets"},
        {R"({"animMeshVertexFiles": [{"path": "a.asc", "uvSets": [], "animations": [], "texture": "t.tga"}]})",
         "animMeshVertexFile \"a.asc\": unknown key \"texture\""},
        {R"({"animMeshVertexFiles": [{"path": "a.asc", "uvSets": [], "animations": []}],
             "scenes": [{"path": "A.ASC"}]})",
         "described twice"},
        {R"({"actorFiles": [{"path": "w/a.tpl", "actor": {"LUA": "w/a.tpl"}}]})", "must end in \".act\""},
        {R"({"actorFiles": [{"path": "w/a.act", "actor": {"POS2D": [1, 2]}}]})", "needs its template path"},
        {R"({"actorFiles": [{"path": "w/a.act", "actor": {"LUA": "w/a.tpl", "dialogEnabled": true}}]})",
         "no field reads \"dialogEnabled\""},
        {R"({"actorFiles": [{"path": "w/a.act"}]})", "\"actor\" must be an object"},
        {R"({"aliases": ["dogactor"]})", "\"aliases\" must be an object"},
        {R"({"aliases": {"dogactor": 7}})", "alias \"dogactor\" must name a template path"},
        {R"({"aliases": {"DogActor": "w/dog.tpl"}})", "alias \"DogActor\" must be a lower-case name"},
    };
    ZOR::Test::LogLineCapture log;
    for (const Case& c : cases)
    {
        Cook::LevelDescription level;
        std::string error;
        EXPECT_FALSE(Cook::cookLevelDescription(c.description, "desc", level, error)) << c.description;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.description << "\n  gave: " << error;
        EXPECT_EQ(error.rfind("desc", 0), 0u) << error; // names the description
    }
    // The cause comes back in error alone: the cook prints it once, so
    // nothing logs it besides.
    for (const std::string& line : log.lineList())
    {
        for (const Case& c : cases)
            EXPECT_EQ(line.find(c.cause), std::string::npos) << line;
    }
}

// A frieze configuration is cooked processed (its fill texture found, its
// values clamped) and a scene's friezes with their configuration's path and
// points; a frieze without that path is refused.
TEST_F(LevelCookerTest, FriezesAndTheirConfigurationsAreCooked)
{
    const char* description = R"({
      "templates": [{"path": "w/ground.fcg", "template": {"class": "FriseConfig", "height": 4, "cornerSnapRatio": 1.45,
        "regionId": "ground", "fill": {"fillTextureId": "soil"},
        "collision": {"build": true, "offset": 0.25},
        "textures": [{"id": "grass", "gfxMaterial": {"tex0": "w/grass.tga"}, "color": 4278255360},
                     {"id": "soil", "gfxMaterial": {"tex0": "w/soil.tga"}}]}}],
      "scenes": [{"path": "w/level.isc", "friezes": [
        {"USERFRIENDLY": "ground", "ConfigName": "w/ground.fcg", "POS2D": [10, -5], "depthOffset": 0.5,
         "PointsList": {"LIST": [{"POS": [0, 0]}, {"POS": [8, 0]}, {"POS": [12, 3], "Scale": 2}], "LOOP": false}}]}]
    })";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "friezes", level, error)) << error;

    const Cook::CookedFile* fcg = file(level, "w/ground.fcg");
    ASSERT_NE(fcg, nullptr);
    ArchiveMemory fcgArchive = readable(fcg->bytes);
    std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
        fcgArchive, Path("w/ground.fcg"), TemplateDatabase::classInfoOf<FriseConfig>(), nullptr));
    ASSERT_NE(object, nullptr);
    const FriseConfig& config = static_cast<const FriseConfig&>(*object);
    EXPECT_TRUE(config.m_isDataProcessed);
    EXPECT_FLOAT_EQ(config.m_height, 4.0f);
    EXPECT_FLOAT_EQ(config.m_cornerSnapRatio, 1.4142135f);
    EXPECT_EQ(config.m_regionId, StringID("ground"));
    EXPECT_EQ(config.m_fill.m_fillTextureIndex, 1);
    ASSERT_EQ(config.m_textures.size(), 2u);
    EXPECT_EQ(config.m_textures[0].m_gfxMaterial.getTexturePathSet().getTexturePath(TextureSetSubID(0)),
              Path("w/grass.tga"));
    EXPECT_EQ(config.m_textures[0].m_collisionTexture.m_build, 1u);
    EXPECT_FLOAT_EQ(config.m_textures[1].m_collisionTexture.m_offset, 0.25f);
    EXPECT_EQ(config.m_textureIndexBySector[3], 0); // the default texture

    const Cook::CookedFile* isc = file(level, "w/level.isc");
    ASSERT_NE(isc, nullptr);
    ArchiveMemory sceneArchive = readable(isc->bytes);
    Scene scene;
    ASSERT_TRUE(scene.readSceneFile(sceneArchive));
    ASSERT_EQ(scene.getFrises().size(), 1u);
    const Frise& frise = *scene.getFrises()[0];
    EXPECT_STREQ(frise.getUserFriendly().cStr(), "ground");
    EXPECT_EQ(frise.getTemplatePath(), Path("w/ground.fcg"));
    EXPECT_EQ(frise.getLocalInitialPos(), Vec2d(10.0f, -5.0f));
    EXPECT_FLOAT_EQ(frise.m_depthOffset, 0.5f);
    ASSERT_EQ(frise.getPointList().getPosCount(), 3u);
    EXPECT_EQ(frise.getPointList().getPosAt(2), Vec2d(12.0f, 3.0f));
    EXPECT_FLOAT_EQ(frise.getPointList().m_points[2].m_scale, 2.0f);

    const char* noPath = R"({"scenes": [{"path": "s.isc", "friezes": [{"USERFRIENDLY": "x"}]}]})";
    EXPECT_FALSE(Cook::cookLevelDescription(noPath, "desc", level, error));
    EXPECT_NE(error.find("desc scene \"s.isc\" frieze 0: a frieze needs its configuration's path"), std::string::npos)
        << error;
    const char* misspelt = R"({"scenes": [{"path": "s.isc", "friezes": [{"ConfigName": "a.fcg", "Points": []}]}]})";
    EXPECT_FALSE(Cook::cookLevelDescription(misspelt, "desc", level, error));
    EXPECT_NE(error.find("no field reads \"Points\""), std::string::npos) << error;
}

// The default level's ground frieze: its configuration, cooked processed
// with its one texture configuration drawn with ground.tga, and the frieze
// in the map, 55 units long from (40, 50).
TEST_F(LevelCookerTest, DefaultLevelHasTheGroundFrieze)
{
    const fs::path description = fs::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json";
    std::vector<u8> text;
    ASSERT_TRUE(Cook::readBytes(description.string(), text));
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(std::string(text.begin(), text.end()), "level.json", level, error)) << error;
    ASSERT_NE(file(level, "world/default/textures/ground.tga"), nullptr);

    const Cook::CookedFile* fcg = file(level, "world/default/friezes/ground.fcg");
    ASSERT_NE(fcg, nullptr);
    ArchiveMemory fcgArchive = readable(fcg->bytes);
    std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
        fcgArchive, Path("world/default/friezes/ground.fcg"), TemplateDatabase::classInfoOf<FriseConfig>(), nullptr));
    ASSERT_NE(object, nullptr);
    const FriseConfig& config = static_cast<const FriseConfig&>(*object);
    EXPECT_TRUE(config.m_isDataProcessed);
    EXPECT_EQ(config.m_buildMethod, 1u);
    ASSERT_EQ(config.m_textures.size(), 1u);
    EXPECT_TRUE(config.m_textures[0].hasTexture());
    EXPECT_EQ(config.m_textures[0].m_collisionTexture.m_build, 1u);

    const Cook::CookedFile* isc = file(level, "world/default/default_level.isc");
    ASSERT_NE(isc, nullptr);
    ArchiveMemory sceneArchive = readable(isc->bytes);
    Scene scene;
    ASSERT_TRUE(scene.readSceneFile(sceneArchive));
    ASSERT_EQ(scene.getFrises().size(), 1u);
    const Frise& ground = *scene.getFrises()[0];
    EXPECT_STREQ(ground.getUserFriendly().cStr(), "ground");
    EXPECT_EQ(ground.getTemplatePath(), Path("world/default/friezes/ground.fcg"));
    EXPECT_EQ(ground.getLocalInitialPos(), Vec2d(40.0f, 50.0f));
    ASSERT_EQ(ground.getPointList().getPosCount(), 2u);
    EXPECT_EQ(ground.getPointList().getPosAt(1), Vec2d(55.0f, 0.0f));
}

// The repository's default level cooks into one bundle and the table, the
// map and its templates under their cooked paths.
TEST_F(LevelCookerTest, DefaultLevelCooksIntoTheBundleAndTheTable)
{
    const fs::path description = fs::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json";
    char pattern[] = "/tmp/zor_level_XXXXXX";
    const fs::path out = mkdtemp(pattern);
    std::vector<std::string> written;
    std::string error;
    std::string map;
    ASSERT_TRUE(Cook::cookLevel(description.string(), out.string(), written, error, &map)) << error;
    EXPECT_EQ(written, (std::vector<std::string>{"bundle_ios.ipk", "secure_fat.gf"}));
    EXPECT_EQ(map, "world/default/default_level.isc");
    EXPECT_FALSE(fs::exists(out / ".level_staging"));

    std::vector<u8> bytes;
    ASSERT_TRUE(Cook::readBytes((out / "secure_fat.gf").string(), bytes));
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    GlobalFat fat;
    ASSERT_TRUE(fat.serialize(archive));
    for (const char* path :
         {"world/default/default_level.isc", "world/default/actors/marker.tpl", "world/default/actors/beacon.tpl",
          "world/default/actors/overlay.tpl", "world/default/actors/picture.tpl", "world/default/actors/flipbook.tpl",
          "world/default/actors/scenery.tpl", "world/default/actors/crowd.tpl", "world/default/actors/pets.tpl",
          "world/default/textures/checker.tga", "world/default/textures/white.tga",
          "world/default/textures/flipbook.tga", "world/default/textures/critter.tga", "world/default/textures/pet.tga",
          "world/default/amv/critter.asc", "world/default/amv/pet.asc", "atlascontainer"})
        EXPECT_TRUE(fat.findBundleContaining(Cook::cookedPath(path)) == Path("bundle")) << path;
    // The alias manager opens its table by the plain path.
    EXPECT_TRUE(fat.findBundleContaining(Path(AliasManager::DefaultAliasFile)) == Path("bundle"));

    // Cooking again elsewhere gives the same bytes: nothing of the moment or
    // the place of the cook (such as file times) gets into the output, so the
    // program that embeds the level is the same from build to build.
    const fs::path again = out / "again";
    std::vector<std::string> writtenAgain;
    ASSERT_TRUE(Cook::cookLevel(description.string(), again.string(), writtenAgain, error)) << error;
    ASSERT_EQ(writtenAgain, written);
    for (const std::string& name : written)
    {
        std::vector<u8> first;
        std::vector<u8> second;
        ASSERT_TRUE(Cook::readBytes((out / name).string(), first));
        ASSERT_TRUE(Cook::readBytes((again / name).string(), second));
        EXPECT_TRUE(first == second) << name;
    }

    std::error_code ignored;
    fs::remove_all(out, ignored);
}

// The default level's anim-mesh-vertex files come out of its bundle whole
// and load through the runtime's reader: the crowd's animations, and the
// pet's animations under the names a pet looks them up by (animation, part
// and letter), each part with a variant of its texture coordinates.
TEST_F(LevelCookerTest, DefaultLevelBundleHoldsTheAnimMeshVertexFiles)
{
    const fs::path description = fs::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json";
    char pattern[] = "/tmp/zor_level_XXXXXX";
    const fs::path out = mkdtemp(pattern);
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(Cook::cookLevel(description.string(), out.string(), written, error)) << error;
    std::vector<u8> bundleBytes;
    ASSERT_TRUE(Cook::readBytes((out / "bundle_ios.ipk").string(), bundleBytes));
    std::error_code ignored;
    fs::remove_all(out, ignored);

    SharableBundleHeader header;
    BundleFile bundle;
    u32 build = 0;
    ASSERT_TRUE(bundle.openBundle(Path("bundle_ios.ipk"), 0, &header, true, build,
                                  new FileMemoryShared(bundleBytes.data(), bundleBytes.size(), false)));
    auto load = [&bundle](const char* path, AnimMeshVertex& data)
    {
        const Path cooked = Cook::cookedPath(path);
        std::unique_ptr<Filepack> packed(bundle.fileOpen(cooked, FilepackMode_Content));
        const u32 size = bundle.fileGetSize(cooked);
        std::vector<u8> bytes(size);
        if (!packed || size == 0 || !packed->read(bytes.data(), size))
            return false;
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        return data.readFromArchive(archive, false);
    };

    AnimMeshVertex critter;
    ASSERT_TRUE(load("world/default/amv/critter.asc", critter));
    ASSERT_EQ(critter.getAnimCount(), 3u);
    EXPECT_EQ(critter.m_animBounds.size(), 3u);
    for (const char* name : {"hop", "walk", "idle"})
    {
        const u32 anim = critter.getAnimIndexByFriendly(StringID(name));
        ASSERT_LT(anim, critter.getAnimCount()) << name;
        EXPECT_GE(critter.m_animFrames[anim].size(), 4u) << name;
        EXPECT_LE(critter.m_animFrames[anim].size(), 8u) << name;
        EXPECT_EQ(critter.getVertexCount(anim, 0), 8u) << name << ": legs and body";
    }

    AnimMeshVertex pet;
    ASSERT_TRUE(load("world/default/amv/pet.asc", pet));
    char friendly[64];
    for (const char* anim : {"idle", "walk"})
    {
        for (const char* part : {"body", "head"})
        {
            for (const char letter : {'A', 'B'})
            {
                std::snprintf(friendly, sizeof(friendly), "%s_%s_%c", anim, part, letter);
                const u32 index = pet.getAnimIndexByFriendly(StringID(friendly));
                ASSERT_LT(index, pet.getAnimCount()) << friendly;
                ASSERT_FALSE(pet.m_animFrames[index].empty()) << friendly;
                // The variant a pet draws: alternative 1 of the first patch's
                // texture index, inside the redirect table of 4 x quad values.
                const u32 uv = pet.m_patches[pet.m_animFrames[index][0].m_firstPatch].m_uvIndex;
                ASSERT_LT(uv, pet.m_uvAlternatives.size()) << friendly;
                ASSERT_EQ(pet.m_uvAlternatives[uv].size(), 2u) << friendly;
                EXPECT_NE(pet.m_uvAlternatives[uv][1], uv) << friendly;
                EXPECT_LT(uv, 4 * pet.m_quadValues.size()) << friendly;
            }
        }
        std::snprintf(friendly, sizeof(friendly), "%s_%s_%c", anim, "body", 'C');
        EXPECT_EQ(pet.getAnimIndexByFriendly(StringID(friendly)), 0xFFFFFFFFu) << "two letters only";
    }
}

// The reader alone: fields are found by name inside nested groups and array
// elements, absent fields keep their value, and every key that no field read
// is listed with its place.
TEST_F(LevelCookerTest, JsonReaderFindsFieldsByNameAndListsWhatNothingRead)
{
    std::unique_ptr<cJSON, void (*)(cJSON*)> root(
        cJSON_Parse(
            R"({"tags": ["a", "b"], "updateLayer": 2, "typo": 1, "COMPONENTS": [{"class": "DummyComponent_Template", "extra": {"x": 1}}]})"),
        &cJSON_Delete);
    ASSERT_NE(root, nullptr);
    Cook::LevelDescription ensure; // registers the classes
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription("{}", "empty", ensure, error)) << error;

    Actor_Template object;
    object.m_startPaused = true;
    Cook::JsonReader reader(root.get(), "t");
    object.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_TRUE(object.getStartPaused()); // absent: kept
    EXPECT_EQ(object.getUpdateLayer(), 2);
    ASSERT_EQ(object.getTagList().size(), 2u);
    EXPECT_STREQ(object.getTagList()[0].cStr(), "a");
    ASSERT_EQ(object.getComponentTemplates().size(), 1u);
    EXPECT_EQ(reader.unusedKeys(), (std::vector<std::string>{"typo", "COMPONENTS[0].extra"}));
}

// Events visit their fields without names: a description gives them, in the
// order the class visits them (the base's sender first), as the object's
// "fields" array, null for a field left as it is.
TEST_F(LevelCookerTest, JsonReaderGivesNamelessFieldsInOrder)
{
    std::unique_ptr<cJSON, void (*)(cJSON*)> root(
        cJSON_Parse(R"({"trigger": {"fields": [null, true]}, "generic": {"fields": [null, "open", true]}})"),
        &cJSON_Delete);
    ASSERT_NE(root, nullptr);
    const cJSON* triggerNode = cJSON_GetObjectItemCaseSensitive(root.get(), "trigger");
    const cJSON* genericNode = cJSON_GetObjectItemCaseSensitive(root.get(), "generic");

    EventTrigger trigger;
    Cook::JsonReader triggerReader(triggerNode, "t");
    trigger.Serialize(&triggerReader, ESerialize_Data_Load);
    EXPECT_FALSE(triggerReader.hasFailed());
    EXPECT_TRUE(trigger.getActivated());
    EXPECT_FALSE(trigger.getActivator().isValid()); // past the array's end: kept
    EXPECT_TRUE(triggerReader.unusedKeys().empty());

    EventGeneric generic;
    Cook::JsonReader genericReader(genericNode, "g");
    generic.Serialize(&genericReader, ESerialize_Data_Load);
    EXPECT_FALSE(genericReader.hasFailed());
    EXPECT_EQ(generic.getId(), StringID("open"));
    EXPECT_TRUE(generic.getValue());
    EXPECT_TRUE(genericReader.unusedKeys().empty());
}

// The aliases become the alias table the runtime reads at start-up; the
// default level's names the dog's template.
TEST_F(LevelCookerTest, AliasesAreCookedIntoTheAliasTable)
{
    const char* description = R"({
      "templates": [{"path": "w/dog.tpl", "template": {"class": "Actor_Template"}}],
      "aliases": {"dogactor": "w/dog.tpl", "gameconfig": "w/config.isg"}
    })";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "aliases", level, error)) << error;
    const Cook::CookedFile* table = file(level, AliasManager::DefaultAliasFile);
    ASSERT_NE(table, nullptr);
    ArchiveMemory archive = readable(table->bytes);
    aliasContainer aliases;
    ASSERT_TRUE(aliases.serialize(archive));
    EXPECT_EQ(aliases.size(), 2u);
    EXPECT_TRUE(aliases.getPath(String8("DogActor")) == Path("w/dog.tpl"));
    EXPECT_TRUE(aliases.getPath(String8("gameconfig")) == Path("w/config.isg"));

    const fs::path defaultLevel = fs::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json";
    std::vector<u8> text;
    ASSERT_TRUE(Cook::readBytes(defaultLevel.string(), text));
    Cook::LevelDescription cooked;
    ASSERT_TRUE(Cook::cookLevelDescription(std::string(text.begin(), text.end()), "default", cooked, error)) << error;
    const Cook::CookedFile* defaultTable = file(cooked, AliasManager::DefaultAliasFile);
    ASSERT_NE(defaultTable, nullptr);
    ArchiveMemory defaultArchive = readable(defaultTable->bytes);
    ASSERT_TRUE(aliases.serialize(defaultArchive));
    const Path dog = aliases.getPath(String8("dogactor"));
    EXPECT_TRUE(dog == Path("world/default/actors/dog.tpl"));
    EXPECT_NE(file(cooked, "world/default/actors/dog.tpl"), nullptr);
}

// A description's includes (and theirs) are merged in front of it: every
// entry of every list arrives, an included file's before the includer's own
// and each file's in its order; the includer's alias wins over an included
// one of the same name; an included file's bundle, map and localisation
// file do not count. A file that includes itself, through another or
// directly, is refused.
TEST_F(LevelCookerTest, IncludedDescriptionsAreMergedInFrontWithEveryEntry)
{
    char pattern[] = "/tmp/zor_include_XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "inc");
    const auto write = [&](const fs::path& file, const char* text)
    {
        std::ofstream out(root / file);
        out << text;
    };
    write("top.json", R"({"bundle": "top", "map": "top.isc", "include": ["inc/middle.json"],
        "templates": [{"path": "own1"}, {"path": "own2"}], "fonts": [{"path": "own.tfn"}],
        "aliases": {"shared": "own1"}})");
    write("inc/middle.json", R"({"bundle": "middle", "map": "middle.isc", "include": ["base.json"],
        "localisation": {"path": "middle.loc"},
        "templates": [{"path": "mid1"}, {"path": "mid2"}, {"path": "mid3"}],
        "scenes": [{"path": "mid.isc"}],
        "aliases": {"shared": "mid1", "middle": "mid2"}})");
    write("inc/base.json", R"({"templates": [{"path": "base1"}, {"path": "base2"}],
        "textures": [{"path": "base.tga"}], "fonts": [{"path": "base.tfn"}]})");

    std::string text;
    std::string error;
    ASSERT_TRUE(Cook::resolveIncludes((root / "top.json").string(), text, error)) << error;
    std::unique_ptr<cJSON, void (*)(cJSON*)> merged(cJSON_Parse(text.c_str()), &cJSON_Delete);
    ASSERT_NE(merged, nullptr) << text;
    const auto paths = [&](const char* list)
    {
        std::vector<std::string> out;
        const cJSON* entry = nullptr;
        cJSON_ArrayForEach(entry, cJSON_GetObjectItemCaseSensitive(merged.get(), list))
        {
            const char* path = cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(entry, "path"));
            out.push_back(path != nullptr ? path : "?");
        }
        return out;
    };
    EXPECT_EQ(paths("templates"), (std::vector<std::string>{"base1", "base2", "mid1", "mid2", "mid3", "own1", "own2"}));
    EXPECT_EQ(paths("scenes"), std::vector<std::string>{"mid.isc"});
    EXPECT_EQ(paths("textures"), std::vector<std::string>{"base.tga"});
    EXPECT_EQ(paths("fonts"), (std::vector<std::string>{"base.tfn", "own.tfn"}));
    const cJSON* aliases = cJSON_GetObjectItemCaseSensitive(merged.get(), "aliases");
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(aliases, "shared")), "own1");
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(aliases, "middle")), "mid2");
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(merged.get(), "bundle")), "top");
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(merged.get(), "map")), "top.isc");
    EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(merged.get(), "include"), nullptr);
    EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(merged.get(), "localisation"), nullptr);

    write("inc/base.json", R"({"include": ["../top.json"]})");
    EXPECT_FALSE(Cook::resolveIncludes((root / "top.json").string(), text, error));
    EXPECT_NE(error.find("top.json: includes itself"), std::string::npos) << error;

    std::error_code ignored;
    fs::remove_all(root, ignored);
}
