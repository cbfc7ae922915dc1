#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The application object of the engine: one instance per process, created by
// the platform entry as its platform subclass. init brings the engine up in a
// fixed order, updateOnce runs one frame (fixed logic step, drawing, present,
// end-of-frame services), destroy takes everything down in a fixed order.

namespace ZOR
{
class CommandArgs;
class Path;
class TRCManagerAdapter;
class View;
class XMLConfig;

class ApplicationFramework
{
public:
    // Samples of the frame-period ring.
    static constexpr i32 TimingSampleCount = 64;
    // Frames between two full recomputations of the ring's running sum.
    static constexpr i64 TimingRecomputeFrames = 600;
    // The fixed logic step: 1/30 s (float bits 0x3D088889).
    static constexpr f32 LogicStep = 1.0f / 30.0f;

    // Becomes engine thread 0 and the graphic thread, and creates the
    // per-thread string pools: construct on the main thread, before anything
    // uses strings.
    ApplicationFramework();
    virtual ~ApplicationFramework();

    ApplicationFramework(const ApplicationFramework&) = delete;
    ApplicationFramework& operator=(const ApplicationFramework&) = delete;

    // Start-up. Only the platform name is used. True when the engine is up.
    [[nodiscard]] bool init(const String8& platform, const String8& unused, const Path& unusedPath);

    // One frame; returns the exit request of checkForExit().
    bool updateOnce();
    bool updateOnceInternal();
    void update_startFrame();
    void update_gameUpdate(f32 dt, f32 dt2);
    void update_Metronome(f32 dt);
    // Timing start, once after a successful init.
    void preUpdate();

    // Normal shutdown; a second call does nothing.
    void destroy();
    // Fast shutdown: stops threads, releases only what must be released.
    void prepareFastExit();

    String8 getVersion() const;
    String8 getTag() const;
    // " - BETA", or " - CL <version>" when the engine version is not 0,
    // followed by " (<tag>)".
    static String8 buildVersionText(u32 engineVersion, const String8& tag);
    // The text of the data-version message; empty when no message is due
    // (engine version 0, or a required version not above it).
    static String8 buildVersionErrorText(u32 engineVersion, u32 requiredVersion);

    void allocateViewLists();
    void releaseViewLists();
    void displayViews(u32 pass);
    void setCurrentView(View* view);

    // Frame timing.
    void timingPreUpdate();
    void timingAdjustParameters() {}
    void timingUpdateOnceInternal();

    // The command line init parses. Empty on this platform; hosts and tests
    // may give one before init.
    void setCommandLine(const String8& commandLine) { m_commandLine = commandLine; }
    const String8& getCommandLine() const { return m_commandLine; }

    // Calls the host's MapLoadingHooks::beforeDestroy (hooks/MapLoadingHooks.h),
    // when a host installed one.
    static void runBeforeDestroyHook();
    // The "map" option as checked by init.
    const String8& getMapName() const { return m_mapName; }

    // Start-up options, in the order init reads them. Each reads its keys from
    // args and writes the configuration, the framework's fields and the
    // managers' switches (each only when it exists).
    // "playtestFlag" to "assert".
    void readStartOptions(const CommandArgs& args);
    // "graphic" (replaces platformText) and "lip".
    void readPlatformOptions(const CommandArgs& args, String8& platformText);
    // "silent", "autoskipcine".
    void readAdapterOptions(const CommandArgs& args);
    // "root" and the data root (remote or not).
    void applyDataRoot(const CommandArgs& args);
    // "map": forgotten when its cooked file is missing.
    void checkMapOption(const CommandArgs& args);
    // "simulatecrash" (debug builds), "port", "disableundo" to "allowShaderCompil".
    void readLateOptions(const CommandArgs& args);
    // "waitvbl", "shadersFolder".
    void readGraphicsOptions(const CommandArgs& args);
    // "fps", the configuration's rates and the fixed-step switch.
    void setupFrameRates(const CommandArgs& args);
    // The screen size when the configuration has none (-1): the system's
    // full-screen size for a full screen, else (or when the system has none)
    // 1280 x 720.
    void resolveScreenSize();
    // "player_nodamage".
    void readCheatOptions(const CommandArgs& args);
    // The data-version check; false when the answer asks to stop.
    bool checkVersion();
    const String8& getShadersFolder() const { return m_shadersFolder; }
    bool isHiddenAtBoot() const { return m_hiddenAtBoot; }

    // The game's system-message manager: created by initInternal through the
    // creator the game registers (without one the slot stays empty).
    using SystemMessageManagerCreator = TRCManagerAdapter* (*)();
    static void setSystemMessageManagerCreator(SystemMessageManagerCreator creator);
    static SystemMessageManagerCreator getSystemMessageManagerCreator();

    // Boot-loading process handed to the boot loader: step functions 0 to 4,
    // step 5 (and beyond) returns false.
    static bool ToMapBootProcess(u32 step);

    // Framework fields.
    bool getFileServerMode() const { return fileServerMode; }
    bool getFastExitRequested() const { return fastExitRequested; }
    void setFastExitRequested(bool fast) { fastExitRequested = fast; }
    i32 getFastExitMode() const { return fastExitMode; }
    u16 getPort() const { return port; }

    // Frame timing values.
    i64 getCounterFrequency() const { return counterFrequency; }
    i64 getStartCounter() const { return startCounter; }
    i64 getNextFrameDeadline() const { return nextFrameDeadline; }
    i64 getLastCounter() const { return lastCounter; }
    f32 getLoopRate() const { return loopRate; }
    i64 getFramePeriod() const { return framePeriod; }
    i64 getResyncThreshold() const { return resyncThreshold; }
    i64 getSample(i32 index) const { return samples[index]; }
    i32 getSampleIndex() const { return sampleIndex; }
    i32 getSampleCount() const { return sampleCount; }
    i64 getSampleSum() const { return sampleSum; }
    i64 getRecomputeCountdown() const { return recomputeCountdown; }
    f32 getAverageFramePeriod() const { return averageFramePeriod; }
    i64 getCurrentCounter() const { return currentCounter; }

    // Virtual operations, in slot order.
    [[nodiscard]] virtual bool preInit(CommandArgs& args);
    virtual void postInit();
    virtual void applyExit();
    virtual void prepareExit();
    virtual bool checkForExit();
    virtual void overrideConfigFiles(CommandArgs& args);
    virtual void platform_check(f32 dt);
    virtual void initCheck();
    // A ZOR_LANGUAGE value; 18 (no language) when nothing forces one.
    virtual u32 getForceLanguage(const CommandArgs& args);
    virtual void initUpdateStep();
    virtual void displayCurrentView();
    virtual void displayCurrentViewContent(View& view);
    virtual void registerWindow(const String8& title);
    virtual void setDataRoot(const String8& root);
    virtual void registerPrefetch();
    virtual void privateDestroy();
    virtual bool hasToFastExit() const;
    virtual void initSystemAndGraphics(const String8& platform);
    virtual void initInternal(const String8& platform, bool remote);
    virtual void update_network();
    virtual void display(f32 dt);
    virtual void present();

protected:
    u32 m_word0 = 0;
    bool m_flag0 = false;
    bool fileServerMode = true;
    bool fastExitRequested = false;
    i32 fastExitMode = -1;
    u32 m_word1 = 0;
    u16 port = 0;

    // Frame timing block (performance-counter ticks).
    i64 counterFrequency = 0;
    i64 ticksPerSecond = 0;
    i64 startCounter = 0;
    i64 nextFrameDeadline = 0;
    i64 lastCounter = 0;
    f32 loopRate = 0.0f;
    i64 framePeriod = 0;
    i64 resyncThreshold = 0;
    i64 samples[TimingSampleCount] = {};
    i32 sampleIndex = 0;
    i32 sampleCount = 0;
    i64 sampleSum = 0;
    i64 recomputeCountdown = 0;
    f32 averageFramePeriod = 0.0f;
    i64 currentCounter = 0;

    // Option values kept between the steps of init.
    String8 m_commandLine;
    String8 m_platformText;
    String8 m_shadersFolder;
    String8 m_mapName;
    bool m_hiddenAtBoot = false;
    bool m_remote = false;
};
} // namespace ZOR
