#pragma once

#include "core/types.h"

// A deterministic life-cycle script for the shell's run loop: one command a
// line, blank lines and lines starting with '#' skipped. The commands are
// listed by ShellScript::syntax() (the host's --help prints it).

namespace ZOR
{
enum class ShellTouchPhase : u8
{
    Began,
    Moved,
    Ended,
    Cancelled,
};

// The desktop keyboard's direction keys (the arrows, and A/D for left and
// right).
enum class ShellDirectionKey : u8
{
    Left,
    Right,
    Up,
    Down,
};

struct ShellTouch
{
    f32 x = 0.0f; // position in the view, in points
    f32 y = 0.0f;
    f32 previousX = 0.0f; // position at the previous event of this touch
    f32 previousY = 0.0f;
};

struct ShellScriptCommand
{
    static constexpr u32 kMaxTouches = 5;
    static constexpr u32 kTextCapacity = 256;

    enum class Kind : u8
    {
        Refreshes,
        Frames,
        Resign,
        Background,
        Foreground,
        Active,
        Terminate,
        Kill,
        Touch,
        Layout,
        MemoryWarning,
        MessageBox,
        Remote,
        OpenURL,
        Interruption,
        MovieSeconds,
        Route,
        Key,
    };

    Kind kind = Kind::Refreshes;
    u64 count = 0; // Refreshes, Frames
    i32 value = 0; // MessageBox answer, Remote subtype, Interruption (1 began, 0 ended), Route reason,
                   // Key (1 down, 0 up)
    ShellDirectionKey key = ShellDirectionKey::Left; // Key
    bool headphones = false;                         // Route: the new route ends in headphones
    f32 seconds = 0.0f;                              // MovieSeconds
    ShellTouchPhase phase = ShellTouchPhase::Began;
    u32 touchCount = 0;
    ShellTouch touches[kMaxTouches];
    char text[kTextCapacity] = ""; // OpenURL
    u32 line = 0;                  // line in the script, for messages
};

class ShellScript
{
public:
    static constexpr u32 kMaxCommands = 4096;

    ShellScript() = default;
    ~ShellScript();
    ShellScript(const ShellScript&) = delete;
    ShellScript& operator=(const ShellScript&) = delete;

    // Reads a script file. Returns false and logs (file and line) on a read
    // failure or a malformed line; the script is then empty.
    [[nodiscard]] bool load(const char* path);

    // Parses script text. Same failure rule as load().
    [[nodiscard]] bool parse(const char* text);

    // The script syntax, one command a line, for help texts.
    static const char* syntax();

    u32 count() const { return m_count; }
    const ShellScriptCommand& command(u32 index) const { return m_commands[index]; }

    void clear();

private:
    [[nodiscard]] bool parseLine(char* line, u32 number, ShellScriptCommand& command);

    ShellScriptCommand* m_commands = nullptr;
    u32 m_count = 0;
    u32 m_capacity = 0;
};
} // namespace ZOR
