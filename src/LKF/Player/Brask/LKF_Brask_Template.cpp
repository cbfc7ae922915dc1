#include "LKF/Player/Brask/LKF_Brask_Template.h"

#include "LKF/Player/Brask/LKF_Brask.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
ActorComponent* LKF_Brask_Template::createComponent() const
{
    return LKF_Brask::CreateNewObjectStatic();
}

u32 LKF_Brask_Template::getComponentClassCRC() const
{
    return LKF_Brask::GetClassCRCStatic();
}

void LKF_Brask_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Tavish_Template");
    LKF_Tavish_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Tavish_Template");
}
} // namespace ZOR
