#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchFxComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
// ---- template

void QD2_BezierBranchFxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
    serializer->Serialize("startFx", m_startFx);
    serializer->Serialize("moveFx", m_moveFx);
    serializer->Serialize("stopFx", m_stopFx);
    serializer->Serialize("grownFx", m_grownFx);
}

QD2_BezierBranchComponent* QD2_BezierBranchFxComponent_Template::createInstance() const
{
    return new QD2_BezierBranchFxComponent();
}

u32 QD2_BezierBranchFxComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchFxComponent::GetClassCRCStatic();
}

// ---- component

void QD2_BezierBranchFxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
}

const StringID& QD2_BezierBranchFxComponent::getSpeedInputId()
{
    static const StringID id("speed");
    return id;
}

const QD2_BezierBranchFxComponent_Template* QD2_BezierBranchFxComponent::getFxTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(QD2_BezierBranchFxComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const QD2_BezierBranchFxComponent_Template*>(m_template);
}

void QD2_BezierBranchFxComponent::onLoaded()
{
    if (m_branch == nullptr || !m_branch->isRoot() || m_branch->getActor() == nullptr)
        return;
    Actor* actor = m_branch->getActor();
    m_fxController = actor->GetComponent<FXControllerComponent>();
    m_fxBank = actor->GetComponent<FxBankComponent>();
    m_sound = actor->GetComponent<SoundComponent>();
}

void QD2_BezierBranchFxComponent::onFinalizeLoad()
{
    if (m_fxBank != nullptr)
        m_fxBank->setInputUpdater(this);
    if (m_sound != nullptr && m_soundInputIndex == InvalidHandle)
    {
        m_soundInputIndex = m_sound->findInputIndex(getSpeedInputId());
        if (m_soundInputIndex != InvalidHandle)
            m_sound->setInputUpdater(this);
    }
}

QD2_BezierBranchFxComponent::~QD2_BezierBranchFxComponent()
{
    ZOR_ParticleGenerator::detachBranch(m_branch);
}

void QD2_BezierBranchFxComponent::onDestroy()
{
    // Particles of the effects started here may outlive the branch.
    ZOR_ParticleGenerator::detachBranch(m_branch);
    if (m_fxBank != nullptr && m_fxBank->getInputUpdater() == this)
        m_fxBank->setInputUpdater(nullptr);
    if (m_sound != nullptr && m_soundInputIndex != InvalidHandle)
        m_sound->setInputUpdater(nullptr);
    m_fxBank = nullptr;
    m_sound = nullptr;
    m_fxController = nullptr;
}

void QD2_BezierBranchFxComponent::onBecomeInactive()
{
    m_moveFxHandle = InvalidHandle;
    m_grownFxHandle = InvalidHandle;
}

void QD2_BezierBranchFxComponent::update(f32 dt)
{
    if (m_branch == nullptr || !m_branch->isRoot())
        return;
    updateFx();
    // A paused layer steps by 0: the tip has not moved in no time.
    const f32 moved = m_branch->getLengthCursor() - m_branch->getPreviousLengthCursor();
    m_speed = dt > 0.0f ? moved * m_branch->getRestCurve().getTotalLength() / dt : 0.0f;
}

void QD2_BezierBranchFxComponent::updateFx()
{
    if (m_fxController == nullptr)
        return;
    const QD2_BezierBranchFxComponent_Template* tpl = getFxTemplate();
    if (tpl == nullptr)
        return;
    const f32 cursor = m_branch->getLengthCursor();
    const f32 previous = m_branch->getPreviousLengthCursor();
    if (m_moving && cursor == previous)
    {
        m_moving = false;
        m_fxController->stopFXFromHandle(m_moveFxHandle, false, false, false);
        m_moveFxHandle = InvalidHandle;
        playFX(tpl->m_stopFx);
    }
    else if (!m_moving && cursor != previous)
    {
        m_moving = true;
        m_moveFxHandle = playFX(tpl->m_moveFx);
        playFX(tpl->m_startFx);
    }
    if (tpl->m_grownFx.isValid())
    {
        if (m_grownFxHandle == InvalidHandle && cursor > GrownCursor)
            m_grownFxHandle = playFX(tpl->m_grownFx);
        else if (m_grownFxHandle != InvalidHandle && cursor < GrownCursor)
        {
            m_fxController->stopFXFromHandle(m_grownFxHandle, false, false, false);
            m_grownFxHandle = InvalidHandle;
        }
    }
}

u32 QD2_BezierBranchFxComponent::playFX(const StringID& id)
{
    if (m_fxController == nullptr)
        return InvalidHandle;
    const u32 handle = m_fxController->playFX(id);
    if (handle == InvalidHandle)
        return handle;
    vector<ZOR_ParticleGenerator*> generators;
    m_fxController->getParticleGeneratorsFromHandle(handle, generators);
    for (ZOR_ParticleGenerator* generator : generators)
    {
        if (generator != nullptr)
            generator->setBranch(m_branch);
    }
    return handle;
}

void QD2_BezierBranchFxComponent::updateFxInput()
{
    if (m_fxBank != nullptr)
        m_fxBank->setInputValue(getSpeedInputId(), m_speed);
}

void QD2_BezierBranchFxComponent::updateSoundInput()
{
    if (m_sound == nullptr)
        return;
    if (Input* input = m_sound->getInput(m_soundInputIndex))
    {
        input->setValue(m_speed);
        m_sound->setInputsDirty();
    }
}
} // namespace ZOR
