#include "engine/zinput/ZActionMap.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void ZInput::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("control", control);
    serializer->Serialize("query", query);
    serializer->Serialize("range", range);
    serializer->Serialize("param1", param1);
    serializer->Serialize("param2", param2);
    serializer->Serialize("param3", param3);
    serializer->Serialize("param4", param4);
}

void ZAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("action", action);
    serializer->Serialize("invert", invert);
    serializer->Serialize("scale", scale);
    serializer->Serialize("inputs", inputs, flags);
}

bool ZAction::copyForPlayers(const ZAction& source, u32 playerCount)
{
    action = source.action;
    invert = source.invert;
    scale = source.scale;
    inputs.clear();
    players.clear();
    if (!inputs.reserve(source.inputs.size()) || !players.resize(playerCount))
        return false;
    for (u32 i = 0; i < source.inputs.size(); ++i)
    {
        ZInput input;
        const ZInput& from = source.inputs[i];
        input.control = from.control;
        input.query = from.query;
        input.range = from.range;
        input.param1 = from.param1;
        input.param2 = from.param2;
        input.param3 = from.param3;
        input.param4 = from.param4;
        if (!input.players.resize(playerCount) || !inputs.push_back(input))
            return false;
    }
    return true;
}

void ZInputManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("mapName", mapName);
    serializer->Serialize("exclusiveId", exclusiveId);
    serializer->Serialize("category", category);
    serializer->Serialize("actions", actions, flags);
}

void ZInputConfig_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("configFiles", configFiles, flags);
}

ObjectFactory* registerInputTemplateClasses()
{
    // Lives as long as the program: the cooking tool and the template
    // database resolve class ids through the list of factories at any time.
    static ObjectFactory* factory = nullptr;
    if (!factory)
    {
        factory = new (MemoryId::mId_Factory) ObjectFactory("InputTemplates");
        if (factory)
        {
            factory->RegisterObject<ZInputConfig_Template>(ZInputConfig_Template::GetClassCRCStatic());
            factory->RegisterObject<ZInputManager_Template>(ZInputManager_Template::GetClassCRCStatic());
        }
    }
    return factory;
}
} // namespace ZOR
