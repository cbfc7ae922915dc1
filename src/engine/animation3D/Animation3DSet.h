#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/resources/ResourceID.h"

// 3D animation sets. An entry (Animation3DInfo_Template) names a cooked clip
// file with its playback options; resolving it against the loaded clip fills
// its start time (0) and end time in seconds (endFrame / frequency: the start
// frame is not subtracted). A component template shares its set of entries
// (Animation3DSet_Template); each component instance keeps an
// Animation3DSet: one runtime handle (Animation3DInfo) per template entry, in
// order, then one per entry cooked with the instance. Tree nodes find entries
// by name and players look them up by index.

namespace ZOR
{
class Animation3D;
class ResourceContainer;
class String8;

class Animation3DInfo_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Animation3DInfo_Template)

public:
    // The clip of a 3D animation resource, null when the id is not a 3D
    // animation whose load the resource manager has handed back.
    static Animation3D* getAnimation3D(const ResourceID& resource);

    // Finds the resource of animationPath (the resource manager's, else the
    // one postSerialize stored) and, when its clip is loaded, sets the times
    // and keeps the resource. False, with the path in 'error', when the clip
    // is missing or not loaded.
    bool resolve(String8& error);
    // The loaded clip of animationResource; null before the resource is set
    // or while its clip is not loaded.
    Animation3D* getAnimation3D() const { return getAnimation3D(m_animationResource); }
    // endFrame - startFrame, or 0 without a loaded clip.
    i32 getFrameLength() const;
    // The clip's frames per second, or 0 without a loaded clip.
    f32 getFrequency() const;

    // Cooked, in serialization order.
    StringID m_name;
    Path m_animationPath;
    f32 m_playRate = 1.0f;
    bool m_loop = false;
    bool m_reverse = false;
    bool m_procedural = false;
    // Makes the time follow the external cursor too, like m_procedural.
    bool m_proceduralAlt = false;
    // Stored and carried; nothing in the engine reads them.
    f32 m_infoValue = 0.0f;
    bool m_infoFlag = false;

    // Runtime: the resource (postSerialize, resolve) and the times (resolve).
    ResourceID m_animationResource;
    f32 m_startTime = 0.0f;
    f32 m_endTime = 0.0f;
};

// The runtime handle of one entry of a set.
class Animation3DInfo
{
public:
    explicit Animation3DInfo(const Animation3DInfo_Template* entry = nullptr) : m_template(entry) {}

    const Animation3DInfo_Template* getTemplate() const { return m_template; }
    // The entry's clip, null without an entry or while it is not loaded.
    Animation3D* getAnimation3D() const { return m_template ? m_template->getAnimation3D() : nullptr; }

private:
    const Animation3DInfo_Template* m_template = nullptr;
    u32 m_reserved = 0;
};

// The entries shared by a component template.
class Animation3DSet_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Animation3DSet_Template)

public:
    // Adds every entry's clip to the container as a 3D animation resource
    // and keeps its id in the entry (entries without a path are skipped).
    void postSerialize(ResourceContainer* container);
    // Resolves the entries in order, stopping at the first failure; the set
    // is resolved only when all succeeded.
    bool resolve(String8& error);
    bool isResolved() const { return m_resolved; }

    // Cooked.
    vector<Animation3DInfo_Template, MemoryId::mId_Animation3D> m_infos;
    // Runtime.
    bool m_resolved = false;
};

// The entries of one component instance: the template's, then its own.
class Animation3DSet
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Animation3DSet)

public:
    Animation3DSet() = default;
    ~Animation3DSet() { clear(); }
    Animation3DSet(const Animation3DSet&) = delete;
    Animation3DSet& operator=(const Animation3DSet&) = delete;

    // clear(), then one handle per template entry, in order.
    void setTemplate(const Animation3DSet_Template* setTemplate);
    // Appends one handle per local entry, in order. Local entries get neither
    // their resource requested nor their times resolved by the set.
    void processLocalAnim();
    // True when the template is resolved already; otherwise resolves it
    // (false without a template).
    bool resolve();
    bool isResolved() const { return m_template != nullptr && m_template->isResolved(); }

    u32 getAnimation3DInfoCount() const { return m_infos.size(); }
    // Null for an index outside the handles.
    Animation3DInfo* getAnimation3DInfo(i32 index) const;
    // Index of the first entry of that name (or path), -1 when none.
    i32 getAnimation3DInfoIndexByName(const StringID& name) const;
    i32 getAnimation3DInfoIndexByPath(const Path& path) const;
    // Deletes the handles and forgets the template.
    void clear();

    const Animation3DSet_Template* getTemplate() const { return m_template; }

    // Cooked with the component instance.
    vector<Animation3DInfo_Template, MemoryId::mId_Animation3D> m_localInfos;

private:
    bool appendInfo(const Animation3DInfo_Template* entry);

    const Animation3DSet_Template* m_template = nullptr;
    vector<Animation3DInfo*, MemoryId::mId_Animation3D> m_infos;
};
} // namespace ZOR
