#include "gameplay/Components/Dialog/DialogComponent.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventManager.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
// The dialogue camera: blend time (s), depth and angle (π/4).
constexpr f32 k_dialogCamBlend = 0.05f;
constexpr f32 k_dialogCamDepth = 100.0f;
constexpr f32 k_dialogCamFocale = 0.785398f;
// Width of a line's balloon text area.
constexpr f32 k_dialogLineMaxWidth = 2.0f;
} // namespace

DialogComponent_Template::~DialogComponent_Template()
{
    for (InstructionDialog* instruction : m_instructions)
        delete instruction;
    m_instructions.clear();
}

void DialogComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DialogBaseComponent_Template");
    DialogBaseComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DialogBaseComponent_Template");
    serializer->Serialize("instructions", m_instructions, getDialogInstructionFactory(), flags);
}

void DialogComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DialogBaseComponent");
    DialogBaseComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DialogBaseComponent");
}

void DialogComponent::initDialog(bool stop)
{
    DialogBaseComponent::initDialog(stop);
    const auto* tpl = getTemplateAs<DialogComponent_Template>();
    if (tpl == nullptr)
        return;
    for (const InstructionDialog* instruction : tpl->m_instructions)
        if (instruction != nullptr && instruction->IsClassCRC(InstructionDialogCam::GetClassCRCStatic()))
            m_hurryAllowed = true;
}

bool DialogComponent::goToNextInstruction()
{
    m_advance = false;
    const auto* tpl = getTemplateAs<DialogComponent_Template>();
    const u32 count = tpl != nullptr ? u32(tpl->m_instructions.size()) : 0u;
    if (m_instructionIndex >= count)
        return false;
    const InstructionDialog* instruction = tpl->m_instructions[m_instructionIndex];
    if (instruction == nullptr)
        m_advance = true;
    else if (instruction->IsClassCRC(InstructionDialogText::GetClassCRCStatic()))
        processInstructionDialogText(*static_cast<const InstructionDialogText*>(instruction));
    else if (instruction->IsClassCRC(InstructionDialogCam::GetClassCRCStatic()))
        processInstructionDialogCam(*static_cast<const InstructionDialogCam*>(instruction));
    else if (instruction->IsClassCRC(InstructionDialogWait::GetClassCRCStatic()))
        processInstructionDialogWait(*static_cast<const InstructionDialogWait*>(instruction));
    else if (instruction->IsClassCRC(InstructionDialogStop::GetClassCRCStatic()))
        m_stopped = true;
    ++m_instructionIndex;
    if (m_loop && m_instructionIndex >= count)
        m_instructionIndex = 0;
    return true;
}

void DialogComponent::processInstructionDialogText(const InstructionDialogText& instruction)
{
    const auto* tpl = getTemplateAs<DialogComponent_Template>();
    Actor* speaker = nullptr;
    if (tpl->m_activatorIsSpeaker && !m_participants.empty())
        speaker = m_participants.begin()->second.getActor();
    else
        speaker = getActorByName(instruction.m_speaker);
    if (speaker == nullptr)
    {
        // Nobody would ever report this line finished: go on with the next
        // instruction instead of waiting for good.
        m_advance = true;
        return;
    }
    if (m_cameraMode == InstructionDialogCam::CamFollowSpeaker)
    {
        if (CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(CameraManagerId))
        {
            Vec3d position;
            cameras->getPredictPosition(speaker->getAABB(), speaker->getDepth(), position);
            setCamera(position);
        }
    }
    String8 text;
    if (tpl->m_useLocalisedText)
    {
        SmartLocId localised;
        localised.m_locId = instruction.m_textId;
        text = localised.getText(m_actor);
    }
    else
        text = instruction.m_text;

    EventInstructionDialog line;
    if (m_actor != nullptr)
        line.setSender(m_actor->getRef());
    SmartLocId literal;
    literal.m_literalText = text;
    literal.m_useLiteral = true;
    literal.m_locId = LocalisationId::Invalid;
    line.setText(literal);
    line.setMood(instruction.m_mood);
    line.setTextSize(instruction.m_textSize);
    line.setOffset(instruction.m_offset);
    line.setIsNewLine(false);
    line.setMaxWidth(k_dialogLineMaxWidth);
    line.setMinLineTime(0.0f);
    line.setHandled(false);
    line.setScale(1.0f);
    speaker->onEvent(&line);
}

void DialogComponent::processInstructionDialogCam(const InstructionDialogCam& instruction)
{
    CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(CameraManagerId);
    if (cameras != nullptr)
    {
        if (instruction.m_cameraMode == InstructionDialogCam::CamFrameGroup)
        {
            lockPlayers(true);
            Vec3d position;
            cameras->getPredictPosition(m_groupBox, m_activatorDepth, position);
            setCamera(position);
        }
        else if (instruction.m_cameraMode == InstructionDialogCam::CamRelease)
            releaseCamera();
        m_cameraMode = instruction.m_cameraMode;
    }
    // Without a camera the instruction has nothing to do, but it still
    // advances: no line is pending whose finish report could move the
    // dialogue on, so it would otherwise wait for good.
    m_advance = true;
}

void DialogComponent::processInstructionDialogWait(const InstructionDialogWait& instruction)
{
    f32 length = instruction.m_duration;
    if (instruction.m_minDuration < instruction.m_maxDuration && instruction.m_minDuration >= 0.0f &&
        instruction.m_maxDuration > 0.0f)
        length = instruction.m_minDuration +
                 (instruction.m_maxDuration - instruction.m_minDuration) * Seeder::getSharedSeeder().getFloat();
    m_waitTimer = length;
    m_waiting = true;
}

void DialogComponent::setCamera(const Vec3d& position)
{
    CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(CameraManagerId);
    if (cameras == nullptr)
        return;
    if (cameras->isCameraSequenceRunning())
        cameras->setCameraSequencePosition(position, k_dialogCamDepth);
    else
    {
        cameras->startCameraSequence(position, k_dialogCamBlend, k_dialogCamDepth, true, k_dialogCamFocale);
        m_cameraSequenceStarted = true;
    }
}

void DialogComponent::releaseCamera()
{
    CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(CameraManagerId);
    if (cameras == nullptr)
        return;
    if (cameras->isCameraSequenceRunning() && m_cameraSequenceStarted)
    {
        cameras->stopCameraSequence(k_dialogCamBlend);
        m_cameraSequenceStarted = false;
    }
    if (m_playersLocked)
        lockPlayers(false);
}

void DialogComponent::lockPlayers(bool lock)
{
    if (lock == m_playersLocked)
        return;
    m_playersLocked = lock;
    EventLockPlayers event;
    event.setLock(lock);
    event.setDeactivateActors(false);
    event.setLockInputs(true);
    event.setInputLockOption(false);
    event.setCountSeparately(false);
    if (m_actor != nullptr)
        event.setSender(m_actor->getRef());
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&event);
}

void DialogComponent::dialogFinished()
{
    releaseCamera();
    // Then the common end: normal speed, the end sent to the participants,
    // and the dialogue leaves the running state.
    endDialogSteps();
}

void DialogComponent::processBreakDialog(EventBreakDialog* event)
{
    DialogBaseComponent::processBreakDialog(event);
    releaseCamera();
    if (m_playersLocked)
        lockPlayers(false);
}

void DialogComponent::onBecomeInactive()
{
    DialogBaseComponent::onBecomeInactive();
    if (m_playersLocked)
        lockPlayers(false);
    releaseCamera();
}
} // namespace ZOR
