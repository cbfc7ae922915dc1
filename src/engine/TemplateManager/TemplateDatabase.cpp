#include "engine/TemplateManager/TemplateDatabase.h"

#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/file/FileManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
using ClassInfo = ObjectFactory::ClassInfo;

constexpr u32 TemplateObjClassId = TemplateObj::GetClassCRCStatic();

// The latest registration of a class id among the constructed factories.
const ClassInfo* findRegisteredClass(u32 classId)
{
    const ObjectFactory::FactoryList& factories = ObjectFactory::s_factoryList;
    for (u32 i = factories.size(); i > 0; --i)
    {
        const ObjectFactory* factory = factories[i - 1];
        if (!factory)
            continue;
        if (const ClassInfo* info = factory->getClassInfo(classId))
            return info;
    }
    return nullptr;
}

bool isTemplateClass(const ClassInfo& info)
{
    return info.m_isClassCRC && info.m_isClassCRC(TemplateObjClassId);
}

// A new object of the class, as a template; null when the class is not one.
TemplateObj* createTemplate(const ClassInfo& info)
{
    if (!isTemplateClass(info) || !info.m_createFunction)
        return nullptr;
    return static_cast<TemplateObj*>(info.m_createFunction());
}

const char* pathText(const Path& path, char (&buffer)[Path::TextBufferSize])
{
    path.toBuffer(buffer);
    return buffer;
}

} // namespace

TemplateDatabase::~TemplateDatabase()
{
    cleanUnusedTemplates();
    clear();
}

const TemplateObj* TemplateDatabase::requestTemplateOfClass(const Path& path, ObjectRef requester, u32 classId)
{
    const ClassInfo* info = findRegisteredClass(classId);
    if (!info || !isTemplateClass(*info))
    {
        // Without its class, the template can still be shared when it is
        // already loaded; it is never loaded as an unknown class.
        ScopeLock<Mutex> lock(m_mutex);
        auto it = m_templates.find(path.getStringID());
        if (it == m_templates.end() || !(*it).second || !(*it).second->IsClassCRC(classId))
            return nullptr;
        ++(*it).second->m_refCount;
        return (*it).second;
    }
    return requestTemplateOfClass(path, requester, *info);
}

const TemplateObj* TemplateDatabase::requestTemplateOfClass(const Path& path, ObjectRef, const ClassInfo& info)
{
    ScopeLock<Mutex> lock(m_mutex);
    TemplateObj* found = nullptr;
    auto it = m_templates.find(path.getStringID());
    if (it != m_templates.end())
    {
        found = (*it).second;
    }
    else
    {
        found = loadTemplateOfClass(path, info);
        if (!found)
            return nullptr;
        postLoadTemplate(found);
    }
    if (!found || !found->IsClassCRC(info.m_classCRC))
        return nullptr;
    ++found->m_refCount;
    return found;
}

TemplateObj* TemplateDatabase::loadTemplateOfClass(const Path& path, const ClassInfo& info)
{
    ScopeLock<Mutex> lock(m_mutex);
    TemplateObj* result = nullptr;
    if (m_loadFlags & LoadFlag_Binary)
        result = loadBinary(path, info, nullptr);
    else if (m_loadFlags & LoadFlag_LoadInPlace)
        result = buildLoadInPlace(path, info);
    if (!result)
        return nullptr;

    result->m_path = path;
    TemplateObj*& slot = m_templates.Reference(path.getStringID());
    if (slot && slot != result)
    {
        // The entry is overwritten: the template it held goes with it.
        destroyTemplate(slot);
    }
    slot = result;
    return result;
}

bool TemplateDatabase::loadArchiveFromFile(const Path& path, ArchiveMemory& archive)
{
    const Path cooked = FileServer::getPathNameByContext(path);
    File* file = openFileForReading(cooked);
    if (!file)
        return false;

    char text[Path::TextBufferSize];
    const u64 length = file->getLength();
    bool ok = length <= 0x7FFFFFFFu;
    if (!ok)
        ZOR_LOG_ERROR("template file %s: %llu bytes is too large", pathText(cooked, text),
                      static_cast<unsigned long long>(length));
    u8* buffer = nullptr;
    if (ok && length != 0)
    {
        buffer = static_cast<u8*>(Memory::mallocCategory(static_cast<uPtr>(length), MemoryId::mId_FileBuffer));
        ok = buffer && file->read(buffer, static_cast<u32>(length));
        if (!ok)
            ZOR_LOG_ERROR("template file %s: reading %llu bytes failed", pathText(cooked, text),
                          static_cast<unsigned long long>(length));
    }
    closeFileForReading(file);

    if (ok)
    {
        archive.clear();
        ok = archive.reserve(static_cast<i32>(length));
        if (ok && length != 0)
            archive.serializeInternalWrite(buffer, static_cast<i32>(length));
        archive.rewindForReading();
    }
    Memory::free(buffer);
    return ok;
}

TemplateObj* TemplateDatabase::loadBinary(const Path& path, const ClassInfo& info, TemplateObj* existing)
{
    ArchiveMemory archive;
    if (!loadArchiveFromFile(path, archive))
        return existing;
    return readTemplate(archive, path, info, existing);
}

TemplateObj* TemplateDatabase::readTemplate(ArchiveMemory& archive, const Path& path, const ClassInfo& info,
                                            TemplateObj* existing)
{
    char text[Path::TextBufferSize];
    // A file without the data version word (a font) starts with the id of
    // the requested class itself, which no data version equals: it is read
    // from its first byte.
    const i32 start = archive.getPosition();
    const bool versionless = archive.getBytesLeft() >= 4 && archive.getData() != nullptr &&
                             ByteOrder::loadBE<u32>(archive.getData() + start) == info.m_classCRC;
    CSerializerObjectBinary serializer;
    serializer.Init(&archive, false);
    if (versionless)
        archive.setPosition(start);
    StringID storedId;
    serializer.SerializeFactoryClassNameStringID(storedId);
    if (serializer.hasFailed())
    {
        ZOR_LOG_ERROR("template %s: the file is too short for its header", pathText(path, text));
        return existing;
    }

    // The stored class reads the bytes: the requested class, or a registered
    // template class derived from it.
    const ClassInfo* storedClass = nullptr;
    if (storedId.getId() == info.m_classCRC)
        storedClass = &info;
    else if (const ClassInfo* registered = findRegisteredClass(storedId.getId()))
    {
        if (isTemplateClass(*registered) && registered->m_isClassCRC(info.m_classCRC))
            storedClass = registered;
    }
    if (!storedClass)
    {
        ZOR_LOG_ERROR("template %s holds class id 0x%08X, which is not a %s", pathText(path, text), storedId.getId(),
                      info.m_className ? info.m_className : "template of the requested class");
        return existing;
    }

    TemplateObj* result = existing;
    if (result && result->GetObjectClassCRC() != storedId.getId())
    {
        ZOR_LOG_ERROR("template %s: class id 0x%08X does not match the object to fill", pathText(path, text),
                      storedId.getId());
        return existing;
    }
    const bool created = result == nullptr;
    if (created)
        result = createTemplate(*storedClass);
    if (!result)
    {
        ZOR_LOG_ERROR("template %s: class id 0x%08X cannot be created", pathText(path, text), storedId.getId());
        return nullptr;
    }

    result->Serialize(&serializer, ESerialize_Data_Load);
    if (serializer.hasFailed())
    {
        ZOR_LOG_ERROR("template %s: the data of class %s is damaged", pathText(path, text),
                      result->GetObjectClassName());
        if (created)
            delete result;
        return created ? nullptr : existing;
    }
    return result;
}

TemplateObj* TemplateDatabase::buildLoadInPlace(const Path& path, const ClassInfo& info)
{
    char text[Path::TextBufferSize];
    TemplateObj* defaults = createTemplate(info);
    if (!defaults)
    {
        ZOR_LOG_ERROR("template %s: class %s cannot be created", pathText(path, text),
                      info.m_className ? info.m_className : "?");
        return nullptr;
    }

    // The class's default values, written in the load-in-place form...
    ArchiveMemory written;
    {
        CSerializerLoadInPlace writer;
        writer.Init(&written, false);
        defaults->Serialize(&writer, ESerialize_Data_Save);
        writer.close();
    }
    delete defaults;
    if (written.hasFailed())
        return nullptr;

    // ... and read back into one block holding the whole template.
    ArchiveMemory copy(written.getData(), written.getLength());
    CSerializerLoadInPlace reader;
    reader.Init(&copy, false);
    TemplateObj* result = nullptr;
    if (!reader.hasFailed())
        result = static_cast<TemplateObj*>(reader.getAllocator().allocObjFromFactory<IRTTIObject>(info));
    u8* block = reader.getBlock();
    if (result)
        result->Serialize(&reader, ESerialize_Data_Load);
    if (!result || reader.hasFailed() || static_cast<void*>(result) != static_cast<void*>(block))
    {
        ZOR_LOG_ERROR("template %s: the default %s could not be built in place", pathText(path, text),
                      info.m_className ? info.m_className : "template");
        if (result)
            result->~TemplateObj();
        Memory::free(block);
        return nullptr;
    }
    result->setLoadedInPlace();
    return result;
}

void TemplateDatabase::postLoadTemplate(TemplateObj* templateObj)
{
    if (!templateObj || templateObj->onTemplateLoaded(false))
        return;
    char text[Path::TextBufferSize];
    templateObj->getFile().toBuffer(text);
    ZOR_LOG_ERROR("Errors in template: %s", text);
    Singletons* registry = Singletons::m_this;
    SystemAdapter* adapter = registry ? registry->m_systemAdapter : nullptr;
    if (!adapter)
        adapter = SystemAdapter::getptr();
    if (adapter)
    {
        String8 message("Errors in template:\n");
        message += text;
        adapter->messageBox(String8("ERROR"), message, 1, 3, 0);
    }
}

void TemplateDatabase::releaseTemplate(const Path& path, ObjectRef)
{
    ScopeLock<Mutex> lock(m_mutex);
    const StringID id = path.getStringID();
    auto it = m_templates.find(id);
    if (it == m_templates.end())
        return;
    TemplateObj* templateObj = (*it).second;
    if (templateObj && templateObj->m_refCount >= 2)
    {
        --templateObj->m_refCount;
        return;
    }
    if (m_deferRelease)
    {
        m_releasedIds.push_back(id);
        if (templateObj)
            templateObj->m_refCount = 0;
        m_cleanCountdown = CleanDelayFrames;
        return;
    }
    m_templates.erase(it);
    destroyTemplate(templateObj);
}

bool TemplateDatabase::updateCleanUnusedTemplates()
{
    ScopeLock<Mutex> lock(m_mutex);
    if (m_cleanCountdown != 0)
    {
        const u32 previous = m_cleanCountdown--;
        if (previous != 1)
            return false;
    }
    return !m_releasedIds.empty();
}

void TemplateDatabase::cleanUnusedTemplates()
{
    ScopeLock<Mutex> lock(m_mutex);
    ++m_cleanCount;
    if (m_releasedIds.empty())
        return;
    for (u32 i = 0; i < m_releasedIds.size(); ++i)
    {
        auto it = m_templates.find(m_releasedIds[i]);
        if (it == m_templates.end())
            continue;
        TemplateObj* templateObj = (*it).second;
        if (templateObj && templateObj->m_refCount != 0)
            continue;
        m_templates.erase(it);
        destroyTemplate(templateObj);
    }
    m_releasedIds.clear();
}

void TemplateDatabase::clear()
{
    ScopeLock<Mutex> lock(m_mutex);
    for (auto it = m_templates.begin(); it != m_templates.end(); ++it)
        deleteTemplate((*it).second);
    m_templates.clear();
    m_releasedIds.clear();
}

const TemplateObj* TemplateDatabase::findTemplate(const Path& path)
{
    ScopeLock<Mutex> lock(m_mutex);
    auto it = m_templates.find(path.getStringID());
    return it != m_templates.end() ? (*it).second : nullptr;
}

void TemplateDatabase::destroyTemplate(TemplateObj* templateObj)
{
    if (!templateObj)
        return;
    templateObj->onTemplateDelete(false);
    deleteTemplate(templateObj);
}

void TemplateDatabase::deleteTemplate(TemplateObj* templateObj)
{
    if (!templateObj)
        return;
    // A template built in place owns its block: the object is its first piece.
    if (templateObj->isLoadedInPlace())
    {
        templateObj->~TemplateObj();
        Memory::free(templateObj);
    }
    else
    {
        delete templateObj;
    }
}

void TemplateClientHandler::freeUsedTemplates()
{
    Singletons* registry = Singletons::m_this;
    TemplateDatabase* database = registry ? registry->m_templateDatabase : nullptr;
    if (database)
    {
        for (u32 i = 0; i < m_usedTemplates.size(); ++i)
            database->releaseTemplate(m_usedTemplates[i], ObjectRef::InvalidRef);
    }
    m_usedTemplates.clear();
}

bool PrefetchAct(const Path& path, PrefetchFactory::Params& params)
{
    if (params.m_templateClientHandler)
        params.m_templateClientHandler->addUsedTemplate(path);
    Singletons* registry = Singletons::m_this;
    TemplateDatabase* database = registry ? registry->m_templateDatabase : nullptr;
    if (!database)
        return false;
    return database->requestTemplateOfClass(path, ObjectRef::InvalidRef, classIdOf("Actor_Template")) != nullptr;
}
} // namespace ZOR
