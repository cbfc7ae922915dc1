#include "gameplay/SceneConfigManager.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/file/FileManager.h"
#include "engine/scene/SceneConfigs.h"

#include <cstdio>

namespace ZOR
{
namespace
{
constexpr const char* MapName = "sgsMap";
// An entry takes at least its class id and its key.
constexpr u32 MinEntryBytes = 8;

String8 pathText(const Path& path)
{
    String8 text;
    path.toString8(text);
    return text;
}
} // namespace

SceneConfigManager::SgsKey::~SgsKey()
{
    clear();
}

void SceneConfigManager::SgsKey::clear()
{
    for (auto it = m_map.begin(); it != m_map.end(); ++it)
        delete (*it).second;
    m_map.clear();
}

void SceneConfigManager::SgsKey::takeEntriesOf(SgsKey& other)
{
    for (auto it = other.m_map.begin(); it != other.m_map.end(); ++it)
    {
        SceneConfig* incoming = (*it).second;
        (*it).second = nullptr;
        SceneConfig*& slot = m_map.Reference((*it).first);
        if (m_map.getValue((*it).first) != &slot)
        {
            // No node for the key (logged by the map).
            delete incoming;
            continue;
        }
        if (slot != incoming)
            delete slot;
        slot = incoming;
    }
    other.m_map.clear();
}

SceneConfig* SceneConfigManager::SgsKey::find(StringID key) const
{
    SceneConfig* const* value = m_map.getValue(key);
    return value != nullptr ? *value : nullptr;
}

void SceneConfigManager::SgsKey::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    ObjectFactory* factory = getSceneConfigsFactory();
    if (!serializer->isReading())
    {
        serializer->Serialize(MapName, m_map, factory, flags);
        return;
    }

    clear();
    const u32 count =
        readRecordCount(*serializer, MapName, MinEntryBytes, "scene configuration map", "scene configurations");
    for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
    {
        if (!serializer->OpenGroup(MapName, i))
            continue;
        const u32 classId = serializeSceneConfigClassId(serializer, CSerializerObject::NoObjectClassId, nullptr);
        StringID key;
        serializer->Serialize("KEY", key);
        if (serializer->hasFailed())
            break;
        SceneConfig*& slot = m_map.Reference(key);
        if (m_map.getValue(key) != &slot)
        {
            serializer->setFailed("memory for a scene configuration entry could not be allocated");
            break;
        }
        if (classId == CSerializerObject::NoObjectClassId)
        {
            // Stored as absent: the key maps to null.
            delete slot;
            slot = nullptr;
        }
        else
        {
            if (slot == nullptr || slot->GetObjectClassCRC() != classId)
            {
                // The content of a class the factory does not hold cannot be
                // stepped over: the rest of the file would be misread.
                const ObjectFactory::ClassInfo* info = factory != nullptr ? factory->getClassInfo(classId) : nullptr;
                if (info == nullptr || !ObjectFactory::isCompatible<SceneConfig>(*info))
                {
                    char reason[128];
                    std::snprintf(reason, sizeof(reason),
                                  "scene configuration class 0x%08X of key 0x%08X is not registered", classId,
                                  key.getId());
                    serializer->setFailed(reason);
                    break;
                }
                delete slot;
                slot = factory->CreateObject<SceneConfig>(classId);
                if (slot == nullptr)
                {
                    serializer->setFailed("memory for a scene configuration could not be allocated");
                    break;
                }
            }
            slot->Serialize(serializer, flags);
        }
        serializer->CloseGroup();
    }
}

SceneConfigManager::SceneConfigManager()
{
    _instance = this;
}

SceneConfigManager::~SceneConfigManager() = default;

void SceneConfigManager::loadDefault()
{
    FileManager* files = FileManager::getptr();
    m_loadingEnabled = !(files != nullptr && files->isRemote());
    // The container is optional; a damaged one is reported by the load.
    if (m_loadingEnabled)
        static_cast<void>(load(Path(DefaultContainerPath), false));
}

bool SceneConfigManager::load(const Path& path, bool merge)
{
    if (!m_loadingEnabled)
        return false;
    FileManager* files = FileManager::getptr();
    if (files == nullptr)
        return false;
    const Path cooked = FileServer::getPathNameByContext(path);
    if (!files->fileExists(cooked))
        return false;
    File* file = files->openFile(cooked, FileManager::OpenMode_Read);
    if (file == nullptr)
        return false;
    ArchiveMemory archive;
    const bool read = FileManager::readWholeFile(*file, archive);
    files->closeFile(file);

    // Read apart from the map, so that a refused file changes nothing.
    SgsKey loaded;
    if (!read || !serialize(archive, loaded))
    {
        ZOR_LOG_ERROR("SceneConfigManager: \"%s\" was refused; the scene configurations are unchanged",
                      pathText(path).cStr());
        return false;
    }
    if (!merge)
        m_configs.clear();
    m_configs.takeEntriesOf(loaded);
    return true;
}

bool SceneConfigManager::serialize(ArchiveMemory& archive, SgsKey& key)
{
    const bool reading = archive.isReading();
    if (reading)
    {
        // The leading word is not looked at.
        if (archive.getBytesLeft() < 4)
        {
            ZOR_LOG_ERROR("SceneConfigManager: a container of %d bytes has no header", archive.getBytesLeft());
            key.clear();
            return false;
        }
        archive.setPosition(archive.getPosition() + 4);
    }
    else
    {
        u32 leading = 0;
        archive.serialize(leading);
    }

    CSerializerObjectBinary serializer(&archive, false);
    const u32 flags = reading ? ESerialize_Data_Load : ESerialize_Data_Save;
    if (!serializer.hasFailed() && serializer.OpenGroup(MapName))
    {
        key.Serialize(&serializer, flags);
        serializer.CloseGroup();
    }
    if (reading && serializer.hasFailed())
    {
        key.clear();
        return false;
    }
    return true;
}
} // namespace ZOR
