#include "engine/UI/FeedbackFXManager.h"

#include "core/log/Log.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
void addOnce(vector<StringID>& ids, StringID id)
{
    if (ids.find(id) == ids.InvalidIndex)
        ids.push_back(id);
}

const StringID s_invalidCategory(StringID::InvalidId);
} // namespace

// --- FeedbackFXManager_Template ---------------------------------------------------

void FeedbackFXManager_Template::Action::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("controls", m_controls, flags);
}

void FeedbackFXManager_Template::Target::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("actions", m_actions, flags);
}

void FeedbackFXManager_Template::buses::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("tag", m_tag);
    serializer->Serialize("category", m_category);
}

void FeedbackFXManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("soundTemplates", m_soundTemplates, flags);
    serializer->Serialize("fxTemplates", m_fxTemplates, flags);
    serializer->Serialize("feedbackTable", m_feedbackTable, flags);
    serializer->Serialize("categories", m_categories, flags);
}

void FeedbackFXManager_Template::setLoadedInPlace()
{
    TemplateObj::setLoadedInPlace();
}

bool FeedbackFXManager_Template::onTemplateLoaded(bool)
{
    for (u32 i = 0; i < m_soundTemplates.size(); ++i)
        m_soundTemplates[i].onTemplateLoaded();
    return true;
}

void FeedbackFXManager_Template::onTemplateDelete(bool)
{
    for (u32 i = 0; i < m_soundTemplates.size(); ++i)
        m_soundTemplates[i].onTemplateDelete();
}

void registerFeedbackFXManagerTemplateClass()
{
    // Made once and kept until the program ends: the template database
    // resolves class ids through the list of factories.
    static struct Registration
    {
        Registration() : factory("feedbackTemplates")
        {
            factory.RegisterObject<FeedbackFXManager_Template>(FeedbackFXManager_Template::GetClassCRCStatic());
        }
        ObjectFactory factory;
    } registration;
}

// --- FeedbackFXManager ------------------------------------------------------------

FeedbackFXManager::FeedbackFXManager()
{
    registerFeedbackFXManagerTemplateClass();
    m_soundDescriptorPool.Init(PoolSize);
    m_fxDescriptorPool.Init(PoolSize);
}

FeedbackFXManager::~FeedbackFXManager()
{
    for (u32 i = 0; i < m_soundDescriptorPool.size(); ++i)
        m_soundDescriptorPool[i].descriptor.uninit();
    if (!m_configPath.isEmpty())
    {
        if (TemplateDatabase* database = Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr)
            database->releaseTemplate(m_configPath, ObjectRef());
    }
}

void FeedbackFXManager::clearTables()
{
    m_soundTemplateIndex.clear();
    m_fxTemplateIndex.clear();
    m_feedbackTable.clear();
    m_ownerTable.clear();
    m_actorTagActions.clear();
    m_materialTagActions.clear();
    m_categoryTable.clear();
}

void FeedbackFXManager::init()
{
    FeedbackFXManager_Template* config = nullptr;
    Path path;
    if (const AliasManager* aliases = AliasManager::getptr())
        path = aliases->getContainer().getPath(String8(Alias));
    TemplateDatabase* database = Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
    if (!path.isEmpty() && database)
    {
        // The tables point into the configuration's descriptor templates and
        // load their materials: the manager holds the template as its own.
        config = const_cast<FeedbackFXManager_Template*>(
            database->requestTemplate<FeedbackFXManager_Template>(path, ObjectRef()));
        m_configPath = path;
    }
    initWithConfig(config);
}

void FeedbackFXManager::initWithConfig(FeedbackFXManager_Template* config)
{
    m_initialized = true;
    m_config = config;
    clearTables();
    if (!config)
        return;

    m_feedbackTable = config->m_feedbackTable;
    for (u32 i = 0; i < config->m_categories.size(); ++i)
        m_categoryTable[config->m_categories[i].m_tag] = config->m_categories[i].m_category;

    for (u32 i = 0; i < config->m_soundTemplates.size(); ++i)
    {
        const StringID name = config->m_soundTemplates[i].getName();
        if (name.isValid())
            m_soundTemplateIndex[name] = i;
    }
    for (u32 i = 0; i < config->m_fxTemplates.size(); ++i)
    {
        const StringID name = config->m_fxTemplates[i].getName();
        if (name.isValid())
            m_fxTemplateIndex[name] = RefCountedTemplateID{0, i};
    }

    for (auto actor = m_feedbackTable.begin(); actor != m_feedbackTable.end(); ++actor)
    {
        vector<StringID>& actorActions = m_actorTagActions[(*actor).first];
        for (auto material = (*actor).second.m_actions.begin(); material != (*actor).second.m_actions.end(); ++material)
        {
            vector<StringID>& materialActions = m_materialTagActions[(*material).first];
            for (auto action = (*material).second.m_controls.begin(); action != (*material).second.m_controls.end();
                 ++action)
            {
                addOnce(actorActions, (*action).first);
                addOnce(materialActions, (*action).first);
                FXControl& control = (*action).second;
                control.init();
                if (control.m_ownerTag.isValid())
                {
                    vector<FXControl*>& owned = m_ownerTable[control.m_ownerTag];
                    bool present = false;
                    for (u32 i = 0; i < owned.size() && !present; ++i)
                        present = owned[i] == &control;
                    if (!present)
                        owned.push_back(&control);
                }
            }
        }
    }
}

const FXControl* FeedbackFXManager::findControl(StringID actorTag, StringID materialTag, StringID action) const
{
    if (!actorTag.isValid() || !materialTag.isValid() || !action.isValid())
        return nullptr;
    const vector<StringID>* actorActions = m_actorTagActions.getValue(actorTag);
    const vector<StringID>* materialActions = m_materialTagActions.getValue(materialTag);
    if (!actorActions || !materialActions || actorActions->find(action) == actorActions->InvalidIndex ||
        materialActions->find(action) == materialActions->InvalidIndex)
        return nullptr;
    const FeedbackFXManager_Template::Target* target = m_feedbackTable.getValue(actorTag);
    const FeedbackFXManager_Template::Action* actions = target ? target->m_actions.getValue(materialTag) : nullptr;
    return actions ? actions->m_controls.getValue(action) : nullptr;
}

const FXControl* FeedbackFXManager::getFeedback(const vector<StringID>& actorTags, const StringID& action,
                                                const vector<StringID>& materialTags) const
{
    const i32 p = static_cast<i32>(actorTags.size());
    const i32 q = static_cast<i32>(materialTags.size());
    if (p == 0 || q == 0)
        return nullptr;
    const StringID actorFallback = actorTags[p - 1];
    const StringID materialFallback = materialTags[q - 1];
    for (i32 j = q - 2; j >= 0; --j)
    {
        for (i32 i = p - 2; i >= 0; --i)
        {
            if (const FXControl* control = findControl(actorTags[i], materialTags[j], action))
                return control;
        }
    }
    for (i32 i = p - 2; i >= 0; --i)
    {
        if (const FXControl* control = findControl(actorTags[i], materialFallback, action))
            return control;
    }
    for (i32 j = q - 2; j >= 0; --j)
    {
        if (const FXControl* control = findControl(actorFallback, materialTags[j], action))
            return control;
    }
    return findControl(actorFallback, materialFallback, action);
}

const SoundDescriptor_Template* FeedbackFXManager::getSDTemplate(StringID name) const
{
    const u32* index = m_soundTemplateIndex.getValue(name);
    return index && m_config && *index < m_config->m_soundTemplates.size() ? &m_config->m_soundTemplates[*index]
                                                                           : nullptr;
}

const FxDescriptor_Template* FeedbackFXManager::getFXTemplate(StringID name) const
{
    const RefCountedTemplateID* entry = m_fxTemplateIndex.getValue(name);
    return entry && m_config && entry->index < m_config->m_fxTemplates.size() ? &m_config->m_fxTemplates[entry->index]
                                                                              : nullptr;
}

const StringID& FeedbackFXManager::getCustomCategory(const vector<StringID>& tags) const
{
    for (i32 i = static_cast<i32>(tags.size()) - 2; i >= 0; --i)
    {
        const StringID* category = m_categoryTable.getValue(tags[i]);
        if (category && category->isValid())
            return *category;
    }
    return s_invalidCategory;
}

SoundDescriptor* FeedbackFXManager::getNewSoundDescriptor(const Actor* actor, const SoundDescriptor_Template* tpl,
                                                          SoundComponent* component)
{
    if (!actor || !tpl)
        return nullptr;
    for (u32 i = 0; i < m_soundDescriptorPool.size(); ++i)
    {
        SoundDescriptorPoolElem& element = m_soundDescriptorPool[i];
        if (!element.free)
            continue;
        element.free = false;
        element.owner = actor;
        // A failed binding keeps the element the actor's until it releases.
        return element.descriptor.init(tpl, component, true) ? &element.descriptor : nullptr;
    }
    return nullptr;
}

void FeedbackFXManager::releaseSoundDescriptors(const Actor* actor, SoundDescriptor* descriptor)
{
    for (u32 i = 0; i < m_soundDescriptorPool.size(); ++i)
    {
        SoundDescriptorPoolElem& element = m_soundDescriptorPool[i];
        if (element.free || element.owner != actor || (descriptor && descriptor != &element.descriptor))
            continue;
        element.free = true;
        element.owner = nullptr;
        element.descriptor.uninit();
    }
}

FxDescriptor* FeedbackFXManager::getNewFxDescriptor(const Actor* actor, const FxDescriptor_Template* tpl)
{
    if (!actor || !tpl)
        return nullptr;
    for (u32 i = 0; i < m_fxDescriptorPool.size(); ++i)
    {
        FxDescriptorPoolElem& element = m_fxDescriptorPool[i];
        if (!element.free)
            continue;
        element.free = false;
        element.owner = actor;
        element.descriptor.onActorLoaded(tpl);
        return &element.descriptor;
    }
    return nullptr;
}

void FeedbackFXManager::releaseFxDescriptors(const Actor* actor, FxDescriptor* descriptor)
{
    for (u32 i = 0; i < m_fxDescriptorPool.size(); ++i)
    {
        FxDescriptorPoolElem& element = m_fxDescriptorPool[i];
        if (element.free || element.owner != actor || (descriptor && descriptor != &element.descriptor))
            continue;
        element.free = true;
        element.owner = nullptr;
        element.descriptor.clear();
    }
}

u32 FeedbackFXManager::getDescriptorCount(const Actor* actor) const
{
    u32 count = 0;
    for (u32 i = 0; i < m_soundDescriptorPool.size(); ++i)
        count += !m_soundDescriptorPool[i].free && m_soundDescriptorPool[i].owner == actor ? 1 : 0;
    for (u32 i = 0; i < m_fxDescriptorPool.size(); ++i)
        count += !m_fxDescriptorPool[i].free && m_fxDescriptorPool[i].owner == actor ? 1 : 0;
    return count;
}

FxDescriptor_Template* FeedbackFXManager::acquireFxTemplate(StringID name)
{
    RefCountedTemplateID* entry = m_fxTemplateIndex.getValue(name);
    if (!entry || !m_config || entry->index >= m_config->m_fxTemplates.size())
        return nullptr;
    FxDescriptor_Template& tpl = m_config->m_fxTemplates[entry->index];
    if (entry->refCount++ == 0)
        tpl.getMaterial().onLoaded(nullptr);
    return &tpl;
}

void FeedbackFXManager::releaseFxTemplate(StringID name)
{
    RefCountedTemplateID* entry = m_fxTemplateIndex.getValue(name);
    if (!entry || !m_config || entry->index >= m_config->m_fxTemplates.size())
        return;
    if (entry->refCount == 0)
    {
        // Unbalanced: more releases than acquisitions. The count stays at 0
        // so that the next acquisition loads the material again. Let below 0
        // (acquire, release, release, acquire), the acquisition that brings
        // it back to 0 would load nothing, and its user would draw with the
        // material unloaded.
        ZOR_LOG_WARNING("feedback effects: FX template 0x%08X released with no user left", name.getId());
        return;
    }
    if (--entry->refCount == 0)
        m_config->m_fxTemplates[entry->index].getMaterial().onUnLoaded(nullptr);
}

template <typename Visit>
void FeedbackFXManager::forEachOwnedFxName(const vector<StringID>& tags, Visit visit) const
{
    for (u32 t = 0; t + 1 < tags.size(); ++t)
    {
        const vector<FXControl*>* owned = m_ownerTable.getValue(tags[t]);
        if (!owned)
            continue;
        for (u32 c = 0; c < owned->size(); ++c)
        {
            const vector<StringID>& names = (*owned)[c]->m_fxNames;
            for (u32 n = 0; n < names.size(); ++n)
                visit(names[n]);
        }
    }
}

void FeedbackFXManager::acquireAdditionnalFXDescriptors(const vector<StringID>& tags,
                                                        vector<FxDescriptor_Template*>& templates)
{
    forEachOwnedFxName(tags,
                       [&](StringID name)
                       {
                           if (FxDescriptor_Template* tpl = acquireFxTemplate(name))
                               templates.push_back(tpl);
                       });
}

void FeedbackFXManager::releaseAdditionnalFXDescriptors(const vector<StringID>& tags)
{
    forEachOwnedFxName(tags, [&](StringID name) { releaseFxTemplate(name); });
}

void FeedbackFXManager::acquireExtraResources(const vector<StringID>& tags, vector<const GFX_MATERIAL*>& materials,
                                              vector<Path>& paths)
{
    (void)paths;
    forEachOwnedFxName(tags,
                       [&](StringID name)
                       {
                           if (FxDescriptor_Template* tpl = acquireFxTemplate(name))
                               materials.push_back(&tpl->getMaterial());
                       });
}

void FeedbackFXManager::releaseExtraResources(const vector<StringID>& tags)
{
    forEachOwnedFxName(tags, [&](StringID name) { releaseFxTemplate(name); });
}

u32 FeedbackFXManager::getUserCount(StringID name) const
{
    const RefCountedTemplateID* entry = m_fxTemplateIndex.getValue(name);
    return entry ? entry->refCount : 0;
}
} // namespace ZOR
