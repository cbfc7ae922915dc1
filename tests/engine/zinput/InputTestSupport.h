#pragma once

#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurface.h"
#include "engine/zinput/ZActionMap.h"
#include "engine/zinput/ZInputManager.h"
#include "engine/zinput/ZInputUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Small pieces the input tests share: a scripted clock, an input adapter
// whose pads answer from arrays the test fills, a listener that writes what
// it receives as text, and builders of action maps.

namespace ZOR::InputTest
{
class ClockSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return now; }
    bool isBackAndSelectButtonsInverted() const override { return backAndSelectInverted; }
    f64 now = 10.0;
    bool backAndSelectInverted = false;
};

// Controllers 0 .. count-1, connected; pad slots answer from the arrays.
class ScriptedInput : public InputAdapter
{
public:
    static constexpr u32 Pads = 4;

    explicit ScriptedInput(u32 controllers = 1)
    {
        for (u32 i = 0; i < controllers && i < Pads; ++i)
        {
            m_records[i].padCount = 1;
            addController(&m_records[i]);
        }
    }
    void getGamePadPos(u32, u32 pad, float* out, u32 count) const override
    {
        for (u32 i = 0; i < count; ++i)
            out[i] = pad < Pads && i < 6 ? axes[pad][i] : 0.0f;
    }
    void getGamePadButtons(u32, u32 pad, PressStatus* out, u32 count) const override
    {
        for (u32 i = 0; i < count; ++i)
            out[i] = pad < Pads && i < 32 ? buttons[pad][i] : Released;
    }

    PressStatus buttons[Pads][32] = {};
    float axes[Pads][6] = {};

private:
    Controller m_records[Pads];
};

// Writes "f<frame> p<player> <action> <value>" for every action received;
// actions are named through the table given.
class TextListener : public IInputListener
{
public:
    explicit TextListener(std::vector<std::string>& log) : m_log(log) {}
    void Receive(u32 player, f32 value, const StringID& action) override
    {
        char line[160];
        std::snprintf(line, sizeof(line), "f%u p%u %s %g", Singletons::m_this->m_frameNumber, player,
                      nameOf(action).c_str(), static_cast<double>(value));
        m_log.push_back(line);
    }
    bool ReceiveAll(u32 player, vector<ZAction, MemoryId::mId_Vector>& actions, StringID& exclusive) override
    {
        ++receiveAllCalls;
        return takeAll ? true : IInputListener::ReceiveAll(player, actions, exclusive);
    }

    void name(const char* text) { m_names.push_back(text); }
    std::string nameOf(const StringID& id) const
    {
        for (const std::string& n : m_names)
            if (StringID(n.c_str()) == id)
                return n;
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%08X", id.getId());
        return hex;
    }

    bool takeAll = false;
    u32 receiveAllCalls = 0;

private:
    std::vector<std::string>& m_log;
    std::vector<std::string> m_names;
};

inline ZInput makeInput(const char* control, const char* query, Vec2d range = Vec2d(0, 0), f32 p1 = 0, f32 p2 = 0,
                        f32 p3 = 0, f32 p4 = 0)
{
    ZInput input;
    input.control = StringID(control);
    input.query = StringID(query);
    input.range = range;
    input.param1 = p1;
    input.param2 = p2;
    input.param3 = p3;
    input.param4 = p4;
    return input;
}

inline ZAction makeAction(const char* name, std::initializer_list<ZInput> inputs, bool invert = false, f32 scale = 1)
{
    ZAction action;
    action.action = StringID(name);
    action.invert = invert;
    action.scale = scale;
    for (const ZInput& input : inputs)
        action.inputs.push_back(input);
    return action;
}

inline void advanceFrame(ClockSystem& clock)
{
    ++Singletons::m_this->m_frameNumber;
    clock.now += 1.0 / 30.0;
}
} // namespace ZOR::InputTest
