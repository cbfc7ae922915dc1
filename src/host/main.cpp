// The Linux host: stands in for the device and starts the iOS shell, which
// runs the engine (MXL_Start, one MXL_UpdateOnce per display-link tick,
// MXL_Stop) in a headless GL context, then writes the last frame as a PNG.
// Without a data folder it plays the game built into the program (boot, main
// menu, the first map), or shows the engine showcase level with --showcase;
// the state of the worlds and of the game is printed before the engine
// shuts down. A run that cannot show what it was asked for ends with one
// line on stderr and exit status 1.

#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "LKF/Components/LKF_ComicsTextBoxComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/gameplayEntryPoint.h"
#include "appFramework/ApplicationFramework.h"
#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "appFramework/iOS/shell/ShellMain.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/random/Seeder.h"
#include "core/types.h"
#include "host/HostKeyboard.h"
#include "host/HostLevel.h"
#include "online/onlineServer/OnlineEngineHooks.h"
#include "platform/image/PngWriter.h"
#include "platform/shell/ShellGL.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellScript.h"

#include <GLES2/gl2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

using namespace ZOR;

namespace
{
struct HostRun
{
    const char* out = "frame.png";
    const char* map = nullptr;
    bool dataGiven = false;
    bool showcase = false;
    bool written = false;
    LogLevel logLevel = LogLevel::Warning;
};

void printUsage(const char* program)
{
    std::printf("Usage: %s [options]\n"
                "Plays the game built into the program (boot, main menu, the first map) headless and\n"
                "writes the last frame as a PNG; the state of the worlds and of the game goes to the\n"
                "standard output. It exits 1 on a wrong command line or when it cannot show what it\n"
                "was asked for (a data folder that is missing, a map not in the data, shader groups\n"
                "that do not load or compile, a bundle of the data or the global file table\n"
                "secure_fat.gf that is cut or damaged, a script that cannot be loaded), 2 when no\n"
                "frame could be written. Two cases play on: a data folder without secure_fat.gf (a\n"
                "warning; its files are found in the registered bundles only), and a damaged episode\n"
                "downloaded into the home (left unregistered with an error and a warning; the game\n"
                "goes on without the episode).\n"
                "Options:\n"
                "  --frames N        frames to present before terminating (default 60; 0: until a signal)\n"
                "  --script FILE     life-cycle and touch script (replaces --frames; syntax below)\n"
                "  --out PATH        PNG file for the last frame (default frame.png)\n"
                "  --frames-out DIR  also write every Nth presented frame as DIR/frame_NNNNNN.png\n"
                "  --frames-every N  N for --frames-out (default 1)\n"
                "  --data DIR        the package's resource folder, as cooked by zor_cook (default: the\n"
                "                    built-in game); when it holds no packed shader groups\n"
                "                    (enginedata/shaders_dev/compiled/ios/*.fxb) the built-in ones are used\n"
                "  --map PATH        the map to load (the map option; the game loads it through its\n"
                "                    loading screen); needed with a data folder that has no game\n"
                "  --showcase        show the built-in engine showcase level instead of the game (a script\n"
                "                    whose first line starts with '# showcase:' is run with it only)\n"
                "  --home DIR        the application's home folder (default $TMPDIR/zor_home)\n"
                "  --window          show the frames in a desktop window (X11 or Wayland), the mouse as\n"
                "                    touch 0; without a display the run goes on headless after one warning.\n"
                "                    With --frames 0 --realtime it runs until the window is closed\n"
                "  --hold-window     after the last frame, keep the window up until it is closed\n"
                "  --realtime        sleep between display refreshes (default: virtual clock)\n"
                "  -v, --verbose     log everything, start-up and shut-down detail included (--log info)\n"
                "  --log LEVEL       least level of the log lines written: info, warning (default) or error\n"
                "  --model TEXT      hardware model string (default iPhone6,1)\n"
                "  --size WxH        screen size in pixels (sets the bounds from the scale; default 1136x640)\n"
                "  --screen WxH      screen bounds in points (default 568x320)\n"
                "  --scale S|none    screen scale, or none when the screen does not answer (default 2)\n"
                "  --idiom N|none    interface idiom: 0 phone, 1 tablet, or none (default 0)\n"
                "  --vendor ID|none  vendor identifier text, or none\n"
                "  --launch-remote, --launch-local   launch from a remote / local notification\n"
                "  -h, --help        show this text\n"
                "Environment: the install tracker reads ZOR_TRACKER_ADVERTISER_ID and\n"
                "ZOR_TRACKER_CONVERSION_KEY; the cross-promotion news read their feeds from\n"
                "ZOR_CROSSPROMOTION_SERVER.\n"
                "Script (--script FILE), one command a line:\n"
                "%s",
                program, ShellScript::syntax());
}

[[nodiscard]] bool parseUnsigned(const char* text, u64 max, u64& value, const char** end)
{
    if (!text || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* stop = nullptr;
    const unsigned long long parsed = std::strtoull(text, &stop, 10);
    if (errno != 0 || parsed > max)
        return false;
    value = parsed;
    *end = stop;
    return true;
}

[[nodiscard]] bool parseSize(const char* text, f32& width, f32& height)
{
    u64 w = 0;
    u64 h = 0;
    const char* end = nullptr;
    if (!parseUnsigned(text, 16384, w, &end) || (*end != 'x' && *end != 'X') ||
        !parseUnsigned(end + 1, 16384, h, &end) || *end != '\0' || w == 0 || h == 0)
        return false;
    width = f32(w);
    height = f32(h);
    return true;
}

[[nodiscard]] bool parseFloat(const char* text, f32 min, f32 max, f32& value)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (errno != 0 || *end != '\0' || !(parsed >= min && parsed <= max))
        return false;
    value = f32(parsed);
    return true;
}

bool setText(char* out, u32 capacity, const char* value, const char* option)
{
    if (!value || !*value || !ShellPlatform::copyText(out, capacity, value))
    {
        std::fprintf(stderr, "zor_host: %s needs a value shorter than %u bytes\n", option, capacity);
        return false;
    }
    return true;
}

// Returns 0 to run, 1 to stop with success (--help), -1 on a bad command line.
int parseOptions(int argc, char** argv, ShellOptions& options, HostRun& run)
{
    f32 pixelWidth = 0.0f;
    f32 pixelHeight = 0.0f;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool takesValue = true;
        bool ok = true;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
        {
            printUsage(argv[0]);
            return 1;
        }
        if (std::strcmp(arg, "--verbose") == 0 || std::strcmp(arg, "-v") == 0)
        {
            run.logLevel = LogLevel::Info;
            takesValue = false;
        }
        else if (std::strcmp(arg, "--log") == 0)
        {
            ok = value != nullptr;
            if (ok && std::strcmp(value, "info") == 0)
                run.logLevel = LogLevel::Info;
            else if (ok && std::strcmp(value, "warning") == 0)
                run.logLevel = LogLevel::Warning;
            else if (ok && std::strcmp(value, "error") == 0)
                run.logLevel = LogLevel::Error;
            else
                ok = false;
        }
        else if (std::strcmp(arg, "--realtime") == 0)
        {
            options.realTime = true;
            takesValue = false;
        }
        else if (std::strcmp(arg, "--window") == 0)
        {
            options.window = true;
            takesValue = false;
        }
        else if (std::strcmp(arg, "--hold-window") == 0)
        {
            options.holdWindow = true;
            takesValue = false;
        }
        else if (std::strcmp(arg, "--showcase") == 0)
        {
            run.showcase = true;
            takesValue = false;
        }
        else if (std::strcmp(arg, "--launch-remote") == 0)
        {
            options.launchRemoteNotification = true;
            takesValue = false;
        }
        else if (std::strcmp(arg, "--launch-local") == 0)
        {
            options.launchLocalNotification = true;
            takesValue = false;
        }
        else if (std::strcmp(arg, "--frames") == 0)
        {
            const char* end = nullptr;
            ok = parseUnsigned(value, 100000000ull, options.frames, &end) && *end == '\0';
        }
        else if (std::strcmp(arg, "--model") == 0)
            ok = setText(options.model, sizeof(options.model), value, arg);
        else if (std::strcmp(arg, "--size") == 0)
            ok = parseSize(value, pixelWidth, pixelHeight);
        else if (std::strcmp(arg, "--screen") == 0)
            ok = parseSize(value, options.boundsWidth, options.boundsHeight);
        else if (std::strcmp(arg, "--scale") == 0)
        {
            options.answersScale = !(value && std::strcmp(value, "none") == 0);
            ok = !options.answersScale || parseFloat(value, 0.25f, 8.0f, options.scale);
        }
        else if (std::strcmp(arg, "--idiom") == 0)
        {
            options.answersIdiom = !(value && std::strcmp(value, "none") == 0);
            f32 idiom = 0.0f;
            ok = !options.answersIdiom || (parseFloat(value, -1.0f, 8.0f, idiom) && idiom == f32(i32(idiom)));
            options.idiom = i32(idiom);
        }
        else if (std::strcmp(arg, "--vendor") == 0)
        {
            options.hasVendorIdentifier = !(value && std::strcmp(value, "none") == 0);
            ok = !options.hasVendorIdentifier ||
                 setText(options.vendorIdentifier, sizeof(options.vendorIdentifier), value, arg);
        }
        else if (std::strcmp(arg, "--data") == 0)
        {
            ok = setText(options.dataFolder, sizeof(options.dataFolder), value, arg);
            run.dataGiven = true;
        }
        else if (std::strcmp(arg, "--map") == 0)
        {
            ok = value && *value && std::strchr(value, ';') == nullptr;
            run.map = value;
        }
        else if (std::strcmp(arg, "--home") == 0)
            ok = setText(options.homeFolder, sizeof(options.homeFolder), value, arg);
        else if (std::strcmp(arg, "--script") == 0)
        {
            ok = value && *value;
            options.script = value;
        }
        else if (std::strcmp(arg, "--frames-out") == 0)
        {
            ok = value && *value;
            options.framesOut = value;
        }
        else if (std::strcmp(arg, "--frames-every") == 0)
        {
            const char* end = nullptr;
            ok = parseUnsigned(value, 100000000ull, options.framesEvery, &end) && *end == '\0' &&
                 options.framesEvery > 0;
        }
        else if (std::strcmp(arg, "--out") == 0)
        {
            ok = value && *value;
            run.out = value;
        }
        else
        {
            std::fprintf(stderr, "zor_host: unknown option '%s' (try --help)\n", arg);
            return -1;
        }
        if (!ok)
        {
            std::fprintf(stderr, "zor_host: bad value for %s (try --help)\n", arg);
            return -1;
        }
        if (takesValue)
            ++i;
    }
    if (pixelWidth > 0.0f)
    {
        const f32 scale = options.answersScale ? options.scale : 1.0f;
        options.boundsWidth = pixelWidth / scale;
        options.boundsHeight = pixelHeight / scale;
    }
    return 0;
}

// The last frame is written only after the whole run: its folder is made (as
// the frames folder is) and a file or folder that cannot take it is found
// before the first frame instead. Returns the reason, empty when the file can
// be written.
std::string unwritableReason(const char* path)
{
    std::error_code error;
    const std::filesystem::path file(path);
    if (std::filesystem::is_directory(file, error))
        return "it is a folder";
    if (std::filesystem::exists(file, error))
        return access(path, W_OK) == 0 ? std::string() : std::string(std::strerror(errno));
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot make the folder '" + folder.string() + "': " + error.message();
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder '" + folder.string() + "' cannot be written (" + std::strerror(errno) + ")";
    return std::string();
}

// A script written for the showcase level starts with this mark: its taps
// aim at the showcase's actors, so on the game it would end on a frame of
// something else.
constexpr char ShowcaseScriptMark[] = "# showcase:";

bool isShowcaseScript(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char line[sizeof(ShowcaseScriptMark)] = {};
    const bool read = std::fgets(line, sizeof(line), file) != nullptr;
    std::fclose(file);
    return read && std::strcmp(line, ShowcaseScriptMark) == 0;
}

// After the run: the engine is stopped, the last frame is still in the shell's
// frame buffer.
void writeLastFrame(AppDelegate&, void* user)
{
    HostRun& run = *static_cast<HostRun*>(user);
    // A run that could not show what it was asked for writes no frame.
    if (!HostLevel::failure().empty())
        return;
    const u32 width = MXL_IOSEngine::m_engineDeviceWidth;
    const u32 height = MXL_IOSEngine::m_engineDeviceHeight;
    if (!MXL_IOSEngine::m_context || !MXL_IOSEngine::m_defaultFramebuffer ||
        !ShellGLContext::setCurrentContext(MXL_IOSEngine::m_context))
    {
        std::fprintf(stderr, "zor_host: no frame buffer holds a frame\n");
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, MXL_IOSEngine::m_defaultFramebuffer);
    const u64 bytes = u64(width) * height * 4;
    u8* pixels = static_cast<u8*>(Memory::mallocCategory(bytes, MemoryId::mId_System));
    if (pixels && ShellGL::readPixels(width, height, pixels, bytes) &&
        PngWriter::writeRGB(run.out, pixels, width, height))
    {
        run.written = true;
        // The run's summary, whatever the log level.
        std::fprintf(stderr, "zor_host: wrote the last frame (%ux%u) to %s\n", width, height, run.out);
    }
    else
    {
        std::fprintf(stderr, "zor_host: cannot write the last frame to '%s'\n", run.out);
    }
    Memory::free(pixels);
}
} // namespace

int main(int argc, char** argv)
{
    ShellOptions& options = ShellPlatform::options();
    {
        const char* tmp = std::getenv("TMPDIR");
        std::snprintf(options.homeFolder, sizeof(options.homeFolder), "%s/zor_home", tmp && *tmp ? tmp : "/tmp");
    }
    HostRun run;
    const int parsed = parseOptions(argc, argv, options, run);
    if (parsed != 0)
        return parsed > 0 ? 0 : 1;
    Log::setMinimumLevel(run.logLevel);
    // A scripted run repeats: the shared generator (spawn jitter, particle
    // colours) starts from a fixed seed instead of the clock.
    if (options.script != nullptr && options.script[0] != '\0')
        Seeder::getSharedSeeder().setSeed(0x5EEDu);
    if (const char* id = std::getenv("ZOR_TRACKER_ADVERTISER_ID"))
        ShellPlatform::copyText(options.trackerAdvertiserId, sizeof(options.trackerAdvertiserId), id);
    if (const char* key = std::getenv("ZOR_TRACKER_CONVERSION_KEY"))
        ShellPlatform::copyText(options.trackerConversionKey, sizeof(options.trackerConversionKey), key);
    if (const char* server = std::getenv("ZOR_CROSSPROMOTION_SERVER"))
        ShellPlatform::copyText(options.crossPromotionServer, sizeof(options.crossPromotionServer), server);

    // A script that cannot be loaded (its reason is logged) ends the run
    // before anything starts.
    if (options.script != nullptr)
    {
        ShellScript script;
        if (!script.load(options.script))
        {
            std::fprintf(stderr, "zor_host: cannot run the script '%s'\n", options.script);
            return 1;
        }
        if (!run.showcase && !run.dataGiven && isShowcaseScript(options.script))
        {
            std::fprintf(stderr,
                         "zor_host: the script '%s' is written for the showcase level: run it with --showcase\n",
                         options.script);
            return 1;
        }
    }
    if (run.showcase && run.dataGiven)
    {
        std::fprintf(stderr, "zor_host: --showcase shows the built-in showcase level: it takes no --data\n");
        return 1;
    }
    {
        const std::string reason = unwritableReason(run.out);
        if (!reason.empty())
        {
            std::fprintf(stderr, "zor_host: cannot write the last frame to '%s': %s\n", run.out, reason.c_str());
            return 1;
        }
    }
    if (options.framesOut)
    {
        std::error_code error;
        std::filesystem::create_directories(options.framesOut, error);
        if (error)
        {
            std::fprintf(stderr, "zor_host: cannot make the frames folder '%s': %s\n", options.framesOut,
                         error.message().c_str());
            return 1;
        }
    }
    // The data: the built-in game (or showcase level) unless a data folder is
    // given. The game boots to its menu unless a map is named; the showcase
    // loads its one map.
    std::string map = run.map ? run.map : "";
    if (run.dataGiven)
    {
        std::error_code error;
        if (!std::filesystem::is_directory(options.dataFolder, error))
        {
            std::fprintf(stderr, "zor_host: the data folder '%s' does not exist\n", options.dataFolder);
            return 1;
        }
        // A data folder cooked without the packed shader groups is shown
        // with the built-in ones.
        if (!HostLevel::hasShaderGroups(options.dataFolder))
        {
            const std::string builtIn = std::string(options.homeFolder) + "/builtin_shaders";
            if (!HostLevel::unpack(HostLevel::DataSet::ShaderGroups, builtIn) ||
                !ShellPlatform::copyText(options.fallbackDataFolder, sizeof(options.fallbackDataFolder),
                                         builtIn.c_str()))
                return 1;
            ZOR_LOG_INFO("[HOST] the data folder has no shader groups: using the built-in ones");
        }
    }
    else
    {
        const HostLevel::DataSet set = run.showcase ? HostLevel::DataSet::Showcase : HostLevel::DataSet::Game;
        const std::string folder = std::string(options.homeFolder) + (run.showcase ? "/default_level" : "/game");
        if (!HostLevel::unpack(set, folder) ||
            !ShellPlatform::copyText(options.dataFolder, sizeof(options.dataFolder), folder.c_str()))
            return 1;
        if (map.empty() && run.showcase)
            map = HostLevel::showcaseMap();
    }
    HostLevel::install(map, stdout);

    // The game's hooks into the engine, before the engine starts.
    ZOR::installLKFComponentHooks();
    ZOR::LKF_installEngineHooks();
    ZOR::gameplay::installLKFGameInterface();
    ZOR::ApplicationFramework::setSystemMessageManagerCreator(&ZOR::LKF_TRCManagerAdapter::create);
    // The network services register the game's online modules (their table's
    // order) when the engine starts them, and the live modules' services
    // reach the adapters and the game.
    ZOR::online::installEngineHooks();
    // The player's feedback bubbles are scaled by the detected device.
    ZOR::LKF_Tavish::setDeviceIdSource(&MXL_IOSEngine::getDeviceID);
    // Typed text in the desktop window goes to an open text field's keyboard.
    HostKeyboard::install();
    ShellMainHooks hooks;
    hooks.afterRun = &writeLastFrame;
    hooks.user = &run;
    setShellMainHooks(hooks);
    const int result = iOSMain(argc, argv);
    if (!HostLevel::failure().empty())
    {
        std::fprintf(stderr, "zor_host: cannot show the run: %s\n", HostLevel::failure().c_str());
        return 1;
    }
    if (result != 0)
        return result;
    return run.written ? 0 : 2;
}
