#pragma once

#include "core/math/Vec3d.h"
#include "gameplay/Components/Dialog/DialogBaseComponent.h"
#include "gameplay/Components/Dialog/DialogInstructions.h"

// A dialogue that plays a list of instructions: lines said by named
// participants, camera moves that frame the speakers, timed pauses and
// stops that wait for the next activation. The camera is driven through
// the camera controller manager of id 1; framing the group locks the
// players until the camera is released.

namespace ZOR
{
class InstructionDialogText;
class InstructionDialogCam;
class InstructionDialogWait;

class DialogComponent : public DialogBaseComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogComponent, DialogBaseComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The camera controller manager the dialogue drives.
    static constexpr u32 CameraManagerId = 1;

    DialogComponent() = default;
    ~DialogComponent() override = default;

    void initDialog(bool stop) override;
    void setFirstInstruction() override { m_instructionIndex = 0; }
    bool goToNextInstruction() override;
    void dialogFinished() override;
    void processBreakDialog(EventBreakDialog* event) override;
    void onBecomeInactive() override;

    u32 getInstructionIndex() const { return m_instructionIndex; }
    u32 getCameraMode() const { return m_cameraMode; }
    bool arePlayersLocked() const { return m_playersLocked; }
    bool isCameraSequenceStarted() const { return m_cameraSequenceStarted; }

private:
    void processInstructionDialogText(const InstructionDialogText& instruction);
    void processInstructionDialogCam(const InstructionDialogCam& instruction);
    void processInstructionDialogWait(const InstructionDialogWait& instruction);
    void setCamera(const Vec3d& position);
    void releaseCamera();
    void lockPlayers(bool lock);

    u32 m_instructionIndex = 0;
    u32 m_cameraMode = InstructionDialogCam::CamRelease;
    bool m_playersLocked = false;
    bool m_cameraSequenceStarted = false;
};

class DialogComponent_Template : public DialogBaseComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogComponent_Template, DialogBaseComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DialogComponent)

public:
    DialogComponent_Template() = default;
    ~DialogComponent_Template() override;
    DialogComponent_Template(const DialogComponent_Template&) = delete;
    DialogComponent_Template& operator=(const DialogComponent_Template&) = delete;

    // Owned.
    InstructionDialogList m_instructions;
};
} // namespace ZOR
