#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

// The instructions a dialogue plays, created by class id through the
// dialogue-instruction factory.

namespace ZOR
{
class ObjectFactory;

class InstructionDialog : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InstructionDialog, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    InstructionDialog() = default;
    ~InstructionDialog() override = default;
};

// A line said by a participant.
class InstructionDialogText : public InstructionDialog
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(InstructionDialogText, InstructionDialog, 0xD5D2CADBu)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_speaker;
    LocalisationId m_textId;
    String8 m_text;
    u32 m_mood = 0;
    f32 m_textSize = 0.0f;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
};

// A camera move: release, follow the speaker, or frame the group.
class InstructionDialogCam : public InstructionDialog
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(InstructionDialogCam, InstructionDialog, 0x6355CB11u)
    ZOR_DECLARE_SERIALIZE()

public:
    enum CameraMode : u32
    {
        CamRelease = 0,
        CamFollowSpeaker = 1,
        CamFrameGroup = 2,
    };
    u32 m_cameraMode = CamRelease;
};

// A timed pause, of a fixed or a random length.
class InstructionDialogWait : public InstructionDialog
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(InstructionDialogWait, InstructionDialog, 0x03259DFBu)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 m_duration = 1.0f;
    f32 m_minDuration = 0.0f;
    f32 m_maxDuration = 0.0f;
};

// Suspends the dialogue until its next activation.
class InstructionDialogStop : public InstructionDialog
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(InstructionDialogStop, InstructionDialog, 0xE7451164u)
    ZOR_DECLARE_SERIALIZE()
};

using InstructionDialogList = vector<InstructionDialog*, MemoryId::mId_Vector>;

// Registers the four instruction kinds.
void registerDialogInstructionClasses(ObjectFactory& factory);
// The factory that instruction lists are read with: the one installed by
// the game interface, else a built-in one with the four kinds.
void setDialogInstructionFactory(ObjectFactory* factory);
ObjectFactory* getDialogInstructionFactory();
} // namespace ZOR
