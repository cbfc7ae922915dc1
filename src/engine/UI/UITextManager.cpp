#include "engine/UI/UITextManager.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void FontEffect_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", name);
    serializer->SerializeEnum("hiddenInJapanese", hiddenInJapanese);
    serializer->SerializeEnum("effectType", effectType);
    serializer->Serialize("fadeInStart", fadeInStart);
    serializer->Serialize("fadeInEnd", fadeInEnd);
    serializer->Serialize("fadeOutStart", fadeOutStart);
    serializer->Serialize("fadeOutEnd", fadeOutEnd);
    serializer->Serialize("frequencyMin", frequencyMin);
    serializer->Serialize("frequencyMax", frequencyMax);
    serializer->Serialize("isStatic", isStatic);
    serializer->Serialize("phase", phase);
    serializer->Serialize("amplitudeMin", amplitudeMin);
    serializer->Serialize("amplitudeMax", amplitudeMax);
    serializer->Serialize("reservedValue", reservedValue);
    serializer->Serialize("rotationAmplitude", rotationAmplitude);
    serializer->Serialize("rotationSpread", rotationSpread);
    serializer->Serialize("rotationSpeed", rotationSpeed);
}

void ActorIcon::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", name);
    serializer->Serialize("actorPath", actorPath);
    serializer->Serialize("iconSize", iconSize);
}

void UITextManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("actorIcons", actorIcons, flags);
}

void UITextManager_Template::setActorIcon(StringID name, const ActorIcon& icon)
{
    if (name.getId() == StringID::InvalidId)
        return;
    for (ActorIcon& known : actorIcons)
    {
        if (known.name == name)
        {
            known.actorPath = icon.actorPath;
            known.iconSize = icon.iconSize;
        }
    }
}

void FontEffectList_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("effects", effects, flags);
}

UITextManager::~UITextManager()
{
    TemplateDatabase* database = Singletons::m_this != nullptr ? Singletons::get().m_templateDatabase : nullptr;
    if (database != nullptr)
    {
        if (!m_configPath.isEmpty() && m_configTemplate != nullptr)
            database->releaseTemplate(m_configPath, ObjectRef());
        if (!m_effectListPath.isEmpty() && m_effectList != nullptr)
            database->releaseTemplate(m_effectListPath, ObjectRef());
    }
}

void UITextManager::init()
{
    m_initialized = true;
    Singletons* registry = Singletons::m_this;
    if (registry == nullptr || registry->m_aliasManager == nullptr || registry->m_templateDatabase == nullptr)
        return;
    TemplateDatabase& database = *registry->m_templateDatabase;
    m_configPath = registry->m_aliasManager->getContainer().getPath(String8("uitextconfig"));
    if (!m_configPath.isEmpty())
        m_configTemplate = const_cast<UITextManager_Template*>(
            database.requestTemplate<UITextManager_Template>(m_configPath, ObjectRef()));
    swapInvertedIcons();
    m_effectListPath = registry->m_aliasManager->getContainer().getPath(String8("fonteffectpreset"));
    if (m_effectListPath.isEmpty())
        return;
    m_effectList = database.requestTemplate<FontEffectList_Template>(m_effectListPath, ObjectRef());
}

void UITextManager::setTemplates(UITextManager_Template* config, const FontEffectList_Template* effects)
{
    m_configTemplate = config;
    m_effectList = effects;
    swapInvertedIcons();
}

void UITextManager::swapInvertedIcons()
{
    const SystemAdapter* system = Singletons::m_this != nullptr ? Singletons::get().m_systemAdapter : nullptr;
    if (m_configTemplate == nullptr || system == nullptr || !system->isBackAndSelectButtonsInverted())
        return;
    const u32 pairs[2][2] = {{MenuValid, MenuBack}, {MenuNext, MenuPrev}};
    for (const auto& pair : pairs)
    {
        const ActorIcon* first = getActorIcon(StringID(pair[0]));
        const ActorIcon* second = getActorIcon(StringID(pair[1]));
        if (first == nullptr || second == nullptr)
            continue;
        const ActorIcon copy = *first;
        m_configTemplate->setActorIcon(StringID(pair[0]), *second);
        m_configTemplate->setActorIcon(StringID(pair[1]), copy);
    }
}

const ActorIcon* UITextManager::getActorIcon(StringID name) const
{
    if (name.getId() == StringID::InvalidId || m_configTemplate == nullptr)
        return nullptr;
    for (const ActorIcon& icon : m_configTemplate->actorIcons)
        if (icon.name == name)
            return &icon;
    return nullptr;
}

const FontEffect_Template* UITextManager::getFontEffect(StringID name) const
{
    if (m_effectList == nullptr)
        return nullptr;
    for (const FontEffect_Template& effect : m_effectList->effects)
    {
        if (effect.name != name)
            continue;
        const LocalisationManager* localisation =
            Singletons::m_this != nullptr ? Singletons::get().m_localisationManager : nullptr;
        if (effect.hiddenInJapanese == 1 && localisation != nullptr &&
            localisation->getTextLanguage() == ZOR_LANGUAGE_JAPANESE)
            return nullptr;
        return &effect;
    }
    return nullptr;
}

UITextManager* UITextManager::get()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_textManager : nullptr;
}
} // namespace ZOR
