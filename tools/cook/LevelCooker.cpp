#include "cook/LevelCooker.h"

#include "cook/AnimMeshVertexWriter.h"
#include "cook/Animation3DWriter.h"
#include "cook/BundleWriter.h"
#include "cook/CookFolder.h"
#include "cook/FontWriter.h"
#include "cook/JsonReader.h"
#include "cook/LocalisationWriter.h"
#include "cook/SkeletalAnimWriter.h"
#include "cook/TextureCooker.h"

#include "LKF/Basic/LKF_GameInterface.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/UVAtlasManager.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/factory/BaseObjectFactory.h"
#include "engine/file/BundleManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLogicLoader.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundConfig.h"
#include "engine/zinput/ZActionMap.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <cjson/cJSON.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace ZOR
{
namespace Cook
{
namespace
{
constexpr u32 TemplateObjClassId = TemplateObj::GetClassCRCStatic();

// The game's interface a cook made (ensureFactories), or null.
LKF_GameInterface* g_gameInterface = nullptr;

// The classes a description may name: the engine's actor template, every
// component and component template the game registers (the engine's, the
// gameplay library's and the game's), the input configuration and action
// maps, the sound configuration, the pad rumble table, the display templates
// (frieze configurations among them) and the configuration templates the
// game interface registers (the game manager's, the engine's and the game's).
void ensureFactories()
{
    registerActorTemplateClass();
    registerDisplayTemplateClasses();
    registerInputTemplateClasses();
    registerSoundConfigTemplateClass();
    registerPadRumbleTemplateClass();
    if (!getComponentFactory() || !getComponentTemplateFactory())
    {
        // The game's interface registers every class the game's data may
        // name (the engine's, the gameplay library's and the game's own
        // components, events, screens and configuration templates) and hands
        // the engine its factories. It stays for the next cooks, like the
        // runtime's. One made before whose factories the engine no longer has
        // (a game interface that replaced them has ended) is made again: it
        // fills its factories only once.
        releaseGameFactories();
        g_gameInterface = new (MemoryId::mId_Factory) LKF_GameInterface();
        g_gameInterface->initFactories();
    }
    // Classes that find their sub-object factories through the running
    // game's interface (a bezier branch's components, a dynamic component's
    // modifiers) find the cook's when no game runs.
    if (Singletons::m_this != nullptr && Singletons::m_this->m_gameInterface == nullptr)
        Singletons::m_this->setGameInterface(g_gameInterface);
}

// The registered class of the id: first in the factories of the game
// interface the cook made, then in the running game's, then as the template
// database searches (the latest factory first). The interfaces come first
// because a factory whose name another one already took stays out of the
// list of factories.
const ObjectFactory::ClassInfo* findClass(u32 classId)
{
    for (const GameInterface* registry :
         {static_cast<const GameInterface*>(g_gameInterface),
          Singletons::m_this != nullptr ? static_cast<const GameInterface*>(Singletons::m_this->m_gameInterface)
                                        : nullptr})
    {
        if (registry == nullptr)
            continue;
        for (u32 f = 0; f < GameInterface::FactoryCount; ++f)
        {
            const ObjectFactory* factory = registry->getFactory(f);
            if (factory == nullptr)
                continue;
            if (const ObjectFactory::ClassInfo* info = factory->getClassInfo(classId))
                return info;
        }
    }
    const ObjectFactory::FactoryList& factories = ObjectFactory::s_factoryList;
    for (u32 i = factories.size(); i > 0; --i)
    {
        if (const ObjectFactory* factory = factories[i - 1])
        {
            if (const ObjectFactory::ClassInfo* info = factory->getClassInfo(classId))
                return info;
        }
    }
    return nullptr;
}

// How messages name an entry of a list: by its member key's text (its path,
// an actor's name) when it has one, by its place otherwise.
std::string entryName(const std::string& where, const std::string& kind, u32 index, const cJSON* entry,
                      const char* key = "path")
{
    const cJSON* text = cJSON_IsObject(entry) ? jsonMember(entry, key) : nullptr;
    if (cJSON_IsString(text) && text->valuestring[0] != '\0')
        return where + " " + kind + " \"" + text->valuestring + "\"";
    return where + " " + kind + " " + std::to_string(index);
}

[[nodiscard]] bool readString(const cJSON* object, const char* name, bool required, std::string& out,
                              const std::string& where, std::string& error)
{
    const cJSON* item = jsonMember(object, name);
    if (!item)
    {
        if (required)
            error = where + ": \"" + name + "\" is missing";
        return !required;
    }
    if (!cJSON_IsString(item) || item->valuestring[0] == '\0')
    {
        error = where + ": \"" + name + "\" must be a non-empty string";
        return false;
    }
    out = item->valuestring;
    return true;
}

// Keys of the object other than the allowed ones.
// Runs the reader's pass result: its failure or the keys nothing read.
bool checkReader(const JsonReader& reader, const std::string& where, std::string& error)
{
    if (reader.hasFailed())
    {
        // The reader's causes name the description already.
        error = reader.failure();
        if (error.rfind(where, 0) != 0)
            error = where + ": " + error;
        return false;
    }
    const std::vector<std::string> unused = reader.unusedKeys();
    if (!unused.empty())
    {
        error = where + ": no field reads \"" + unused.front() + "\"";
        for (size_t i = 1; i < unused.size(); ++i)
            error += ", \"" + unused[i] + "\"";
        return false;
    }
    return true;
}

std::vector<u8> archiveBytes(const ArchiveMemory& archive)
{
    const u8* data = archive.getData();
    return std::vector<u8>(data, data + archive.getLength());
}

[[nodiscard]] bool cookTemplate(const cJSON* entry, const std::string& where, CookedFile& out, std::string& error)
{
    if (!cJSON_IsObject(entry))
    {
        error = where + ": a template entry must be an object";
        return false;
    }
    if (!jsonOnlyKeys(entry, {"path", "template"}, where, error) ||
        !readString(entry, "path", true, out.path, where, error))
        return false;
    const cJSON* body = jsonMember(entry, "template");
    if (!cJSON_IsObject(body))
    {
        error = where + ": \"template\" must be an object";
        return false;
    }
    std::string className;
    if (!readString(body, "class", true, className, where, error))
        return false;
    const StringID classId(className.c_str());
    const ObjectFactory::ClassInfo* info = findClass(classId.getId());
    if (!info || !info->m_isClassCRC || !info->m_isClassCRC(TemplateObjClassId) || !info->m_createFunction)
    {
        error = where + ": \"" + className + "\" is not a registered template class";
        return false;
    }
    std::unique_ptr<TemplateObj> object(static_cast<TemplateObj*>(info->m_createFunction()));
    if (!object)
    {
        error = where + ": cannot create a " + className;
        return false;
    }

    JsonReader reader(body, where);
    StringID readId;
    reader.SerializeFactoryClassNameStringID(readId);
    object->Serialize(&reader, ESerialize_Data_Load);
    if (!checkReader(reader, where, error))
        return false;

    // A frieze configuration is cooked with its values clamped and its
    // texture indices derived, so that loading it does neither.
    if (object->IsClassCRC(FriseConfig::GetClassCRCStatic()))
    {
        FriseConfig& config = static_cast<FriseConfig&>(*object);
        config.validateData();
        config.processData();
        config.m_isDataProcessed = true;
    }

    // The template database's form: data version, class id, fields with the
    // cooked-data flag (the flag the reading side visits them with).
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID storedId(object->GetObjectClassCRC());
    writer.SerializeFactoryClassNameStringID(storedId);
    object->Serialize(&writer, ESerialize_Data_Load);
    if (writer.hasFailed())
    {
        error = where + ": writing the template failed";
        return false;
    }
    out.bytes = archiveBytes(archive);
    return true;
}

// The scene's friezes: each read by its own Serialize (the scene's frieze
// list names no class), with its configuration's path ("ConfigName").
[[nodiscard]] bool cookSceneFriezes(const cJSON* friezes, const std::string& where, Scene& scene, u32& count,
                                    std::string& error)
{
    if (friezes && !cJSON_IsArray(friezes))
    {
        error = where + ": \"friezes\" must be an array";
        return false;
    }
    for (const cJSON* item = friezes ? friezes->child : nullptr; item; item = item->next, ++count)
    {
        const std::string at = where + " frieze " + std::to_string(count);
        if (!cJSON_IsObject(item))
        {
            error = at + ": must be an object";
            return false;
        }
        Frise* frise = new Frise();
        // The scene owns the frieze from here, whatever follows.
        scene.addFrise(frise);
        JsonReader reader(item, at);
        frise->Serialize(&reader, Scene::ReadFlags);
        if (!checkReader(reader, at, error))
            return false;
        if (frise->getTemplatePath().isEmpty())
        {
            error = at + ": a frieze needs its configuration's path (\"ConfigName\")";
            return false;
        }
    }
    return true;
}

[[nodiscard]] bool cookScene(const cJSON* entry, const std::string& where, CookedFile& out, std::string& error)
{
    if (!cJSON_IsObject(entry))
    {
        error = where + ": a scene entry must be an object";
        return false;
    }
    if (!jsonOnlyKeys(entry, {"path", "savedValue", "actors", "friezes"}, where, error) ||
        !readString(entry, "path", true, out.path, where, error))
        return false;
    Scene scene;
    scene.setPath(Path(out.path.c_str()));
    if (const cJSON* saved = jsonMember(entry, "savedValue"))
    {
        if (!cJSON_IsNumber(saved) || saved->valuedouble < 0.0 || saved->valuedouble > 4294967295.0)
        {
            error = where + ": \"savedValue\" must be a 32-bit unsigned number";
            return false;
        }
        scene.setSavedValue(static_cast<u32>(saved->valuedouble));
    }
    const cJSON* actors = jsonMember(entry, "actors");
    if (actors && !cJSON_IsArray(actors))
    {
        error = where + ": \"actors\" must be an array";
        return false;
    }
    ObjectFactory* factory = BaseObjectFactory::get();
    u32 index = 0;
    for (const cJSON* item = actors ? actors->child : nullptr; item; item = item->next, ++index)
    {
        const std::string at = entryName(where, "actor", index, item, "USERFRIENDLY");
        if (!cJSON_IsObject(item))
        {
            error = at + ": must be an object";
            return false;
        }
        std::string className;
        if (!readString(item, "class", true, className, at, error))
            return false;
        const StringID classId(className.c_str());
        const ObjectFactory::ClassInfo* info = factory ? factory->getClassInfo(classId.getId()) : nullptr;
        if (!info || !ObjectFactory::isCompatible<Actor>(*info) || !info->m_createFunction)
        {
            error = at + ": \"" + className + "\" is not a registered actor class";
            return false;
        }
        Actor* actor = static_cast<Actor*>(info->m_createFunction());
        if (!actor)
        {
            error = at + ": cannot create a " + className;
            return false;
        }
        // The scene owns the actor from here, whatever follows.
        scene.addActor(actor);
        JsonReader reader(item, at);
        StringID readId;
        reader.SerializeFactoryClassNameStringID(readId);
        actor->Serialize(&reader, Scene::ReadFlags);
        if (!checkReader(reader, at, error))
            return false;
        if (actor->getTemplatePath().isEmpty())
        {
            error = at + ": an actor needs its template path (\"LUA\")";
            return false;
        }
    }

    u32 friezeCount = 0;
    if (!cookSceneFriezes(jsonMember(entry, "friezes"), where, scene, friezeCount, error))
        return false;

    ArchiveMemory archive;
    if (!scene.writeSceneFile(archive))
    {
        error = where + ": writing the scene failed";
        return false;
    }
    out.bytes = archiveBytes(archive);

    // The written file must read back whole with every actor and frieze.
    ArchiveMemory check;
    check.serializeInternalWrite(out.bytes.data(), static_cast<i32>(out.bytes.size()));
    check.rewindForReading();
    Scene reread;
    if (!reread.readSceneFile(check) || reread.getActors().size() != index || reread.getFrises().size() != friezeCount)
    {
        error = where + ": the cooked scene does not read back";
        return false;
    }
    return true;
}

// An actor file ("....act"): one actor's own data, its template path ("LUA")
// and the instance fields of its components, as a spawn request naming the
// file reads it (the actor written as a scene writes its actors). A spawned
// actor that needs values other than its components' defaults comes from
// one.
[[nodiscard]] bool cookActorFile(const cJSON* entry, const std::string& where, CookedFile& out, std::string& error)
{
    if (!cJSON_IsObject(entry))
    {
        error = where + ": an actor file entry must be an object";
        return false;
    }
    if (!jsonOnlyKeys(entry, {"path", "actor"}, where, error) ||
        !readString(entry, "path", true, out.path, where, error))
        return false;
    // The spawner tells an actor file from a template by its extension.
    const char* const extension = WorldLogicLoaderInterface::s_instanceExt;
    if (Path(out.path.c_str()).getExtension() != String8(extension))
    {
        error = where + ": an actor file's path must end in \"." + extension + "\"";
        return false;
    }
    const cJSON* body = jsonMember(entry, "actor");
    if (!cJSON_IsObject(body))
    {
        error = where + ": \"actor\" must be an object";
        return false;
    }
    Actor actor;
    JsonReader reader(body, where);
    actor.Serialize(&reader, Scene::ReadFlags);
    if (!checkReader(reader, where, error))
        return false;
    if (actor.getTemplatePath().isEmpty())
    {
        error = where + ": an actor needs its template path (\"LUA\")";
        return false;
    }
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    actor.Serialize(&writer, Scene::WriteFlags);
    if (writer.hasFailed())
    {
        error = where + ": writing the actor failed";
        return false;
    }
    out.bytes = archiveBytes(archive);

    // The written file must read back whole, as the spawner reads it.
    ArchiveMemory check;
    check.serializeInternalWrite(out.bytes.data(), static_cast<i32>(out.bytes.size()));
    check.rewindForReading();
    Actor reread;
    CSerializerObjectBinary back(&check, false);
    reread.Serialize(&back, Scene::ReadFlags);
    if (back.hasFailed() || check.getPosition() != check.getLength() ||
        reread.getTemplatePath() != actor.getTemplatePath())
    {
        error = where + ": the cooked actor does not read back";
        return false;
    }
    return true;
}

// A texture entry: its cooked file from the described image; its atlas, when
// it has one, goes to atlases for the container.
[[nodiscard]] bool cookTexture(const cJSON* entry, const std::string& where, CookedFile& out,
                               std::vector<AtlasSource>& atlases, std::string& error)
{
    if (!cJSON_IsObject(entry))
    {
        error = where + ": a texture entry must be an object";
        return false;
    }
    if (!jsonOnlyKeys(entry, {"path", "palette", "rows", "atlas"}, where, error) ||
        !readString(entry, "path", true, out.path, where, error))
        return false;
    RGBAImage image;
    if (!readImageDescription(entry, where, image, error) || !writeCookedTexture(image, out.bytes, error))
        return false;
    if (const cJSON* atlas = jsonMember(entry, "atlas"))
        atlases.push_back({out.path, atlas});
    return true;
}

// An anim-mesh-vertex entry: the file written from its description.
[[nodiscard]] bool cookMeshVertexFile(const cJSON* entry, const std::string& where, CookedFile& out, std::string& error)
{
    if (!cJSON_IsObject(entry))
    {
        error = where + ": an anim-mesh-vertex entry must be an object";
        return false;
    }
    MeshVertexDescription description;
    if (!readString(entry, "path", true, out.path, where, error) ||
        !readMeshVertexDescription(entry, where, description, error))
        return false;
    if (!writeAnimMeshVertex(description, out.bytes, error))
    {
        error = where + ": " + error;
        return false;
    }
    return true;
}

// Adds the file unless another one has its path id.
bool addFile(LevelDescription& level, CookedFile file, const std::string& where, std::string& error)
{
    for (const CookedFile& earlier : level.files)
    {
        if (Path(earlier.path.c_str()).getStringID() == Path(file.path.c_str()).getStringID())
        {
            error = where + ": \"" + file.path + "\" is described twice";
            return false;
        }
    }
    level.files.push_back(std::move(file));
    return true;
}

// The alias table (names in lower case, each standing for a template path),
// cooked into the file the alias manager reads at start-up.
[[nodiscard]] bool cookAliases(const cJSON* aliases, const std::string& where, LevelDescription& level,
                               std::string& error)
{
    if (aliases == nullptr)
        return true;
    if (!cJSON_IsObject(aliases))
    {
        error = where + ": \"aliases\" must be an object of template paths by name";
        return false;
    }
    aliasContainer table;
    for (const cJSON* entry = aliases->child; entry; entry = entry->next)
    {
        const std::string name = entry->string != nullptr ? entry->string : "";
        if (!cJSON_IsString(entry) || entry->valuestring[0] == '\0')
        {
            error = where + ": alias \"" + name + "\" must name a template path";
            return false;
        }
        bool lowerCase = !name.empty();
        for (const char c : name)
            lowerCase = lowerCase && !(c >= 'A' && c <= 'Z');
        if (!lowerCase)
        {
            error = where + ": alias \"" + name + "\" must be a lower-case name";
            return false;
        }
        aliasSlot slot;
        slot.m_path = Path(entry->valuestring);
        table.setSlot(String8(name.c_str()), slot);
    }
    ArchiveMemory archive;
    if (!table.serialize(archive))
    {
        error = where + ": the alias table could not be written";
        return false;
    }
    CookedFile file;
    file.path = AliasManager::DefaultAliasFile;
    file.plainName = true;
    file.bytes.assign(archive.getData(), archive.getData() + archive.getLength());
    return addFile(level, std::move(file), where + " aliases", error);
}

// The 3D meshes, skeletons and clips (see Animation3DWriter.h).
[[nodiscard]] bool cookMesh3DFiles(const cJSON* entries, const std::string& where, LevelDescription& level,
                                   std::string& error)
{
    if (entries && !cJSON_IsArray(entries))
    {
        error = where + ": \"mesh3DFiles\" must be an array";
        return false;
    }
    u32 index = 0;
    for (const cJSON* entry = entries ? entries->child : nullptr; entry; entry = entry->next, ++index)
    {
        const std::string at = entryName(where, "mesh3DFile", index, entry);
        CookedFile file;
        if (!cookMesh3DFile(entry, at, file.path, file.bytes, error) || !addFile(level, std::move(file), at, error))
            return false;
    }
    return true;
}

// The 2D skeletal animation files (see SkeletalAnimWriter.h).
[[nodiscard]] bool cookAnimFiles(const cJSON* entries, const std::string& where, LevelDescription& level,
                                 std::string& error)
{
    if (entries && !cJSON_IsArray(entries))
    {
        error = where + ": \"animFiles\" must be an array";
        return false;
    }
    u32 index = 0;
    for (const cJSON* entry = entries ? entries->child : nullptr; entry; entry = entry->next, ++index)
    {
        const std::string at = entryName(where, "animFile", index, entry);
        CookedFile file;
        if (!cookSkeletalAnimFile(entry, at, file.path, file.bytes, error) ||
            !addFile(level, std::move(file), at, error))
            return false;
    }
    return true;
}
// The bitmap fonts, each with its page (see FontWriter.h).
[[nodiscard]] bool cookFonts(const cJSON* entries, const std::string& where, LevelDescription& level,
                             std::string& error)
{
    if (entries && !cJSON_IsArray(entries))
    {
        error = where + ": \"fonts\" must be an array";
        return false;
    }
    u32 index = 0;
    for (const cJSON* entry = entries ? entries->child : nullptr; entry; entry = entry->next, ++index)
    {
        const std::string at = entryName(where, "font", index, entry);
        CookedBitmapFont font;
        if (!cookBitmapFont(entry, at, font, error) ||
            !addFile(level, CookedFile{font.pagePath, std::move(font.page)}, at, error) ||
            !addFile(level, CookedFile{font.fontPath, std::move(font.font)}, at, error))
            return false;
    }
    return true;
}

// The localisation file: its path and its description (see
// LocalisationWriter.h).
[[nodiscard]] bool cookLocalisationFile(const cJSON* entry, const std::string& where, LevelDescription& level,
                                        std::string& error)
{
    if (entry == nullptr)
        return true;
    const std::string at = where + " localisation";
    CookedFile file;
    if (!cJSON_IsObject(entry))
    {
        error = at + ": must be an object";
        return false;
    }
    return readString(entry, "path", true, file.path, at, error) &&
           cookLocalisation(entry, at, {"path"}, file.bytes, error) && addFile(level, std::move(file), at, error);
}
} // namespace

void releaseGameFactories()
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_gameInterface == g_gameInterface &&
        g_gameInterface != nullptr)
        Singletons::m_this->setGameInterface(nullptr);
    // Its destructor takes back from the engine the factories it handed over.
    delete g_gameInterface;
    g_gameInterface = nullptr;
}

bool cookLevelDescription(const std::string& text, const std::string& where, LevelDescription& level,
                          std::string& error)
{
    ensureFactories();
    level = LevelDescription();
    const JsonTree root = parseJson(text, where, error);
    if (!root)
        return false;
    if (!cJSON_IsObject(root.get()))
    {
        error = where + ": the description must be a JSON object";
        return false;
    }
    if (!jsonOnlyKeys(root.get(),
                      {"bundle", "map", "textures", "animMeshVertexFiles", "templates", "scenes", "actorFiles",
                       "mesh3DFiles", "animFiles", "fonts", "localisation", "aliases"},
                      where, error) ||
        !readString(root.get(), "bundle", false, level.bundle, where, error) ||
        !readString(root.get(), "map", false, level.map, where, error))
        return false;

    std::vector<AtlasSource> atlases;
    for (const char* list : {"textures", "animMeshVertexFiles", "templates", "scenes", "actorFiles"})
    {
        const cJSON* entries = jsonMember(root.get(), list);
        if (entries && !cJSON_IsArray(entries))
        {
            error = where + ": \"" + list + "\" must be an array";
            return false;
        }
        u32 index = 0;
        for (const cJSON* entry = entries ? entries->child : nullptr; entry; entry = entry->next, ++index)
        {
            const std::string kind = std::string(list).substr(0, std::strlen(list) - 1);
            const std::string at = entryName(where, kind, index, entry);
            CookedFile file;
            const bool cooked = kind == "texture"              ? cookTexture(entry, at, file, atlases, error)
                                : kind == "animMeshVertexFile" ? cookMeshVertexFile(entry, at, file, error)
                                : kind == "template"           ? cookTemplate(entry, at, file, error)
                                : kind == "actorFile"          ? cookActorFile(entry, at, file, error)
                                                               : cookScene(entry, at, file, error);
            if (!cooked || !addFile(level, std::move(file), at, error))
                return false;
        }
    }
    if (!cookMesh3DFiles(jsonMember(root.get(), "mesh3DFiles"), where, level, error))
        return false;
    if (!cookAnimFiles(jsonMember(root.get(), "animFiles"), where, level, error))
        return false;
    if (!cookFonts(jsonMember(root.get(), "fonts"), where, level, error) ||
        !cookLocalisationFile(jsonMember(root.get(), "localisation"), where, level, error))
        return false;
    if (!cookAliases(jsonMember(root.get(), "aliases"), where, level, error))
        return false;
    if (!atlases.empty())
    {
        CookedFile container;
        container.path = UVAtlasManager::ContainerPath;
        if (!writeAtlasContainer(atlases, where, container.bytes, error) ||
            !addFile(level, std::move(container), where, error))
            return false;
    }
    if (!level.map.empty())
    {
        bool found = false;
        for (const CookedFile& file : level.files)
            found = found || Path(file.path.c_str()).getStringID() == Path(level.map.c_str()).getStringID();
        if (!found)
        {
            error = where + ": the map \"" + level.map + "\" is not one of the described scenes";
            return false;
        }
    }
    return true;
}

bool resolveIncludes(const std::string& descriptionFile, std::string& text, std::string& error)
{
    using JsonPtr = std::unique_ptr<cJSON, void (*)(cJSON*)>;
    // Reads a description and merges its includes into it, depth first.
    struct Merger
    {
        std::vector<std::string> open; // the files being read, against cycles
        std::string& error;

        // includer: the description whose "include" names the file (empty
        // for the first one).
        JsonPtr read(const std::filesystem::path& file, const std::string& includer)
        {
            JsonPtr none(nullptr, &cJSON_Delete);
            const std::string name = file.lexically_normal().string();
            for (const std::string& earlier : open)
            {
                if (earlier == name)
                {
                    error = name + ": includes itself";
                    return none;
                }
            }
            std::vector<u8> bytes;
            if (!readBytes(name, bytes))
            {
                const std::string reason = std::strerror(errno);
                error = includer.empty()
                            ? "cannot read " + name + ": " + reason
                            : includer + ": \"include\" names " + name + ", which cannot be read: " + reason;
                return none;
            }
            const std::string text(bytes.begin(), bytes.end());
            JsonPtr root = parseJson(text, name, error);
            if (!root)
                return none;
            if (!cJSON_IsObject(root.get()))
            {
                error = name + ": the description must be a JSON object";
                return none;
            }
            cJSON* includes = cJSON_DetachItemFromObjectCaseSensitive(root.get(), "include");
            if (includes == nullptr)
                return root;
            JsonPtr ownedIncludes(includes, &cJSON_Delete);
            if (!cJSON_IsArray(includes))
            {
                error = name + ": \"include\" must be an array of description files";
                return none;
            }
            open.push_back(name);
            for (const cJSON* entry = includes->child; entry; entry = entry->next)
            {
                if (!cJSON_IsString(entry) || entry->valuestring[0] == '\0')
                {
                    error = name + ": \"include\" must be an array of description files";
                    return none;
                }
                JsonPtr included = read(file.parent_path() / entry->valuestring, name);
                if (!included || !merge(root.get(), included.get(), name))
                    return none;
            }
            open.pop_back();
            return root;
        }

        // Adds the entry at the end of the array; an entry the array refuses
        // is deleted.
        static bool append(cJSON* array, cJSON* item)
        {
            if (cJSON_AddItemToArray(array, item))
                return true;
            cJSON_Delete(item);
            return false;
        }

        // The included file's lists go before the includer's; its aliases
        // count unless the includer names them too; its bundle, map and
        // localisation file are the includer's own business.
        bool merge(cJSON* root, cJSON* included, const std::string& name)
        {
            for (const char* list : {"textures", "animMeshVertexFiles", "templates", "scenes", "actorFiles",
                                     "mesh3DFiles", "animFiles", "fonts"})
            {
                cJSON* from = cJSON_GetObjectItemCaseSensitive(included, list);
                if (from == nullptr)
                    continue;
                cJSON* into = cJSON_GetObjectItemCaseSensitive(root, list);
                if (into == nullptr)
                {
                    into = cJSON_CreateArray();
                    cJSON_AddItemToObject(root, list, into);
                }
                if (!cJSON_IsArray(from) || !cJSON_IsArray(into))
                {
                    error = name + ": \"" + list + "\" must be an array";
                    return false;
                }
                // Only appended: the JSON library's insertion inside an
                // array refuses every place but the front on some of its
                // builds, which would drop (and leak) the entries. The
                // includer's own entries are taken out and put back after
                // the included ones.
                std::vector<cJSON*> own;
                while (cJSON* item = cJSON_DetachItemFromArray(into, 0))
                    own.push_back(item);
                bool appended = true;
                while (cJSON* item = cJSON_DetachItemFromArray(from, 0))
                    appended = append(into, item) && appended;
                for (cJSON* item : own)
                    appended = append(into, item) && appended;
                if (!appended)
                {
                    error = name + ": the \"" + list + "\" of its includes could not be merged";
                    return false;
                }
            }
            if (cJSON* aliases = cJSON_GetObjectItemCaseSensitive(included, "aliases"))
            {
                cJSON* into = cJSON_GetObjectItemCaseSensitive(root, "aliases");
                if (into == nullptr)
                {
                    into = cJSON_CreateObject();
                    cJSON_AddItemToObject(root, "aliases", into);
                }
                if (!cJSON_IsObject(aliases) || !cJSON_IsObject(into))
                {
                    error = name + ": \"aliases\" must be an object";
                    return false;
                }
                while (cJSON* alias = aliases->child)
                {
                    cJSON_DetachItemViaPointer(aliases, alias);
                    if (cJSON_GetObjectItemCaseSensitive(into, alias->string) != nullptr)
                        cJSON_Delete(alias);
                    else if (!cJSON_AddItemToObject(into, alias->string, alias))
                    {
                        cJSON_Delete(alias);
                        error = name + ": the aliases of its includes could not be merged";
                        return false;
                    }
                }
            }
            return true;
        }
    };
    Merger merger{{}, error};
    JsonPtr root = merger.read(descriptionFile, std::string());
    if (!root)
        return false;
    char* printed = cJSON_PrintUnformatted(root.get());
    if (printed == nullptr)
    {
        error = descriptionFile + ": the merged description could not be written";
        return false;
    }
    text = printed;
    cJSON_free(printed);
    return true;
}

bool cookLevel(const std::string& descriptionFile, const std::string& outFolder, std::vector<std::string>& written,
               std::string& error, std::string* map)
{
    OutputFiles out;
    return cookLevel(descriptionFile, outFolder, out, written, error, map) && out.commit(error);
}

bool cookLevel(const std::string& descriptionFile, const std::string& outFolder, OutputFiles& out,
               std::vector<std::string>& written, std::string& error, std::string* map)
{
    std::string text;
    if (!resolveIncludes(descriptionFile, text, error))
        return false;
    LevelDescription level;
    if (!cookLevelDescription(text, descriptionFile, level, error))
        return false;

    // Every file gets the same fixed write time: the same description cooks
    // into the same bytes, whenever and wherever it is cooked.
    BundleWriter writer;
    writer.setCompression(true);
    for (const CookedFile& file : level.files)
        writer.addFile(file.plainName ? Path(file.path.c_str()) : cookedPath(file.path), file.bytes.data(),
                       static_cast<u32>(file.bytes.size()), CookedFileTime);
    GlobalFatWriter fat;
    if (!out.makeFolder(outFolder, error) || !writeBundle(writer, level.bundle, outFolder, fat, out, error) ||
        !writeTable(fat, outFolder, out, error))
        return false;

    written = {bundleFileName(level.bundle), BundleManager::SecureFatName};
    if (map)
        *map = level.map;
    return true;
}

bool writeEmbeddedSource(const std::string& folder, const std::vector<std::string>& names, const std::string& symbol,
                         const std::string& map, const std::string& sourceFile, OutputFiles& staged, std::string& error)
{
    std::string out;
    out += "// Generated by zor_cook from the level description: do not edit.\n";
    out += "#include \"host/EmbeddedFiles.h\"\n\nnamespace\n{\n";
    char hex[8];
    for (size_t i = 0; i < names.size(); ++i)
    {
        std::vector<u8> bytes;
        if (!readBytes(staged.current(folder + "/" + names[i]), bytes))
        {
            error = "cannot read " + folder + "/" + names[i] + ": " + std::strerror(errno);
            return false;
        }
        out += "const unsigned char s_file" + std::to_string(i) + "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b)
        {
            if (b % 16 == 0)
                out += "\n   ";
            std::snprintf(hex, sizeof(hex), " 0x%02x,", bytes[b]);
            out += hex;
        }
        if (bytes.empty())
            out += "0";
        out += "\n};\nconst unsigned int s_size" + std::to_string(i) + " = " + std::to_string(bytes.size()) + "u;\n";
    }
    out += "} // namespace\n\nnamespace ZOR\n{\nconst EmbeddedFile g_" + symbol + "[] = {\n";
    for (size_t i = 0; i < names.size(); ++i)
        out += "    {\"" + names[i] + "\", s_file" + std::to_string(i) + ", s_size" + std::to_string(i) + "},\n";
    if (names.empty())
        out += "    {\"\", nullptr, 0},\n";
    out += "};\nconst u32 g_" + symbol + "Count = " + std::to_string(names.size()) + "u;\n";
    std::string quoted;
    for (const char c : map)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    out += "const char* const g_" + symbol + "Map = \"" + quoted + "\";\n} // namespace ZOR\n";
    const std::string sourceFolder = std::filesystem::path(sourceFile).parent_path().string();
    return (sourceFolder.empty() || staged.makeFolder(sourceFolder, error)) &&
           staged.write(sourceFile, std::vector<u8>(out.begin(), out.end()), error);
}
} // namespace Cook
} // namespace ZOR
