#include "LKF/Player/Keld/LKF_Keld_Template.h"

#include "LKF/Player/Keld/LKF_Keld.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
ActorComponent* LKF_Keld_Template::createComponent() const
{
    return LKF_Keld::CreateNewObjectStatic();
}

u32 LKF_Keld_Template::getComponentClassCRC() const
{
    return LKF_Keld::GetClassCRCStatic();
}

void LKF_Keld_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Tavish_Template");
    LKF_Tavish_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Tavish_Template");
}
} // namespace ZOR
