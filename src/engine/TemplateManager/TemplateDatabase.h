#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectFactory.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/boot/PrefetchFactory.h"

#include <type_traits>

// The template database: the shared, read-only templates of objects, keyed by
// the StringID of their path. Each template file is loaded once, on its first
// request; every request takes a reference and every release gives one back.
// A template whose last reference is released waits in the release list and
// is freed by the clean-up ten frames later unless it is requested again.
//
// Loading reads the template's cooked file whole (u32 data version, u32 class
// id, then the object's fields written with the cooked-data flag 0x40; a
// file that starts with the requested class's id, as font files do, has no
// data version). The stored class id decides the class that reads the bytes:
// the requested class itself, or a registered template class derived from
// it; any other id fails the load. With the load-in-place flag alone, no file is read and the
// template holds its class's default values.
//
// Every public operation holds the database's recursive mutex for its whole
// length.

namespace ZOR
{
class ArchiveMemory;

class TemplateDatabase
{
public:
    // Values of the load flags.
    static constexpr u8 LoadFlag_Binary = 1;
    static constexpr u8 LoadFlag_LoadInPlace = 2;
    // Frames between the last release of a burst and the clean-up.
    static constexpr u32 CleanDelayFrames = 10;

    using ClassInfo = ObjectFactory::ClassInfo;

    TemplateDatabase() = default;
    // Cleans the released templates, then deletes every template left.
    ~TemplateDatabase();

    TemplateDatabase(const TemplateDatabase&) = delete;
    TemplateDatabase& operator=(const TemplateDatabase&) = delete;

    // The template of the path when it is a T (loading it on its first
    // request), or null. Takes one reference on success; the requester is
    // not used.
    template <typename T>
    const T* requestTemplate(const Path& path, ObjectRef requester)
    {
        const ClassInfo info = classInfoOf<T>();
        return static_cast<const T*>(requestTemplateOfClass(path, requester, info));
    }
    // The same for a class known by its id: the id must be registered in a
    // factory as a template class.
    const TemplateObj* requestTemplateOfClass(const Path& path, ObjectRef requester, u32 classId);
    const TemplateObj* requestTemplateOfClass(const Path& path, ObjectRef requester, const ClassInfo& info);

    // Loads the template of the path as a T and stores it in the map (an
    // existing entry is overwritten); no reference is taken. Null when no load
    // flag is set or the load failed.
    template <typename T>
    [[nodiscard]] T* loadTemplate(const Path& path)
    {
        const ClassInfo info = classInfoOf<T>();
        return static_cast<T*>(loadTemplateOfClass(path, info));
    }
    [[nodiscard]] TemplateObj* loadTemplateOfClass(const Path& path, const ClassInfo& info);

    // The cooked file read as a T (or as the stored class derived from T).
    template <typename T>
    void loadTemplateBinaryNoLoadInPlace(const Path& path, T*& result)
    {
        const ClassInfo info = classInfoOf<T>();
        TemplateObj* loaded = loadBinary(path, info, result);
        result = static_cast<T*>(loaded);
    }
    // A T holding its class's default values, built in a load-in-place block.
    template <typename T>
    void loadTemplateNoBinaryLoadInPlace(const Path& path, T*& result)
    {
        const ClassInfo info = classInfoOf<T>();
        result = static_cast<T*>(buildLoadInPlace(path, info));
    }
    // Reads the cooked file of the path whole into the archive (positioned at
    // 0 for reading). False when the file does not open or cannot be read.
    [[nodiscard]] static bool loadArchiveFromFile(const Path& path, ArchiveMemory& archive);

    // Reads a cooked template from the archive (data version, class id,
    // fields) into existing, or into a new object of the stored class when
    // existing is null. The stored class must be the class of info or a
    // registered template class derived from it. Null (existing when one was
    // given) with a log line on any other class or on damaged data; the path
    // only names the template in the log.
    [[nodiscard]] static TemplateObj* readTemplate(ArchiveMemory& archive, const Path& path, const ClassInfo& info,
                                                   TemplateObj* existing);

    // Tells the template it is loaded; a refusal is reported in a message box.
    void postLoadTemplate(TemplateObj* templateObj);

    // Gives one reference back; the requester is not used. Paths not in the
    // database are ignored.
    void releaseTemplate(const Path& path, ObjectRef requester);
    // Once per frame: true when the clean-up is due.
    bool updateCleanUnusedTemplates();
    // Destroys the released templates that were not requested again.
    void cleanUnusedTemplates();
    // Deletes every template (no onTemplateDelete) and empties the map.
    void clear();

    u8 getLoadFlags() const { return m_loadFlags; }
    void addLoadFlags(u8 flags) { m_loadFlags = static_cast<u8>(m_loadFlags | flags); }
    void setLoadFlags(u8 flags) { m_loadFlags = flags; }
    // Release later (through the release list) rather than at once; cleared
    // at shutdown.
    bool getDeferRelease() const { return m_deferRelease; }
    void setDeferRelease(bool deferRelease) { m_deferRelease = deferRelease; }

    // Number of clean-up passes run.
    u32 getCleanCount() const { return m_cleanCount; }
    u32 getCleanCountdown() const { return m_cleanCountdown; }
    u32 getTemplateCount() const { return m_templates.size(); }
    u32 getReleasedCount() const { return m_releasedIds.size(); }
    // The loaded template of the path (no reference taken), or null.
    const TemplateObj* findTemplate(const Path& path);

    // The factory description of a template class T.
    template <typename T>
    static ClassInfo classInfoOf()
    {
        static_assert(std::is_base_of_v<TemplateObj, T>, "templates derive from TemplateObj");
        ClassInfo info;
        info.m_createFunction = []() -> IRTTIObject* { return T::CreateNewObjectStatic(); };
        info.m_placementCreateFunction = [](char* memory) -> IRTTIObject*
        { return T::CreatePlacementNewObjectStatic(memory); };
        info.m_isClassCRC = [](u32 id) -> bool { return T::IsClassCRCStatic(id); };
        info.m_classCRC = T::GetClassCRCStatic();
        info.m_alignment = alignof(T) > 8 ? static_cast<u32>(alignof(T)) : 8u;
        info.m_size = static_cast<u32>(sizeof(T));
        info.m_className = T::GetClassNameStatic();
        return info;
    }

private:
    [[nodiscard]] TemplateObj* loadBinary(const Path& path, const ClassInfo& info, TemplateObj* existing);
    TemplateObj* buildLoadInPlace(const Path& path, const ClassInfo& info);
    void destroyTemplate(TemplateObj* templateObj);
    static void deleteTemplate(TemplateObj* templateObj);

    Mutex m_mutex;
    u8 m_loadFlags = 0;
    map<StringID, TemplateObj*> m_templates;
    vector<StringID, MemoryId::mId_Vector> m_releasedIds;
    u32 m_cleanCountdown = 0;
    bool m_deferRelease = true;
    u32 m_cleanCount = 0;
};

// The template paths an owner uses; each is released from the database when
// the owner frees them (and at its destruction).
class TemplateClientHandler
{
public:
    TemplateClientHandler() = default;
    ~TemplateClientHandler() { freeUsedTemplates(); }

    TemplateClientHandler(const TemplateClientHandler&) = delete;
    TemplateClientHandler& operator=(const TemplateClientHandler&) = delete;

    void addUsedTemplate(const Path& path) { m_usedTemplates.push_back(path); }
    // Releases each path from the template database once and empties the list.
    void freeUsedTemplates();
    u32 getUsedTemplateCount() const { return m_usedTemplates.size(); }
    const Path& getUsedTemplate(u32 index) const { return m_usedTemplates[index]; }

private:
    vector<Path, MemoryId::mId_Vector> m_usedTemplates;
};

// The prefetch of template files ("tpl"): records the path as a used template
// of the parameters' client handler, then requests the actor template of the
// path; true when a template came back.
[[nodiscard]] bool PrefetchAct(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
