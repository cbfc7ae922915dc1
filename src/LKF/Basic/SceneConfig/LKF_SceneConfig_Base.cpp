#include "LKF/Basic/SceneConfig/LKF_SceneConfig_Base.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void LKF_SceneConfig_Base::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SceneConfig");
    SceneConfig::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("SceneConfig");
}
} // namespace ZOR
