#include "engine/zinput/iOS/ZPadiOS_common.h"

#include "engine/AdaptersInterfaces/InputAdapter.h"

namespace ZOR
{
namespace
{
enum Source : u8
{
    FromAxis,
    FromButton,
    FromButtonAsAxis,
};

struct PadControl
{
    const char* name;
    const char* alias; // a second name of the same control, or null
    SInputInfo::Kind kind;
    Source source;
    u8 slot;
};

// Control index = row index.
constexpr PadControl kPadControls[ZPad_iOS::ControlCount] = {
    {"STICK_LX", nullptr, SInputInfo::Kind_Axis, FromAxis, 0},
    {"STICK_LY", nullptr, SInputInfo::Kind_Axis, FromAxis, 1},
    {"STICK_RX", nullptr, SInputInfo::Kind_Axis, FromAxis, 3},
    {"STICK_RY", nullptr, SInputInfo::Kind_Axis, FromAxis, 4},
    {"TRIGGER_LEFT", nullptr, SInputInfo::Kind_Axis, FromButtonAsAxis, 16},
    {"TRIGGER_RIGHT", nullptr, SInputInfo::Kind_Axis, FromButtonAsAxis, 17},
    {"DPAD_UP", nullptr, SInputInfo::Kind_Button, FromButton, 10},
    {"DPAD_DOWN", nullptr, SInputInfo::Kind_Button, FromButton, 11},
    {"DPAD_LEFT", nullptr, SInputInfo::Kind_Button, FromButton, 8},
    {"DPAD_RIGHT", nullptr, SInputInfo::Kind_Button, FromButton, 9},
    {"BUTTON_START", nullptr, SInputInfo::Kind_Button, FromButton, 7},
    {"LEFT_SHOULDER", "BUTTON_L1", SInputInfo::Kind_Button, FromButton, 4},
    {"RIGHT_SHOULDER", "BUTTON_R1", SInputInfo::Kind_Button, FromButton, 5},
    {"LEFT_THUMB", nullptr, SInputInfo::Kind_Button, FromButton, 14},
    {"RIGHT_THUMB", nullptr, SInputInfo::Kind_Button, FromButton, 15},
    {"BUTTON_A", "BUTTON_CROSS", SInputInfo::Kind_Button, FromButton, 0},
    {"BUTTON_B", "BUTTON_CIRCLE", SInputInfo::Kind_Button, FromButton, 1},
    {"BUTTON_X", "BUTTON_SQUARE", SInputInfo::Kind_Button, FromButton, 2},
    {"BUTTON_Y", "BUTTON_TRIANGLE", SInputInfo::Kind_Button, FromButton, 3},
};

bool isDown(InputAdapter::PressStatus status)
{
    return status == InputAdapter::Pressed || status == InputAdapter::JustPressed;
}
} // namespace

void ZPad_iOS::InitDeviceInfo()
{
    for (u32 i = 0; i < ControlCount; ++i)
    {
        const PadControl& control = kPadControls[i];
        const u32 index = addControl(control.kind);
        addControlName(control.name, index);
        if (control.alias)
            addControlName(control.alias, index);
    }
}

void ZPad_iOS::UpdateDeviceInfo(SDeviceInfo& raw)
{
    InputAdapter::PressStatus buttons[ButtonSlots];
    f32 axes[AxisSlots];
    for (u32 i = 0; i < ButtonSlots; ++i)
        buttons[i] = InputAdapter::Released;
    for (u32 i = 0; i < AxisSlots; ++i)
        axes[i] = 0.0f;
    if (const InputAdapter* input = InputAdapter::getptr())
    {
        input->getGamePadButtons(PadEnvironment, m_index, buttons, ButtonSlots);
        input->getGamePadPos(PadEnvironment, m_index, axes, AxisSlots);
    }
    const u32 count = raw.size() < ControlCount ? raw.size() : ControlCount;
    for (u32 i = 0; i < count; ++i)
    {
        const PadControl& control = kPadControls[i];
        switch (control.source)
        {
        case FromAxis:
            raw[i].f[0] = axes[control.slot];
            break;
        case FromButton:
            raw[i].pressState = isDown(buttons[control.slot]) ? 1 : 0;
            break;
        case FromButtonAsAxis:
            raw[i].f[0] = isDown(buttons[control.slot]) ? 1.0f : 0.0f;
            break;
        }
    }
}
} // namespace ZOR
