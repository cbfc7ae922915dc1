#include "gameplay/Components/UI/UIItemTextField.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <cstring>
#include <initializer_list>

namespace ZOR
{
void UIItemTextField::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic");
    UIItemBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("plainText", m_plainText);
        serializer->Serialize("maxLength", m_maxLength);
        serializer->Serialize("allowWhitespace", m_allowWhitespace);
        serializer->Serialize("title", m_title);
        m_titleLocId.Serialize(serializer, "titleLocId");
        i32 type = static_cast<i32>(m_keyboardType);
        serializer->SerializeEnumBegin("keyboardType", type);
        for (i32 v : {0, 1, 2})
            serializer->SerializeEnumVar(v, nullptr);
        serializer->SerializeEnumEnd();
        m_keyboardType = static_cast<u32>(type);
    }
    serializer->endMeetsConditionFlags();
}

void UIItemTextField_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic_Template");
    UIItemBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic_Template");
}

UITextBox* UIItemTextField::textBox() const
{
    return m_actor != nullptr ? m_actor->GetComponent<UITextBox>() : nullptr;
}

bool UIItemTextField::onValidate(bool pressed, i32 controller)
{
    const bool result = UIItemBasic::onValidate(pressed, -1);
    if (!result || !pressed)
        return result;
    UITextBox* box = textBox();
    InputAdapter::VKeyboardOpenParams request;
    request.m_type = static_cast<i32>(m_keyboardType);
    request.m_plain = m_plainText;
    request.maxLength = static_cast<i32>(m_maxLength);
    request.multiLine = m_allowWhitespace;
    request.m_title = m_title;
    if (!m_plainText && box != nullptr)
        request.m_initialText = box->getText();
    request.m_controller = controller;
    if (box != nullptr)
    {
        m_savedText = box->getText();
        box->getTextArea().setPlainText(m_plainText);
    }
    m_editing = true;
    if (InputAdapter* input = InputAdapter::getptr())
        input->VKeyboardOpen(request);
    return true;
}

void UIItemTextField::Update(f32 dt)
{
    UIItemBasic::Update(dt);
    if (!m_editing)
        return;
    InputAdapter* input = InputAdapter::getptr();
    if (input == nullptr)
    {
        m_editing = false;
        return;
    }
    const u32 state = input->getVirtualKeyboardState();
    if (state != Keyboard_Open)
        m_editing = false;
    UITextBox* box = textBox();
    if (box == nullptr)
        return;
    const String8 typed = input->VKeyboardGetText();
    if (state == Keyboard_Cancelled)
    {
        box->setText(m_savedText);
        return;
    }
    const String8& shown = box->getText();
    const bool same = shown.getLen() == typed.getLen() && std::memcmp(shown.cStr(), typed.cStr(), typed.getLen()) == 0;
    if (!typed.isEmpty() ? !same : !shown.isEmpty())
        box->setText(typed);
}
} // namespace ZOR
