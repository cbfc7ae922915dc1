#include "engine/singleton/XMLConfig.h"

namespace ZOR
{
XMLConfig::XMLConfig() = default;

void XMLConfig::resetDefaults()
{
    requiredDataVersion = 0;
    appLoopFps = 0.0f;
    logicFps = 0.0f;
    useFixedDt = false;
    defaultLanguage = 18;
    noWarnings = false;
    recordAudioOutput = false;
    waitVBlank = true;
    skipWorldDraw = false;
    screenWidth = 2048;
    screenHeight = 1536;
    fullScreen = false;
    windowX = 0;
    windowY = 0;
    topmost = false;
    windowOption = false;
    windowTitle = "";
    uselessFriezeWarning = false;
    systemMessagesEnabled = true;
    saveEnabled = true;
    rewardsEnabled = true;
    logosEnabled = true;
    mapLoadingEnabled = true;
    onlineEnabled = false;
    soundEnabled = false;
    playtestModeAlt = false;
    onlineSessionName = "";
    nimbrelUserName = "";
    onlineModeValue = 0;
    onlineDebug = 0;
    networkEnabled = true;
    playtestMode = false;
    autoSkipCinematics = false;
    saveCurrentCheckpoint = true;
}
} // namespace ZOR
