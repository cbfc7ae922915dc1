#include "gameplay/Managers/PadRumbleManager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
PadRumbleManager* PadRumbleManager::s_instance = nullptr;

void PadRumble::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("name", name);
    serializer->Serialize("intensity", intensity);
    serializer->Serialize("duration", duration);
}

void PadRumbleManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("rumbles", rumbles, flags);
}

ObjectFactory* registerPadRumbleTemplateClass()
{
    static ObjectFactory* factory = nullptr;
    if (factory == nullptr)
    {
        factory = new (MemoryId::mId_Factory) ObjectFactory("PadRumbleTemplates");
        if (factory != nullptr)
            factory->RegisterObject<PadRumbleManager_Template>(PadRumbleManager_Template::GetClassCRCStatic());
    }
    return factory;
}

void PadRumbleManager::create()
{
    s_instance = new (MemoryId::mId_System) PadRumbleManager();
}

void PadRumbleManager::init()
{
    m_initialized = true;
    const AliasManager* aliases = AliasManager::getptr();
    TemplateDatabase* database = Singletons::m_this != nullptr ? Singletons::m_this->m_templateDatabase : nullptr;
    if (aliases == nullptr || database == nullptr)
        return;
    const Path& path = aliases->getContainer().getPath(String8(PadRumbleManager_Template::Alias));
    if (path.isEmpty())
        return;
    // The rumbles are copied: the table is not kept loaded.
    const PadRumbleManager_Template* table = database->requestTemplate<PadRumbleManager_Template>(path, ObjectRef());
    if (table == nullptr)
    {
        char text[Path::TextBufferSize];
        path.toBuffer(text);
        ZOR_LOG_ERROR("pad rumble: the rumble table %s did not load; no rumble will play", text);
        return;
    }
    m_rumbles = table->rumbles;
    database->releaseTemplate(path, ObjectRef());
}

void PadRumbleManager::startRumble(const StringID& name, u32 pad)
{
    InputAdapter* input = InputAdapter::getptr();
    if (input == nullptr || pad >= input->getGamePadCount())
        return;
    for (const PadRumble& rumble : m_rumbles)
    {
        if (rumble.name == name)
        {
            input->startRumble(pad, static_cast<double>(rumble.duration), rumble.intensity, rumble.intensity);
            return;
        }
    }
}

void PadRumbleManager::stopRumble(u32 pad)
{
    if (InputAdapter* input = InputAdapter::getptr())
        input->stopRumble(pad);
}
} // namespace ZOR
