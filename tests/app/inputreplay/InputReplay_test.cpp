// The input replay: a scripted log drives the shell's touch entry points and
// a scripted game controller through the iOS input adapter, the touch-surface
// manager and the input manager, in the framework's frame order, with action
// maps cooked from their readable description. The (frame, player, action,
// value) log must match the committed golden table, whose rows follow from
// the gesture rules (see the script's comments for what each row exercises).

#include "cook/LevelCooker.h"

#include "TestData.h"
#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "appFramework/iOS/MXL_Entry.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"
#include "platform/system/GameControllers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ZOR;
namespace PC = ZOR::PlatformControllers;

namespace
{
std::string readReplayFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a table file without comments and blank lines.
std::vector<std::string> tableLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

class ReplayClock : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return now; }
    f64 now = 0.0;
};

class ReplayListener : public IInputListener
{
public:
    explicit ReplayListener(std::vector<std::string>& log) : m_log(log) {}
    void Receive(u32 player, f32 value, const StringID& action) override
    {
        char line[128];
        std::snprintf(line, sizeof(line), "%u %u %s %g", Singletons::m_this->m_frameNumber, player,
                      nameOf(action).c_str(), static_cast<double>(value));
        m_log.push_back(line);
    }
    std::string nameOf(const StringID& id) const
    {
        for (const char* name : {"JUMP", "LAND", "RUN", "MOVE_RIGHT", "LOOK", "MASH", "DASH", "SWIPE_RIGHT", "SWIPE_UP",
                                 "TAP", "DOUBLE_TAP", "CHEAT", "PAUSE"})
            if (StringID(name) == id)
                return name;
        return "?";
    }

private:
    std::vector<std::string>& m_log;
};

class InputReplay : public ::testing::Test
{
protected:
    InputReplay() : m_root(std::filesystem::temp_directory_path() / ("zor_inputreplay_" + std::to_string(::getpid())))
    {
        String8::createThreadsData();
        PC::reset();
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "documents");
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = new FileServer();
        m_server->rebuildCookDepot(Platform(Platform::IOS));
        m_database.addLoadFlags(TemplateDatabase::LoadFlag_Binary | TemplateDatabase::LoadFlag_LoadInPlace);
        Singletons::m_this->m_templateDatabase = &m_database;
        Singletons::m_this->m_frameNumber = 0;
    }
    ~InputReplay() override
    {
        // The game's factories the cook handed the engine go with the case.
        Cook::releaseGameFactories();
        Singletons::m_this->m_inputAdapter = nullptr;
        Singletons::m_this->m_templateDatabase = nullptr;
        delete m_server;
        DeviceFolders::clearFolders();
        std::filesystem::remove_all(m_root);
        PC::reset();
        String8::deleteThreadsData();
    }

    // Cooks the description and writes each file under its cooked name.
    void cookMaps(const std::string& description)
    {
        Cook::LevelDescription level;
        std::string error;
        ASSERT_TRUE(Cook::cookLevelDescription(description, "replay_map.json", level, error)) << error;
        for (const Cook::CookedFile& file : level.files)
        {
            char cooked[Path::TextBufferSize];
            m_server->getCookedName(Path(file.path.c_str())).toBuffer(cooked);
            const std::filesystem::path target = m_root / "documents" / cooked;
            std::filesystem::create_directories(target.parent_path());
            std::ofstream out(target, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.bytes.data()),
                      static_cast<std::streamsize>(file.bytes.size()));
        }
        aliasSlot slot;
        slot.m_path = Path("input/zinput.tpl");
        m_aliases.getContainer().setSlot(String8("zinput"), slot);
    }

    std::filesystem::path m_root;
    FileServer* m_server = nullptr;
    TemplateDatabase m_database;
    AliasManager m_aliases;
};

void applyPad(PC::Controller& pad, const std::string& what, float value)
{
    const bool down = value != 0.0f;
    if (what == "a")
        pad.gamepad.buttonA = down;
    else if (what == "b")
        pad.gamepad.buttonB = down;
    else if (what == "x")
        pad.gamepad.buttonX = down;
    else if (what == "y")
        pad.gamepad.buttonY = down;
    else if (what == "l1")
        pad.gamepad.leftShoulder = down;
    else if (what == "r1")
        pad.gamepad.rightShoulder = down;
    else if (what == "lx")
        pad.extended.leftStickX = value;
    else if (what == "ly")
        pad.extended.leftStickY = value;
    else if (what == "rx")
        pad.extended.rightStickX = value;
    else if (what == "ry")
        pad.extended.rightStickY = value;
    else if (what == "pause")
        PC::pressPause(&pad);
    else
        ADD_FAILURE() << "unknown pad control " << what;
}

void applyTouch(std::istringstream& in)
{
    std::string kind;
    int a = 0, b = 0, c = 0, d = 0;
    in >> kind >> a >> b;
    if (kind == "start")
        MXL_TouchScreenStart(a, b);
    else if (kind == "move" && (in >> c >> d))
        MXL_TouchScreenMove(a, b, c, d);
    else if (kind == "end")
        MXL_TouchScreenMoveEnd(a, b);
    else if (kind == "cancel")
        MXL_TouchScreenMoveCancel(a, b);
    else
        ADD_FAILURE() << "bad touch line";
}
} // namespace

TEST_F(InputReplay, ScriptedTouchesAndPadMatchTheGoldenTable)
{
    const std::string data = ZOR::Test::testDataFolder() + "/input/";
    cookMaps(readReplayFile(data + "replay_map.json"));
    if (HasFatalFailure())
        return;

    // Start-up in the engine's order: the input manager exists before the
    // input adapter registers its touch surface (which makes the touch
    // device); the maps load once the adapter has its controllers; the game
    // adds the pad devices.
    ReplayClock clock;
    ZInputManager manager;
    InputAdapter_iOS input;
    Singletons::m_this->m_inputAdapter = &input;
    input.initialize();
    manager.init();
    manager.addPad_device(input.getControllerCount());
    ASSERT_EQ(manager.getMapCount(), 2u); // the debug map is never loaded
    ASSERT_EQ(manager.getDeviceCount(), 2u);
    std::vector<std::string> log;
    ReplayListener listener(log);
    manager.AddListener(&listener, ZInputManager::Category_Gameplay);
    manager.AddListener(&listener, ZInputManager::Category_Menu);

    PC::Controller pad;
    pad.vendorName = "Replay Pad";
    pad.hasExtendedProfile = true;
    PC::connect(&pad);
    ASSERT_TRUE(input.isGamePadConnected());

    std::multimap<u32, std::string> events;
    u32 frames = 0;
    for (const std::string& line : tableLines(readReplayFile(data + "replay_script.txt")))
    {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == "frames")
        {
            in >> frames;
            continue;
        }
        std::string rest;
        std::getline(in, rest);
        events.emplace(static_cast<u32>(std::stoul(first)), rest);
    }
    ASSERT_GE(frames, 100u);

    for (u32 frame = 1; frame <= frames; ++frame)
    {
        auto range = events.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it)
        {
            std::istringstream in(it->second);
            std::string source;
            in >> source;
            if (source == "touch")
            {
                applyTouch(in);
            }
            else
            {
                std::string what;
                float value = 0.0f;
                in >> what >> value;
                applyPad(pad, what, value);
            }
        }
        // The frame: the system adapter's poll, then the frame counter, the
        // touch step and the input manager.
        clock.now = static_cast<f64>(frame) / 30.0;
        input.updateAllInputState();
        ++Singletons::m_this->m_frameNumber;
        input.getTouchSurfacesManager().update();
        manager.update();
    }
    EXPECT_EQ(log, tableLines(readReplayFile(data + "replay_golden.txt")));
    manager.RemoveListener(&listener);
}
