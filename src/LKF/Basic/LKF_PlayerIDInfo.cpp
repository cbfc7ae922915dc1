#include "LKF/Basic/LKF_PlayerIDInfo.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void LKF_PlayerIDInfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PlayerIDInfo");
    PlayerIDInfo::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PlayerIDInfo");
}
} // namespace ZOR
