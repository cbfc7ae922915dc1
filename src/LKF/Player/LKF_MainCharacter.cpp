#include "LKF/Player/LKF_MainCharacter.h"

#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
LKF_MainCharacter::LKF_MainCharacter() : m_walkAnim("WALK"), m_idleAnim("IDLE") {}

LKF_MainCharacter::~LKF_MainCharacter() = default;

void LKF_MainCharacter::Receive(const TouchDataList&) {}

void LKF_MainCharacter::onBecomeActive()
{
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                       TouchSurfacesManager::Environment_Gameplay);
    m_fxController = m_actor != nullptr ? m_actor->GetComponent<FXControllerComponent>() : nullptr;
}

void LKF_MainCharacter::onBecomeInactive()
{
    if (m_actor == nullptr)
        return;
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
}

void LKF_MainCharacter::Update(f32) {}
} // namespace ZOR
