#include "engine/zinput/ZInputDevice.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/zinput/ZActionMap.h"
#include "engine/zinput/ZInputUtils.h"

namespace ZOR
{
namespace
{
// The raw states of one refresh, shared by all devices (one refresh at a
// time, main thread); it only grows.
IInputDevice::SDeviceInfo& scratchInfo()
{
    static IInputDevice::SDeviceInfo scratch;
    return scratch;
}
} // namespace

bool IInputDevice::IsDeviceValid() const
{
    const InputAdapter* input = InputAdapter::getptr();
    if (!input || m_index >= input->getControllerCount())
        return false;
    return input->getController(m_index)->padCount != 0;
}

void IInputDevice::Update()
{
    if (!m_initialized)
    {
        InitDeviceInfo();
        m_initialized = true;
    }
    ImplUpdate();
}

void IInputDevice::ImplUpdate()
{
    SDeviceInfo& raw = scratchInfo();
    const u32 count = m_controls.size();
    if (raw.size() < count && !raw.resize(count))
    {
        ZOR_LOG_ERROR("[IInputDevice] no memory for %u control states", count);
        return;
    }
    for (u32 i = 0; i < count; ++i)
        raw[i] = SInputInfo();
    UpdateDeviceInfo(raw);

    for (u32 i = 0; i < count; ++i)
    {
        SInputInfo& state = m_controls[i];
        state.changed = false;
        switch (state.kind)
        {
        case SInputInfo::Kind_Axis:
            InputUtils::ProcessAxis(state, raw[i].f[0]);
            break;
        case SInputInfo::Kind_Button:
            InputUtils::ProcessButton(state, raw[i].pressState);
            break;
        case SInputInfo::Kind_Acc:
            for (u32 k = 0; k < 6; ++k)
                state.f[k] = raw[i].f[k];
            break;
        case SInputInfo::Kind_Touch:
            InputUtils::ProcessTouch(state, raw[i]);
            break;
        default:
            break;
        }
    }
}

void IInputDevice::ProcessActions(vector<ZAction, MemoryId::mId_Vector>& actions, u32 frame)
{
    ImplProcessActions(actions, frame);
}

void IInputDevice::ImplProcessActions(vector<ZAction, MemoryId::mId_Vector>& actions, u32 frame)
{
    const u32 player = m_index;
    for (u32 a = 0; a < actions.size(); ++a)
    {
        ZAction& action = actions[a];
        // The per-player state was sized to the player count of the map's
        // load: a device of a later player has no entry in it.
        if (player >= action.players.size())
            continue;
        ZAction::PlayerStruct& result = action.players[player];
        for (u32 i = 0; i < action.inputs.size(); ++i)
        {
            ZInput& input = action.inputs[i];
            if (player >= input.players.size() || input.players[player].firedFrame == frame)
                continue;
            input.controlIndex = TranslateControl(input.control);
            if (input.controlIndex < 0)
                continue;
            const SInputInfo& state = m_controls[static_cast<u32>(input.controlIndex)];
            if (!InputUtils::UpdateActionInput(input, player, state, frame))
                continue;

            f32 value = result.value;
            switch (state.kind)
            {
            case SInputInfo::Kind_Axis:
                value = state.f[0];
                break;
            case SInputInfo::Kind_Button:
                if (state.pressState != 0)
                    value = 1.0f;
                break;
            default:
                value = 1.0f;
                break;
            }
            if (value != 0.0f)
            {
                if (action.invert)
                    value = -value;
                if (action.scale != 0.0f)
                    value *= action.scale;
            }
            result.value = value;
            ++result.count;
        }
    }
}

i32 IInputDevice::TranslateControl(StringID name) const
{
    const u32 id = name.getId();
    u32 slot = id % MaxControlNames;
    for (u32 probe = 0; probe < MaxControlNames; ++probe)
    {
        const NameEntry& entry = m_names[slot];
        if (entry.id == id && entry.control >= 0)
            return entry.control;
        if (entry.control < 0)
            return -1;
        slot = (slot + 1) % MaxControlNames;
    }
    return -1;
}

u32 IInputDevice::addControl(SInputInfo::Kind kind)
{
    SInputInfo info;
    info.kind = kind;
    if (!m_controls.push_back(info))
        ZOR_LOG_ERROR("[IInputDevice] no memory for a control of device %u", m_index);
    return m_controls.size() - 1;
}

void IInputDevice::addControlName(const char* name, u32 controlIndex)
{
    const u32 id = StringID::StrToCRC(name);
    u32 slot = id % MaxControlNames;
    for (u32 probe = 0; probe < MaxControlNames; ++probe)
    {
        NameEntry& entry = m_names[slot];
        if (entry.control < 0 || entry.id == id)
        {
            entry.id = id;
            entry.control = static_cast<i32>(controlIndex);
            return;
        }
        slot = (slot + 1) % MaxControlNames;
    }
    ZOR_LOG_ERROR("[IInputDevice] no room for the control name \"%s\"", name);
}
} // namespace ZOR
