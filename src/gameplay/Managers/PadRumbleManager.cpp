#include "gameplay/Managers/PadRumbleManager.h"

#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"

namespace ZOR
{
PadRumbleManager* PadRumbleManager::s_instance = nullptr;

void PadRumble::Serialize(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize(nullptr, name);
    serializer->Serialize(nullptr, intensity);
    serializer->Serialize(nullptr, duration);
}

void PadRumbleManager::create()
{
    s_instance = new (MemoryId::mId_System) PadRumbleManager();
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
