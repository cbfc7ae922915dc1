#include "engine/localisation/SmartLocId.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
const SmartLocId SmartLocId::emptySmartLocId;

void SmartLocId::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("literalText", m_literalText);
    m_locId.Serialize(serializer, "locId");
    serializer->Serialize("useLiteral", m_useLiteral);
}

String8 SmartLocId::getText(const BaseObject* context) const
{
    if (!m_useLiteral && m_locId.isValid())
    {
        const LocalisationManager* manager = Singletons::m_this ? Singletons::m_this->m_localisationManager : nullptr;
        if (manager)
            return manager->localisation.getText(m_locId, manager->getTextLanguage(), nullptr, context);
        return Localisation_Template().getText(m_locId, static_cast<ZOR_LANGUAGE>(LocalisationManager::NO_LANGUAGE));
    }
    return m_literalText;
}
} // namespace ZOR
