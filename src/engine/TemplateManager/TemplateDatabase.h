#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/boot/PrefetchFactory.h"

// The template database: the shared, read-only templates of objects, keyed by
// the StringID of their path, counted and cleaned a few frames after their
// last release. It holds the load flags, the release switch and the
// clean-up state; loading template files comes with the template objects,
// so until then no template is loaded and every request answers null.

namespace ZOR
{

class TemplateDatabase
{
public:
    // Values of the load flags.
    static constexpr u8 LoadFlag_Binary = 1;
    static constexpr u8 LoadFlag_LoadInPlace = 2;

    TemplateDatabase() = default;
    ~TemplateDatabase() = default;

    TemplateDatabase(const TemplateDatabase&) = delete;
    TemplateDatabase& operator=(const TemplateDatabase&) = delete;

    // The template of the path when it is a T, or null.
    template <typename T>
    const T* requestTemplate(const Path& path, ObjectRef requester)
    {
        return static_cast<const T*>(requestTemplateOfClass(path, requester, T::GetClassCRCStatic()));
    }
    // The template of the path when its class accepts the class id, or null.
    const IRTTIObject* requestTemplateOfClass(const Path& path, ObjectRef requester, u32 classId);
    // One reference fewer.
    void releaseTemplate(const Path& path, ObjectRef requester);
    // Whether a clean-up is due.
    bool updateCleanUnusedTemplates();
    // Deletes the templates waiting for clean-up that have no reference left.
    void cleanUnusedTemplates();

    u8 getLoadFlags() const { return m_loadFlags; }
    void addLoadFlags(u8 flags) { m_loadFlags = static_cast<u8>(m_loadFlags | flags); }
    // Release later (through the release list) rather than at once; cleared
    // at shutdown.
    bool getDeferRelease() const { return m_deferRelease; }
    void setDeferRelease(bool deferRelease) { m_deferRelease = deferRelease; }
    u32 getCleanCount() const { return m_cleanCount; }

private:
    u32 m_cleanCount = 0;
    u8 m_loadFlags = 0;
    bool m_deferRelease = true;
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
bool PrefetchAct(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
