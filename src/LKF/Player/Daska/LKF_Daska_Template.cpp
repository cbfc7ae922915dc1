#include "LKF/Player/Daska/LKF_Daska_Template.h"

#include "LKF/Player/Daska/LKF_Daska.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
ActorComponent* LKF_Daska_Template::createComponent() const
{
    return LKF_Daska::CreateNewObjectStatic();
}

u32 LKF_Daska_Template::getComponentClassCRC() const
{
    return LKF_Daska::GetClassCRCStatic();
}

void LKF_Daska_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Tavish_Template");
    LKF_Tavish_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Tavish_Template");
}
} // namespace ZOR
