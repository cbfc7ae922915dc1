#include "LKF/Mobile/LKF_IphoneAdapter.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void LKF_IphoneAdapter_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("reservedVector", m_reservedVector);
    serializer->Serialize("reservedId", m_reservedId);
    serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->Serialize("usePhoneModeTwo", m_usePhoneModeTwo);
}

void LKF_IphoneAdapter::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    const SystemAdapter* system = SystemAdapter::getptr();
    if (m_actor == nullptr || system == nullptr || system->getDeviceInfo().sizeClass != PhoneSizeClass)
        return;
    const auto* tpl = getTemplateAs<LKF_IphoneAdapter_Template>();
    const i32 mode = tpl != nullptr && tpl->m_usePhoneModeTwo ? 2 : 1;
    for (ActorComponent* component : m_actor->getComponents())
        if (component != nullptr && component->IsClassCRC(LKF_InteractiveGenComponent::GetClassCRCStatic()))
            static_cast<LKF_InteractiveGenComponent*>(component)->setPhoneMode(mode);
}
} // namespace ZOR
