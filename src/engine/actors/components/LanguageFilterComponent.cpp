#include "engine/actors/components/LanguageFilterComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void LanguageFilterComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    i32 mode = m_filterMode;
    serializer->SerializeEnumBegin("filterMode", mode);
    serializer->SerializeEnumVar(OnlyListed, "OnlyListed");
    serializer->SerializeEnumVar(AllButListed, "AllButListed");
    serializer->SerializeEnumEnd();
    m_filterMode = static_cast<FilterMode>(mode);
    serializer->SerializeContainerDesc("languages", 0, nullptr, "uint", false);
    serializer->Serialize("languages", m_languages, flags);
}

bool LanguageFilterComponent::keepsLanguage(u32 language) const
{
    bool found = false;
    for (u32 i = 0; i < m_languages.size() && !found; ++i)
        found = m_languages[i] == language;
    // Any stored mode other than "all but listed" acts as "only listed".
    return m_filterMode == AllButListed ? !found : found;
}

void LanguageFilterComponent::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    u32 language = static_cast<u32>(LocalisationManager::NO_LANGUAGE);
    if (Singletons::m_this != nullptr && Singletons::m_this->m_localisationManager != nullptr)
        language = static_cast<u32>(Singletons::m_this->m_localisationManager->getCurrentLanguage());

    if (keepsLanguage(language))
    {
        if (!m_actor->isStartPaused())
            m_actor->setIsRunning(true);
        return;
    }
    // Out of play: stopped, its resources released; it stays in its scene.
    m_actor->setIsRunning(false);
    m_actor->getResourceContainer().clear();
}

void LanguageFilterComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
