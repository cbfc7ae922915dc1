#pragma once

#include "core/string/String8.h"
#include "core/system/EditorOptions.h"
#include "core/types.h"

// The engine configuration: one object held by the manager registry. Start-up
// copies the command options into it (ApplicationFramework::init); the frame
// loop, display, the adapters and the game read it. The constructor sets the
// defaults the rest of the engine relies on when no option is given.

namespace ZOR
{
class XMLConfig
{
public:
    XMLConfig();
    ~XMLConfig() = default;

    XMLConfig(const XMLConfig&) = delete;
    XMLConfig& operator=(const XMLConfig&) = delete;

    EditorOptions m_editorOptions;
    EditorPolylineOptions m_editorPolylineOptions;
    EditorSnapOptions m_editorSnapOptions;

    u32 requiredDataVersion = 0;    // data version needed, compared with the engine version
    f32 appLoopFps = 0.0f;          // 0: the display refresh rate
    f32 logicFps = 0.0f;            // 0: the display refresh rate
    bool useFixedDt = false;        // handed to Singletons::setUseFixDt
    u32 defaultLanguage = 18;       // 18: no language
    bool englishFallback = false;   // an empty localised text shows the English one
    bool noWarnings = false;        // "no_warnings"
    bool recordAudioOutput = false; // audio middleware adapter init argument
    bool waitVBlank = true;         // openGraphics argument
    bool skipWorldDraw = false;     // display skips the world, video, subtitles and 2D layers
    u32 screenWidth = 2048;         // 0xFFFFFFFF: ask the system adapter
    u32 screenHeight = 1536;
    bool fullScreen = false;
    i32 windowX = 0;
    i32 windowY = 0;
    bool topmost = false;
    bool windowOption = false; // seventh argument of openGraphics
    String8 windowTitle;
    bool uselessFriezeWarning = false;
    bool systemMessagesEnabled = true;
    bool saveEnabled = true;
    bool rewardsEnabled = true;
    bool logosEnabled = true;
    bool mapLoadingEnabled = true;
    bool onlineEnabled = false;
    bool soundEnabled = false; // set true during start-up, cleared by "no_sound"
    bool playtestModeAlt = false;
    String8 onlineSessionName;
    String8 nimbrelUserName;
    u32 onlineModeValue = 0;
    u32 onlineDebug = 0;
    bool networkEnabled = true; // network services are initialised only when set
    bool playtestMode = false;
    bool autoSkipCinematics = false;
    bool saveCurrentCheckpoint = true;
};
} // namespace ZOR
