#pragma once

#include "appFramework/ApplicationFramework.h"
#include "core/thread/ThreadEvent.h"

// The iOS application framework: creates the graphics and system adapters
// from the device data the shell filled, runs the main-thread work queued by
// other threads before each frame, and draws nothing once the application is
// closing.

namespace ZOR
{
class ApplicationFramework_iOS : public ApplicationFramework
{
public:
    ApplicationFramework_iOS();
    ~ApplicationFramework_iOS() override;

    [[nodiscard]] bool preInit(CommandArgs& args) override;
    void applyExit() override;
    bool checkForExit() override;
    bool hasToFastExit() const override;
    void initSystemAndGraphics(const String8& platform) override;
    void display(f32 dt) override;

    // From then on frames draw nothing.
    void setClosing() { closing = true; }
    bool isClosing() const { return closing; }
    // Before the frame: graphics-buffer creations queued by other threads,
    // then the system adapter's queued main-thread work.
    void beginDrawFrame();
    // After present: the downloadable-content manager's update.
    void endDrawFrame();

    // The event handed to the system adapter.
    ZOR_THREAD_EVENT* getSystemEvent() { return &m_events[2]; }
    bool eventsAlive() const { return m_eventsAlive; }

private:
    ZOR_THREAD_EVENT m_events[3];
    bool closing = false;
    bool m_eventsAlive = false;
};
} // namespace ZOR
