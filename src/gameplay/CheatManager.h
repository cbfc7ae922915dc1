#pragma once

#include "core/types.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"

// The cheat manager: debug switches read by the frame loop (pause,
// single-step, time scale) and by gameplay (no damage). Added to the input
// adapter as a listener at start-up; the game interface creates it and stores
// it in the registry. The keys that drive the switches come with the game's
// debug menus; it lets every input through.

namespace ZOR
{
class CommandArgs;

class CheatManager : public Interface_InputListener
{
public:
    CheatManager() = default;
    ~CheatManager() override = default;

    virtual void init(const CommandArgs& args);
    virtual void update(f32 dt);

    bool onMouseButton(InputAdapter::MouseButton, InputAdapter::PressStatus) override { return true; }
    bool onMousePos(int, int) override { return true; }
    bool acceptMouseWheel(String8*) override { return false; }
    bool onMouseWheel(int, int) override { return false; }
    bool onKey(int, InputAdapter::PressStatus) override { return true; }

    bool isPaused() const { return m_pause; }
    void setPause(bool pause) { m_pause = pause; }
    bool isSingleStep() const { return m_singleStep; }
    void setSingleStep(bool step) { m_singleStep = step; }
    f32 getTimeScale() const { return m_timeScale; }
    void setTimeScale(f32 scale) { m_timeScale = scale; }
    bool isNoDamage() const { return m_noDamage; }
    void setNoDamage(bool noDamage) { m_noDamage = noDamage; }
    bool isInitialized() const { return m_initialized; }
    u32 getUpdateCount() const { return m_updateCount; }

private:
    f32 m_timeScale = 1.0f;
    u32 m_updateCount = 0;
    bool m_pause = false;
    bool m_singleStep = false;
    bool m_noDamage = false;
    bool m_initialized = false;
};
} // namespace ZOR
