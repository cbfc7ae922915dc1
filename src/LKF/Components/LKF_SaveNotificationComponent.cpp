#include "LKF/Components/LKF_SaveNotificationComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void LKF_SaveNotificationComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SaveNotificationComponent_Template");
    SaveNotificationComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("SaveNotificationComponent_Template");
}

void LKF_SaveNotificationComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SaveNotificationComponent");
    SaveNotificationComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("SaveNotificationComponent");
}

void LKF_SaveNotificationComponent::getCaptionFromReason(u32 reason, String8& caption)
{
    (void)reason;
    const LocalisationManager* localisation =
        Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
    caption = localisation != nullptr ? localisation->getText(LocalisationId(CaptionLocId)) : String8();
}
} // namespace ZOR
