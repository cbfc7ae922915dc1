#include "engine/UI/UIMenuManager_Template.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void UIMenuManager_Template::MenuInfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("scenePath", scenePath);
    serializer->Serialize("depth", depth);
    serializer->Serialize("loadFlags", loadFlags);
    serializer->Serialize("has16_9Variant", has16_9Variant);
    serializer->Serialize("scenePath16_9", scenePath16_9);
}

void UIMenuManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("menuInfos", menuInfos, flags);
    serializer->Serialize("reservedFlag", reservedFlag);
    serializer->Serialize("validateAction", validateAction);
    serializer->Serialize("backAction", backAction);
}

const UIMenuManager_Template::MenuInfo* UIMenuManager_Template::findMenuInfo(const Path& scenePath) const
{
    for (const MenuInfo& info : menuInfos)
        if (info.scenePath == scenePath)
            return &info;
    return nullptr;
}
} // namespace ZOR
