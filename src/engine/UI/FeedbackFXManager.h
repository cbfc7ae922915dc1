#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/UI/FXControl.h"
#include "engine/display/FxDescriptor.h"
#include "engine/sound/SoundDescriptor.h"

// The feedback effects: which sounds and particle effects play when this
// kind of actor does this action on that kind of material (or actor). The
// configuration (alias "feedbacks") holds a table actor tag -> material tag
// -> action -> FXControl, the sound and FX descriptor templates the controls
// name, and a custom category per tag. The manager answers lookups with a
// control of its own copy of the table, lends per-actor descriptors from two
// pools of 128, and counts the users of each FX template so that its
// material stays loaded while some game material or effect bank that may
// need it is loaded. Created by start-up with memory category 10.

namespace ZOR
{
class Actor;
class GFX_MATERIAL;
class SoundComponent;

class FeedbackFXManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FeedbackFXManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    // Controls by action id.
    struct Action
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Action)

    public:
        map<StringID, FXControl> m_controls;
    };
    // Actions by material tag (the other side's tag).
    struct Target
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Target)

    public:
        map<StringID, Action> m_actions;
    };
    // The custom category of a tag.
    struct buses
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(buses)

    public:
        StringID m_tag = StringID(StringID::InvalidId);
        StringID m_category = StringID(StringID::InvalidId);
    };

    FeedbackFXManager_Template() = default;
    ~FeedbackFXManager_Template() override = default;

    void setLoadedInPlace() override;
    // The sound descriptor templates' own callbacks, in order.
    bool onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<SoundDescriptor_Template> m_soundTemplates;
    vector<FxDescriptor_Template> m_fxTemplates;
    // Actor tag -> Target.
    map<StringID, Target> m_feedbackTable;
    vector<buses> m_categories;
};

// Makes the template class known to the template database (once).
void registerFeedbackFXManagerTemplateClass();

class FeedbackFXManager
{
public:
    static constexpr u32 PoolSize = 128;
    static constexpr const char* Alias = "feedbacks";

    struct RefCountedTemplateID
    {
        u32 refCount = 0;
        u32 index = 0; // position in the configuration's FX templates
    };
    struct SoundDescriptorPoolElem
    {
        bool free = true;
        const Actor* owner = nullptr;
        SoundDescriptor descriptor;
    };
    struct FxDescriptorPoolElem
    {
        bool free = true;
        const Actor* owner = nullptr;
        FxDescriptor descriptor;
    };

    FeedbackFXManager();
    ~FeedbackFXManager();
    FeedbackFXManager(const FeedbackFXManager&) = delete;
    FeedbackFXManager& operator=(const FeedbackFXManager&) = delete;

    // Requests the configuration the alias names from the template database
    // and builds the tables from it (none without a configuration).
    void init();
    // Builds the tables from a configuration the caller keeps alive (tools
    // and tests; init does the same with the requested one).
    void initWithConfig(FeedbackFXManager_Template* config);
    bool isInitialized() const { return m_initialized; }
    const FeedbackFXManager_Template* getConfig() const { return m_config; }

    // The control for the action between the actor's tags and the other
    // side's tags (the last tag of each list is its fallback): specific
    // pairs first, then a specific actor tag with the material fallback,
    // then the actor fallback with specific material tags, then both
    // fallbacks. Null when none applies.
    const FXControl* getFeedback(const vector<StringID>& actorTags, const StringID& action,
                                 const vector<StringID>& materialTags) const;
    const SoundDescriptor_Template* getSDTemplate(StringID name) const;
    // The reference count is not touched.
    const FxDescriptor_Template* getFXTemplate(StringID name) const;
    // The category of the tags from the second-last down to the first; the
    // invalid id when none has one (the last tag never counts).
    const StringID& getCustomCategory(const vector<StringID>& tags) const;

    // Pools: a descriptor for the actor bound to the template, or null
    // (no actor, no template, all 128 in use). Release frees the actor's
    // element holding the descriptor, or all its elements when null.
    SoundDescriptor* getNewSoundDescriptor(const Actor* actor, const SoundDescriptor_Template* tpl,
                                           SoundComponent* component);
    void releaseSoundDescriptors(const Actor* actor, SoundDescriptor* descriptor);
    FxDescriptor* getNewFxDescriptor(const Actor* actor, const FxDescriptor_Template* tpl);
    void releaseFxDescriptors(const Actor* actor, FxDescriptor* descriptor);
    u32 getDescriptorCount(const Actor* actor) const;

    // For every tag but the last, every control the tag owns, every FX name
    // of the control: one more user of the FX template (its material loads
    // with the first), appended to the output. Release gives the same users
    // back (the material unloads with the last); a release with no user
    // left is refused and logged, the count stays at 0.
    void acquireAdditionnalFXDescriptors(const vector<StringID>& tags, vector<FxDescriptor_Template*>& templates);
    void releaseAdditionnalFXDescriptors(const vector<StringID>& tags);
    // The same walk, giving the templates' materials; paths is left as it is.
    void acquireExtraResources(const vector<StringID>& tags, vector<const GFX_MATERIAL*>& materials,
                               vector<Path>& paths);
    void releaseExtraResources(const vector<StringID>& tags);
    // Users of the FX template of that name (0 when unknown).
    u32 getUserCount(StringID name) const;

private:
    FxDescriptor_Template* acquireFxTemplate(StringID name);
    void releaseFxTemplate(StringID name);
    template <typename Visit>
    void forEachOwnedFxName(const vector<StringID>& tags, Visit visit) const;
    const FXControl* findControl(StringID actorTag, StringID materialTag, StringID action) const;
    void clearTables();

    map<StringID, u32> m_soundTemplateIndex;
    map<StringID, RefCountedTemplateID> m_fxTemplateIndex;
    map<StringID, FeedbackFXManager_Template::Target> m_feedbackTable;
    map<StringID, vector<FXControl*>> m_ownerTable;
    map<StringID, vector<StringID>> m_actorTagActions;
    map<StringID, vector<StringID>> m_materialTagActions;
    vector<SoundDescriptorPoolElem> m_soundDescriptorPool;
    vector<FxDescriptorPoolElem> m_fxDescriptorPool;
    map<StringID, StringID> m_categoryTable;
    FeedbackFXManager_Template* m_config = nullptr;
    Path m_configPath; // set when the configuration was requested from the database
    bool m_initialized = false;
};
} // namespace ZOR
