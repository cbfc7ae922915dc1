#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
LKF_Tavish::LKF_Tavish() = default;

LKF_Tavish::~LKF_Tavish() = default;

const LKF_Tavish_Template* LKF_Tavish::getTavishTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(LKF_Tavish_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const LKF_Tavish_Template*>(m_template);
}

void LKF_Tavish::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_MainCharacter");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_MainCharacter");
    serializer->SerializeEnumBegin("characterKind", m_characterKind);
    for (i32 kind = 0; kind < 4; ++kind)
        serializer->SerializeEnumVar(kind, nullptr);
    serializer->SerializeEnumEnd();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
}

void LKF_Tavish::SerializePersistent(CSerializerObject*, u32) {}

void LKF_Tavish::onFinalizeLoad() {}

void LKF_Tavish::onBecomeActive()
{
    LKF_MainCharacter::onBecomeActive();
}

void LKF_Tavish::onBecomeInactive()
{
    LKF_MainCharacter::onBecomeInactive();
}

void LKF_Tavish::onCheckpointLoaded() {}

void LKF_Tavish::onPersistentLoaded()
{
    LKF_MainCharacter::onPersistentLoaded();
}

void LKF_Tavish::onStartDestroy(bool) {}

void LKF_Tavish::Update(f32 dt)
{
    LKF_MainCharacter::Update(dt);
}

void LKF_Tavish::StateMachine_UpdateStates(f32 dt)
{
    m_stateMachine.update(dt);
}

void LKF_Tavish::teleportTo(const Vec3d&) {}

void LKF_Tavish::onCheckpointReached(Actor*, bool) {}

bool LKF_Tavish::checkDeathConditions(f32)
{
    return false;
}

ActorRef LKF_Tavish::spawnActorFromCheckpoint(const Path&)
{
    return ActorRef();
}

void LKF_Tavish::itemOnCheckpointLoaded(ActorRef&, ActorRef&) {}

void LKF_Tavish::changeStateWithExit(u32 stateId)
{
    onExitState();
    m_stateMachine.changeState(stateId);
}

void LKF_Tavish::forceItemRef(const ActorRef& item, bool inHand)
{
    if (m_carriedInHand && m_carriedItem.isValid())
        dropItem(m_carriedItem, 0, true);
    if (item.isValid())
    {
        m_carriedItem = item;
        m_carriedItemPending = true;
    }
    m_carriedInHand = inHand;
}

// ---- state work of the state-updates area

void LKF_Tavish::enterThrow() {}
void LKF_Tavish::enterAim() {}
void LKF_Tavish::updateAim(f32) {}
void LKF_Tavish::enterUse() {}
void LKF_Tavish::updateUse(f32) {}
void LKF_Tavish::exitUseLever() {}
void LKF_Tavish::enterGrab() {}
void LKF_Tavish::updateGrab(f32) {}
void LKF_Tavish::exitGrab() {}
void LKF_Tavish::enterBarbedWire() {}
void LKF_Tavish::updateBarbedWire() {}
void LKF_Tavish::exitBarbedWire(bool) {}
void LKF_Tavish::enterDisguise() {}
void LKF_Tavish::updateDisguise(f32) {}
void LKF_Tavish::exitDisguise() {}
void LKF_Tavish::enterDrive() {}
void LKF_Tavish::updateDrive(f32) {}
void LKF_Tavish::exitDrive() {}
void LKF_Tavish::updateDogOrder(f32) {}
void LKF_Tavish::processAnimGameplayEvent(AnimGameplayEvent*) {}
void LKF_Tavish::putGazMask() {}
void LKF_Tavish::removeGazMask() {}
} // namespace ZOR
