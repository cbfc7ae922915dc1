#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/IRTTIObject.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/resources/ResourceContainer.h"

// The template classes: the read-only, designer-tuned half of objects, loaded
// once from their cooked file and shared through the template database.
//
// TemplateObjBase is the root of every template and of component templates;
// TemplateObj is a template that lives in the database (its path, its
// reference count, the resources it needs); TemplatePickable is the template
// of placed objects (tags, world-update settings).

namespace ZOR
{
class TemplateObjBase : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TemplateObjBase, IRTTIObject, 0xCA5ECDC2u)

public:
    ~TemplateObjBase() override = default;

    // The object lives inside a load-in-place block and is not deleted on
    // its own.
    virtual void setLoadedInPlace() { m_loadedInPlace = true; }
    bool isLoadedInPlace() const { return m_loadedInPlace; }

protected:
    // Only derived templates are made: the root has no fields, and its
    // creation functions answer null.
    TemplateObjBase() = default;

    bool m_loadedInPlace = false;
};

class TemplateObj : public TemplateObjBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TemplateObj, TemplateObjBase, 0xD640A4ACu)
    ZOR_DECLARE_SERIALIZE()

public:
    TemplateObj() = default;
    // Releases the resource container when it is still held.
    ~TemplateObj() override;

    TemplateObj(const TemplateObj&) = delete;
    TemplateObj& operator=(const TemplateObj&) = delete;

    // Called by the database after loading: true when the template is usable.
    virtual bool onTemplateLoaded(bool keep);
    // Called by the database before the template is destroyed.
    virtual void onTemplateDelete(bool keep);

    // Adds a resource the template needs to its container (none without one).
    ResourceID addResource(Resource::ResourceType type, const Path& path);
    void removeResource(const ResourceID& id);
    // Unless keep: a new container (room for 10 resources and 10 children),
    // registered with the resource manager under an empty name.
    void acquireResourceContainer(bool keep);
    // Clears the container; unless keep, unregisters and deletes it.
    void releaseResourceContainer(bool keep);

    const Path& getFile() const { return m_path; }
    void setFile(const Path& path) { m_path = path; }
    u32 getRefCount() const { return m_refCount; }
    ResourceContainer* getResourceContainer() const { return m_resourceContainer; }

protected:
    friend class TemplateDatabase;

    Path m_path;
    u32 m_refCount = 0;
    ResourceContainer* m_resourceContainer = nullptr;
};

class TemplatePickable : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TemplatePickable, TemplateObj, 0x7D85E599u)
    ZOR_DECLARE_SERIALIZE()

public:
    // World-update layers (data uses 0 to 4).
    enum UpdateLayer : i32
    {
        UpdateLayer_0 = 0,
        UpdateLayer_1 = 1,
        UpdateLayer_2 = 2,
        UpdateLayer_3 = 3,
    };
    static constexpr i32 MaxUpdateLayer = 4;

    TemplatePickable() = default;
    ~TemplatePickable() override = default;

    // Takes the resource container; a layer above 4 becomes 0. True.
    bool onTemplateLoaded(bool keep) override;
    // Gives the resource container back.
    void onTemplateDelete(bool keep) override;
    // Copies the tags into tags.
    virtual void getTags(vector<String8, MemoryId::mId_Vector>& tags) const;

    const vector<String8, MemoryId::mId_Vector>& getTagList() const { return m_tags; }
    bool getFirstFlag() const { return m_firstFlag; }
    bool getConditionalUpdate() const { return m_conditionalUpdate; }
    i32 getUpdateLayer() const { return m_updateLayer; }

    // Cooked fields, public for the tools that build templates.
    vector<String8, MemoryId::mId_Vector> m_tags;
    bool m_firstFlag = false;
    bool m_conditionalUpdate = false;
    i32 m_updateLayer = UpdateLayer_0;
};
} // namespace ZOR
