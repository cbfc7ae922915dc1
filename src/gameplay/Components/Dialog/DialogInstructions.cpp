#include "gameplay/Components/Dialog/DialogInstructions.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_installedDialogInstructionFactory = nullptr;
} // namespace

void InstructionDialog::SerializeImpl(CSerializerObject*, u32) {}

void InstructionDialogText::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    InstructionDialog::SerializeImpl(serializer, flags);
    serializer->Serialize("speaker", m_speaker);
    m_textId.Serialize(serializer, "textId");
    serializer->Serialize("text", m_text);
    serializer->Serialize("mood", m_mood);
    serializer->Serialize("textSize", m_textSize);
    serializer->Serialize("offset", m_offset);
}

void InstructionDialogCam::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    InstructionDialog::SerializeImpl(serializer, flags);
    serializer->Serialize("cameraMode", m_cameraMode);
}

void InstructionDialogWait::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    InstructionDialog::SerializeImpl(serializer, flags);
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("minDuration", m_minDuration);
    serializer->Serialize("maxDuration", m_maxDuration);
}

void InstructionDialogStop::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    InstructionDialog::SerializeImpl(serializer, flags);
}

void registerDialogInstructionClasses(ObjectFactory& factory)
{
    factory.RegisterObject<InstructionDialogText>(InstructionDialogText::GetClassCRCStatic());
    factory.RegisterObject<InstructionDialogCam>(InstructionDialogCam::GetClassCRCStatic());
    factory.RegisterObject<InstructionDialogWait>(InstructionDialogWait::GetClassCRCStatic());
    factory.RegisterObject<InstructionDialogStop>(InstructionDialogStop::GetClassCRCStatic());
}

void setDialogInstructionFactory(ObjectFactory* factory)
{
    s_installedDialogInstructionFactory = factory;
}

ObjectFactory* getDialogInstructionFactory()
{
    if (s_installedDialogInstructionFactory != nullptr)
        return s_installedDialogInstructionFactory;
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("dialogInstruction");
        if (made != nullptr)
            registerDialogInstructionClasses(*made);
        return made;
    }();
    return factory;
}
} // namespace ZOR
