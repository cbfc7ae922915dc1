// Input manager benchmark. The figure is a ratio against a baseline measured
// in the same run, interleaved with it:
// - ZInputManager::update with 10 action maps of 50 actions each (one or two
//   inputs per action, every gesture kind of the pad) and 2 pad devices,
//   against a flat loop over the same inputs: the same pad snapshots read,
//   the same control states merged into a plain array, and each input's
//   gesture tested on its control through indices worked out beforehand. The
//   allocations made by the updates are counted through the engine's memory
//   hooks (goal: none).
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZActionMap.h"
#include "engine/zinput/ZInputDevice.h"
#include "engine/zinput/ZInputManager.h"
#include "engine/zinput/ZInputUtils.h"
#include "engine/zinput/iOS/ZPadiOS_common.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kMaps = 10;
constexpr u32 kActions = 50;
constexpr u32 kDevices = 2;
constexpr u32 kFrames = 16;

// Two connected pads whose snapshots change with the frame.
class BenchInput : public InputAdapter
{
public:
    BenchInput()
    {
        for (Controller& record : m_records)
        {
            record.padCount = 1;
            addController(&record);
        }
    }
    void getGamePadPos(u32, u32 pad, float* out, u32 count) const override
    {
        for (u32 i = 0; i < count; ++i)
            out[i] = ((frame + pad + i) % 4 == 0) ? 0.0f : 0.25f * static_cast<f32>((frame + i) % 5);
    }
    void getGamePadButtons(u32, u32 pad, PressStatus* out, u32 count) const override
    {
        for (u32 i = 0; i < count; ++i)
            out[i] = ((frame / 2 + pad + i) % 3 == 0) ? Pressed : Released;
    }
    u32 frame = 0;

private:
    Controller m_records[kDevices];
};

class CountingListener : public IInputListener
{
public:
    void Receive(u32, f32 value, const StringID&) override
    {
        ++received;
        sum += value;
    }
    u64 received = 0;
    f64 sum = 0;
};

const char* const kButtons[] = {"BUTTON_A", "BUTTON_B",  "BUTTON_X",      "BUTTON_Y",
                                "DPAD_UP",  "DPAD_DOWN", "LEFT_SHOULDER", "RIGHT_THUMB"};
const char* const kAxes[] = {"STICK_LX", "STICK_LY", "STICK_RX", "STICK_RY", "TRIGGER_LEFT"};
const char* const kButtonQueries[] = {"Press", "Hold", "Release", "Mash"};

ZInput makeInput(u32 seed)
{
    ZInput input;
    if (seed % 3 == 0)
    {
        input.control = StringID(kAxes[seed % 5]);
        input.query = StringID("Axis");
        if (seed % 2)
            input.range = Vec2d(0.2f, 1.01f);
    }
    else
    {
        input.control = StringID(kButtons[seed % 8]);
        input.query = StringID(kButtonQueries[seed % 4]);
        input.param1 = 2.5f;
        input.param3 = 3.0f;
        input.param4 = 1.0f;
    }
    return input;
}

void buildMap(ZInputManager_Template& map, u32 m)
{
    map.mapName = StringID(static_cast<u32>(0x1000 + m));
    map.category = (m % 2) ? ZInputManager::Category_Menu : ZInputManager::Category_Gameplay;
    for (u32 a = 0; a < kActions; ++a)
    {
        ZAction action;
        action.action = StringID(static_cast<u32>(m * 100 + a));
        action.scale = (a % 7 == 0) ? 2.0f : 1.0f;
        action.invert = a % 5 == 0;
        const u32 seed = m * 31 + a * 7;
        action.inputs.push_back(makeInput(seed));
        if (a % 4 == 0)
            action.inputs.push_back(makeInput(seed + 1));
        map.actions.push_back(action);
    }
}

// The flat loop: per input, its control index (the same on both pads) and
// its gesture, worked out beforehand.
struct FlatInput
{
    i32 control;
    i32 kind;
    f32 low;
    f32 high;
    bool ranged;
};

struct FlatState
{
    f32 value = 0;
    i32 press = 0;
    bool changed = false;
};

__attribute__((noinline)) u64 flatUpdate(const BenchInput& input, const std::vector<FlatInput>& inputs,
                                         const std::vector<u32>& inputsPerAction, FlatState (&states)[kDevices][19])
{
    static constexpr u32 axisSlot[6] = {0, 1, 3, 4, 16, 17};
    static constexpr u32 buttonSlot[13] = {10, 11, 8, 9, 7, 4, 5, 14, 15, 0, 1, 2, 3};
    u64 delivered = 0;
    for (u32 d = 0; d < kDevices; ++d)
    {
        InputAdapter::PressStatus buttons[32];
        f32 axes[6];
        input.getGamePadButtons(3, d, buttons, 32);
        input.getGamePadPos(3, d, axes, 6);
        for (u32 c = 0; c < 19; ++c)
        {
            FlatState& s = states[d][c];
            s.changed = false;
            if (c < 6)
            {
                const f32 raw =
                    c < 4 ? axes[axisSlot[c]] : (buttons[axisSlot[c]] == InputAdapter::Pressed ? 1.0f : 0.0f);
                s.changed = s.value != raw || raw != 0.0f || s.value != 0.0f;
                s.press = raw == 0.0f ? 0 : (s.value == 0.0f ? 1 : 2);
                s.value = raw;
            }
            else
            {
                const bool down = buttons[buttonSlot[c - 6]] == InputAdapter::Pressed;
                const i32 next = down ? (s.press == 0 ? 1 : 2) : 0;
                s.changed = next != s.press && !(s.press == 2 && next == 2);
                s.press = next;
            }
        }
        u32 at = 0;
        for (u32 count : inputsPerAction)
        {
            u32 fired = 0;
            f32 value = 0;
            for (u32 i = 0; i < count; ++i, ++at)
            {
                const FlatInput& in = inputs[at];
                const FlatState& s = states[d][in.control];
                if (in.ranged && !(s.value > in.low && s.value < in.high))
                    continue;
                bool fire = false;
                switch (in.kind)
                {
                case ZInput::Query_Axis:
                    fire = s.value != 0.0f || s.changed;
                    break;
                case ZInput::Query_Press:
                case ZInput::Query_Mash:
                    fire = s.press == 1;
                    break;
                case ZInput::Query_Hold:
                    fire = s.press == 2;
                    break;
                case ZInput::Query_Release:
                    fire = s.press == 0 && s.changed;
                    break;
                default:
                    break;
                }
                if (fire)
                {
                    ++fired;
                    value = in.control < 6 ? s.value : 1.0f;
                }
            }
            if (fired == count)
            {
                ++delivered;
                benchmark::DoNotOptimize(value);
            }
        }
    }
    return delivered;
}

void BM_InputManagerUpdate(benchmark::State& state)
{
    String8::createThreadsData();
    BenchInput input;
    ZInputManager manager;
    std::vector<FlatInput> flat;
    std::vector<u32> inputsPerAction;
    ZPad_iOS probe(0);
    probe.Update();
    for (u32 m = 0; m < kMaps; ++m)
    {
        ZInputManager_Template map;
        buildMap(map, m);
        manager.addActionMap(map, input.getControllerCount());
        for (u32 a = 0; a < map.actions.size(); ++a)
        {
            inputsPerAction.push_back(map.actions[a].inputs.size());
            for (u32 i = 0; i < map.actions[a].inputs.size(); ++i)
            {
                const ZInput& in = map.actions[a].inputs[i];
                flat.push_back(FlatInput{probe.TranslateControl(in.control), InputUtils::TranslateQuery(in.query),
                                         in.range.x, in.range.y, in.range != Vec2d::Zero()});
            }
        }
    }
    manager.addPad_device(kDevices);
    CountingListener gameplay;
    CountingListener menu;
    manager.AddListener(&gameplay, ZInputManager::Category_Gameplay);
    manager.AddListener(&menu, ZInputManager::Category_Menu);
    FlatState states[kDevices][19] = {};
    // Warm up: the devices build their controls and the scratch states grow.
    ++Singletons::m_this->m_frameNumber;
    manager.update();

    u64 flatDelivered = 0;
    auto ours = [&]
    {
        for (u32 f = 0; f < kFrames; ++f)
        {
            input.frame = f;
            ++Singletons::m_this->m_frameNumber;
            manager.update();
        }
    };
    auto baseline = [&]
    {
        for (u32 f = 0; f < kFrames; ++f)
        {
            input.frame = f;
            flatDelivered += flatUpdate(input, flat, inputsPerAction, states);
        }
    };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double updates = static_cast<double>(state.iterations()) * kFrames;
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["update_us"] = totals.ours * 1e6 / updates;
    state.counters["flat_us"] = totals.baseline * 1e6 / updates;
    state.counters["allocs_per_update"] = static_cast<double>(totals.allocations) / updates;
    state.counters["actions_per_update"] = static_cast<double>(gameplay.received + menu.received) / updates;
    benchmark::DoNotOptimize(flatDelivered);
    manager.RemoveListener(&gameplay);
    manager.RemoveListener(&menu);
    String8::deleteThreadsData();
}
BENCHMARK(BM_InputManagerUpdate)->UseRealTime();
} // namespace

ZOR_BENCH_MAIN({})
