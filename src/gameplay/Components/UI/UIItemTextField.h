#pragma once

#include "core/string/LocalisationId.h"
#include "gameplay/Components/UI/UIItem.h"

// A typed text: a validate press opens the virtual keyboard with the
// field's settings; while it is open the keyboard's text shows live in the
// item's text box; closing keeps the last text, cancelling brings back the
// text the box had before editing.

namespace ZOR
{
class UIItemTextField : public UIItemBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIItemTextField, UIItemBasic, 0x51955F73u)
    ZOR_DECLARE_SERIALIZE()

public:
    // Keyboard states read from the input adapter.
    enum KeyboardState : u32
    {
        Keyboard_Open = 0,
        Keyboard_Accepted = 1,
        Keyboard_Cancelled = 2,
    };

    UIItemTextField() = default;
    ~UIItemTextField() override = default;

    void Update(f32 dt) override;
    bool onValidate(bool pressed, i32 controller) override;

    bool isEditing() const { return m_editing; }
    void setPlainText(bool plain) { m_plainText = plain; }
    void setTitle(const String8& title) { m_title = title; }
    void setKeyboardType(u32 type) { m_keyboardType = type; }
    void setMaxLength(u32 length) { m_maxLength = length; }
    void setAllowWhitespace(bool allow) { m_allowWhitespace = allow; }

private:
    UITextBox* textBox() const;

    bool m_plainText = false;
    bool m_editing = false;
    String8 m_title;
    String8 m_savedText;
    LocalisationId m_titleLocId;
    u32 m_keyboardType = 0;
    u32 m_maxLength = 0xFFFFFFFFu;
    bool m_allowWhitespace = true;
};

class UIItemTextField_Template : public UIItemBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIItemTextField_Template, UIItemBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIItemTextField)

public:
    UIItemTextField_Template() = default;
    ~UIItemTextField_Template() override = default;
};
} // namespace ZOR
