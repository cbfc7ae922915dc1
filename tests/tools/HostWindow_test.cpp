// The host's desktop window, end to end: the host runs on a private Xvfb
// server; the window is captured with xwd and compared with the PNG the host
// wrote of the same frame; a mouse drag made through XTest must reach the
// engine's touch screen as touches at the frame's pixels; without any
// display the host warns once and runs headless.
//
// ZOR_HOST names the host program, ZOR_WINDOW_TEST_DIR a folder for the runs.
// With CI set, a missing Xvfb fails the tests instead of skipping them.

#include <gtest/gtest.h>

#include "PngTestReader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines short macro names (None, Status, Bool).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
using Clock = std::chrono::steady_clock;

const char* envText(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A child process whose standard output and error are read through a pipe.
class Process
{
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process()
    {
        stop();
        if (m_out >= 0)
            ::close(m_out);
    }

    // Starts 'args' (found on PATH) with the environment less the variables
    // named in 'unset', plus 'set' ("NAME=value"). The standard error goes to
    // 'errorFile' where one is named, else to the pipe with the output.
    bool start(const std::vector<std::string>& args, const std::vector<std::string>& set,
               const std::vector<std::string>& unset = {}, const std::string& errorFile = "")
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            bool drop = false;
            for (const std::string& u : unset)
                drop = drop || u == name;
            for (const std::string& s : set)
                drop = drop || s.substr(0, s.find('=')) == name;
            if (!drop)
                environment.push_back(text);
        }
        environment.insert(environment.end(), set.begin(), set.end());
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            // Nothing outlives the test program.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(fds[1], 1);
            const int error =
                errorFile.empty() ? fds[1] : ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(error < 0 ? fds[1] : error, 2);
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0)
        {
            ::close(fds[0]);
            return false;
        }
        m_out = fds[0];
        return true;
    }

    // Reads output until 'done' holds for it; false at the end of the output
    // or after 'seconds'.
    template <typename Done>
    bool waitUntil(Done done, double seconds)
    {
        const Clock::time_point end =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (!done(m_output))
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || !readSome(int(left)))
                return done(m_output);
        }
        return true;
    }

    bool waitFor(const std::string& text, double seconds)
    {
        return waitUntil([&](const std::string& output) { return output.find(text) != std::string::npos; }, seconds);
    }

    // Waits for the exit, reading the output meanwhile: the exit status, or
    // -1 when the process was still running after 'seconds' (it is stopped).
    int waitExit(double seconds)
    {
        const Clock::time_point end =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (m_pid > 0)
        {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid)
            {
                m_pid = -1;
                while (readSome(0))
                {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() >= end)
            {
                stop();
                return -1;
            }
            if (!readSome(50))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // Ends the process: SIGTERM, then SIGKILL when it does not go.
    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 250; ++i)
        {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                return;
            }
            readSome(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    const std::string& output() const { return m_output; }

private:
    // Reads what comes within 'milliseconds'. False at the end of the output,
    // and when nothing is waiting with 0 milliseconds.
    bool readSome(int milliseconds)
    {
        if (m_out < 0)
            return false;
        pollfd entry = {m_out, POLLIN, 0};
        if (::poll(&entry, 1, milliseconds) <= 0)
            return milliseconds == 0 ? false : true;
        char buffer[4096];
        const ssize_t got = ::read(m_out, buffer, sizeof(buffer));
        if (got <= 0)
        {
            ::close(m_out);
            m_out = -1;
            return false;
        }
        m_output.append(buffer, size_t(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_output;
};

// An X image as xwd writes it: a big-endian header, a colour table, then the
// pixels in the server's byte order. Only true-colour pixmaps are read.
struct XwdImage
{
    std::string error;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb; // top row first
};

XwdImage readXwd(const std::string& path)
{
    XwdImage image;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto field = [&](size_t index)
    {
        const size_t at = index * 4;
        return (unsigned(data[at]) << 24) | (unsigned(data[at + 1]) << 16) | (unsigned(data[at + 2]) << 8) |
               unsigned(data[at + 3]);
    };
    if (data.size() < 100)
    {
        image.error = "shorter than an XWD header";
        return image;
    }
    const unsigned headerSize = field(0);
    const unsigned version = field(1);
    const unsigned format = field(2);
    const unsigned width = field(4);
    const unsigned height = field(5);
    const unsigned byteOrder = field(7);
    const unsigned bitsPerPixel = field(11);
    const unsigned bytesPerLine = field(12);
    const unsigned visualClass = field(13);
    const unsigned masks[3] = {field(14), field(15), field(16)};
    const unsigned colours = field(19);
    const unsigned bytesPerPixel = bitsPerPixel / 8;
    if (version != 7 || format != 2 || (visualClass != 4 && visualClass != 5) ||
        (bitsPerPixel != 24 && bitsPerPixel != 32))
    {
        image.error = "not a true-colour ZPixmap of 24 or 32 bits";
        return image;
    }
    if (headerSize < 100 || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        uint64_t(bytesPerLine) < uint64_t(width) * bytesPerPixel || colours > 65536)
    {
        image.error = "bad header fields";
        return image;
    }
    const uint64_t pixelsAt = uint64_t(headerSize) + uint64_t(colours) * 12;
    if (pixelsAt + uint64_t(bytesPerLine) * height > data.size())
    {
        image.error = "shorter than its pixels";
        return image;
    }
    unsigned shifts[3] = {};
    unsigned maxima[3] = {};
    for (int c = 0; c < 3; ++c)
    {
        if (masks[c] == 0)
        {
            image.error = "a colour mask is empty";
            return image;
        }
        while (!((masks[c] >> shifts[c]) & 1u))
            ++shifts[c];
        maxima[c] = masks[c] >> shifts[c];
    }
    image.width = width;
    image.height = height;
    image.rgb.resize(size_t(width) * height * 3);
    for (unsigned y = 0; y < height; ++y)
    {
        const unsigned char* row = data.data() + pixelsAt + uint64_t(bytesPerLine) * y;
        for (unsigned x = 0; x < width; ++x)
        {
            const unsigned char* p = row + size_t(x) * bytesPerPixel;
            unsigned pixel = 0;
            for (unsigned b = 0; b < bytesPerPixel; ++b)
            {
                const unsigned shift = byteOrder == 0 ? 8 * b : 8 * (bytesPerPixel - 1 - b);
                pixel |= unsigned(p[b]) << shift;
            }
            for (int c = 0; c < 3; ++c)
            {
                const unsigned value = (pixel & masks[c]) >> shifts[c];
                image.rgb[(size_t(y) * width + x) * 3 + c] = static_cast<unsigned char>(value * 255 / maxima[c]);
            }
        }
    }
    return image;
}

unsigned distinctColours(const std::vector<unsigned char>& rgb)
{
    std::set<unsigned> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        colours.insert((unsigned(rgb[i]) << 16) | (unsigned(rgb[i + 1]) << 8) | rgb[i + 2]);
    return unsigned(colours.size());
}

// The window whose title is 'name' among the top-level windows.
Window findWindow(Display* display, const char* name)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title)
        {
            if (std::strcmp(title, name) == 0)
                found = children[i];
            XFree(title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

class HostWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host = envText("ZOR_HOST");
        const char* dir = envText("ZOR_WINDOW_TEST_DIR");
        ASSERT_TRUE(m_host && dir) << "ZOR_HOST and ZOR_WINDOW_TEST_DIR must be set";
        m_dir = std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }

    void TearDown() override
    {
        if (m_x)
            XCloseDisplay(m_x);
        m_x = nullptr;
    }

    // Starts a private X server and connects to it.
    void startServer()
    {
        // -displayfd picks a free display number and writes it (alone on a
        // line) when the server is ready.
        std::string number;
        auto numberLine = [&](const std::string& output)
        {
            size_t begin = 0;
            for (size_t end = output.find('\n'); end != std::string::npos; end = output.find('\n', begin))
            {
                const std::string line = output.substr(begin, end - begin);
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                {
                    number = line;
                    return true;
                }
                begin = end + 1;
            }
            return false;
        };
        const std::string log = m_dir + "/xvfb.log";
        if (m_server.start({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, {}, log))
            m_server.waitUntil(numberLine, 30);
        if (number.empty())
        {
            m_server.stop();
            std::ifstream file(log);
            const std::string messages((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (envText("CI"))
                FAIL() << "Xvfb did not start (is the xvfb package installed?): " << messages;
            GTEST_SKIP() << "no Xvfb here";
        }
        m_display = ":" + number;
        m_x = XOpenDisplay(m_display.c_str());
        ASSERT_NE(m_x, nullptr) << "cannot connect to Xvfb on " << m_display;
    }

    // The host's window, once it is mapped.
    Window hostWindow()
    {
        for (int i = 0; i < 200; ++i)
        {
            if (Window window = findWindow(m_x, "ZOR"))
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_x, window, &attributes) && attributes.map_state == IsViewable)
                    return window;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // Asks the window to close, as a window manager does.
    void closeWindow(Window window)
    {
        XEvent event;
        std::memset(&event, 0, sizeof(event));
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_x, window, False, NoEventMask, &event);
        XSync(m_x, False);
    }

    std::vector<std::string> hostCommand(const std::vector<std::string>& extra) const
    {
        // Everything is logged: the tests wait for the run's progress lines.
        std::vector<std::string> command = {m_host,          "--showcase", "--verbose",         "--home",
                                            m_dir + "/home", "--out",      m_dir + "/frame.png"};
        command.insert(command.end(), extra.begin(), extra.end());
        return command;
    }

    // The private display has no session bus, and none may be started for
    // it: SDL would have libdbus launch one through the X server (which, with
    // no launcher installed, fails and leaves a buffer the leak check sees).
    std::vector<std::string> hostEnvironment() const
    {
        return {"DISPLAY=" + m_display, "DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_dir + "/no-session-bus"};
    }

    const char* m_host = nullptr;
    std::string m_dir;
    Process m_server;
    std::string m_display;
    Display* m_x = nullptr;
};

// The window shows what the host presented last: the frame it writes as PNG.
TEST_F(HostWindow, ShowsTheFrameItWrites)
{
    startServer();
    if (IsSkipped() || HasFatalFailure())
        return;
    Process host;
    ASSERT_TRUE(host.start(hostCommand({"--window", "--hold-window", "--frames", "30"}), hostEnvironment(),
                           {"WAYLAND_DISPLAY"}));
    ASSERT_TRUE(host.waitFor("the window keeps the last frame", 240)) << host.output();
    ASSERT_NE(host.output().find("wrote the last frame (1136x640)"), std::string::npos) << host.output();
    const Window window = hostWindow();
    ASSERT_NE(window, 0u) << host.output();

    char id[32];
    std::snprintf(id, sizeof(id), "0x%lx", static_cast<unsigned long>(window));
    const std::string capture = m_dir + "/window.xwd";
    Process xwd;
    ASSERT_TRUE(xwd.start({"xwd", "-silent", "-id", id, "-out", capture}, {"DISPLAY=" + m_display}));
    ASSERT_EQ(xwd.waitExit(60), 0) << "xwd failed: " << xwd.output();

    closeWindow(window);
    EXPECT_EQ(host.waitExit(60), 0) << host.output();

    const XwdImage shown = readXwd(capture);
    ASSERT_TRUE(shown.error.empty()) << capture << ": " << shown.error;
    const ZOR::Test::PngFile written = ZOR::Test::readPngFile((m_dir + "/frame.png").c_str());
    ASSERT_TRUE(written.ok);
    ASSERT_EQ(shown.width, written.width);
    ASSERT_EQ(shown.height, written.height);
    // A frame with the level's quads over the clear colour, not a blank one.
    EXPECT_GE(distinctColours(written.rgb), 3u);
    size_t differing = 0;
    size_t first = 0;
    for (size_t i = 0; i < shown.rgb.size(); i += 3)
    {
        if (std::memcmp(&shown.rgb[i], &written.rgb[i], 3) != 0 && differing++ == 0)
            first = i / 3;
    }
    EXPECT_EQ(differing, 0u) << "first at (" << first % shown.width << ", " << first / shown.width << "): window "
                             << unsigned(shown.rgb[first * 3]) << "," << unsigned(shown.rgb[first * 3 + 1]) << ","
                             << unsigned(shown.rgb[first * 3 + 2]) << " PNG " << unsigned(written.rgb[first * 3]) << ","
                             << unsigned(written.rgb[first * 3 + 1]) << "," << unsigned(written.rgb[first * 3 + 2]);
}

// Press, drag and release in the window reach the engine's touch screen as
// three touches (began, moved, ended); at scale 2 the frame pixel (600, 300)
// is the point (300, 150).
// The close request comes after the drag on the same connection, so the
// host has seen the drag when it terminates.
TEST_F(HostWindow, MouseDragIsTouchesAtTheFramePixels)
{
    startServer();
    if (IsSkipped() || HasFatalFailure())
        return;
    Process host;
    ASSERT_TRUE(host.start(hostCommand({"--window", "--frames", "0"}), hostEnvironment(), {"WAYLAND_DISPLAY"}));
    // The level is live: the engine runs and takes touches.
    ASSERT_TRUE(host.waitFor("is live", 240)) << host.output();
    const Window window = hostWindow();
    ASSERT_NE(window, 0u) << host.output();

    auto moveTo = [&](int x, int y)
    {
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(m_x, DefaultScreen(m_x), rootX, rootY, CurrentTime);
    };
    moveTo(400, 200);
    XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
    moveTo(600, 300);
    XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
    XSync(m_x, False);
    closeWindow(window);

    EXPECT_EQ(host.waitExit(120), 0) << host.output();
    EXPECT_NE(host.output().find("the window was closed"), std::string::npos) << host.output();
    EXPECT_NE(host.output().find("touch screen: 3 touch(es), last at (300.0, 150.0) released"), std::string::npos)
        << host.output();
}

// No X server and no Wayland compositor: one warning, and the run goes on
// headless to its frame.
TEST_F(HostWindow, WithoutDisplayWarnsOnceAndRunsHeadless)
{
    Process host;
    ASSERT_TRUE(host.start(hostCommand({"--window", "--frames", "10"}), {}, {"DISPLAY", "WAYLAND_DISPLAY"}));
    ASSERT_EQ(host.waitExit(240), 0) << host.output();
    const std::string& output = host.output();
    size_t warnings = 0;
    for (size_t at = output.find("desktop window"); at != std::string::npos; at = output.find("desktop window", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << output;
    EXPECT_NE(output.find("[ZOR][WARNING] no desktop window"), std::string::npos) << output;
    const ZOR::Test::PngFile written = ZOR::Test::readPngFile((m_dir + "/frame.png").c_str());
    ASSERT_TRUE(written.ok) << output;
    EXPECT_EQ(written.width, 1136u);
    EXPECT_EQ(written.height, 640u);
    EXPECT_GE(distinctColours(written.rgb), 3u);
}
} // namespace
