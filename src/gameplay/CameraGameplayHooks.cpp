#include "gameplay/CameraGameplayHooks.h"

#include "engine/actors/Actor.h"
#include "engine/hooks/CameraGameplayHooks.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/Misc/CameraSubjectComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
CameraGameplayHooks makeCameraGameplayHooks()
{
    CameraGameplayHooks hooks;
    hooks.isGamePaused = []() { return GameManager::s_instance != nullptr && GameManager::s_instance->isPaused(); };
    hooks.isDebugPauseHolding = []()
    {
        const CheatManager* cheats = Singletons::m_this != nullptr ? Singletons::m_this->m_cheatManager : nullptr;
        return cheats != nullptr && cheats->isPaused() && !cheats->isSingleStep();
    };
    hooks.getCameraZoom = []()
    { return GameManager::s_instance != nullptr ? GameManager::s_instance->getCameraZoom() : 1.0f; };
    hooks.getShakeConfigPath = []()
    { return GameManager::s_instance != nullptr ? GameManager::s_instance->getCameraShakeConfigPath() : Path(); };
    hooks.getSubjectAABB = [](const Actor& actor, AABB& box)
    {
        const CameraSubjectComponent* subject = actor.GetComponent<CameraSubjectComponent>();
        if (subject == nullptr)
            return false;
        box = subject->getAABB();
        return true;
    };
    hooks.forEachLinkedActor = [](const Actor& actor, void (*visit)(Actor*, void*), void* context)
    {
        AIUtils::LinkIterator links(actor.GetComponent<LinkComponent>());
        while (Actor* child = links.getNextActor())
            visit(child, context);
    };
    return hooks;
}
} // namespace ZOR
