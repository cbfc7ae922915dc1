#include "engine/display/frieze/FriseConfig.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void FriseConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
}

bool PrefetchFcg(const Path&, PrefetchFactory::Params&)
{
    return false;
}

bool PrefetchMcg(const Path&, PrefetchFactory::Params&)
{
    return false;
}
} // namespace ZOR
