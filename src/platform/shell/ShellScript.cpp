#include "platform/shell/ShellScript.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr u64 kMaxScriptBytes = 1 << 20;

struct Keyword
{
    const char* name;
    ShellScriptCommand::Kind kind;
};

const Keyword kKeywords[] = {
    {"refreshes", ShellScriptCommand::Kind::Refreshes},
    {"frames", ShellScriptCommand::Kind::Frames},
    {"resign", ShellScriptCommand::Kind::Resign},
    {"background", ShellScriptCommand::Kind::Background},
    {"foreground", ShellScriptCommand::Kind::Foreground},
    {"active", ShellScriptCommand::Kind::Active},
    {"terminate", ShellScriptCommand::Kind::Terminate},
    {"touch", ShellScriptCommand::Kind::Touch},
    {"layout", ShellScriptCommand::Kind::Layout},
    {"memorywarning", ShellScriptCommand::Kind::MemoryWarning},
    {"messagebox", ShellScriptCommand::Kind::MessageBox},
    {"remote", ShellScriptCommand::Kind::Remote},
    {"openurl", ShellScriptCommand::Kind::OpenURL},
    {"interruption", ShellScriptCommand::Kind::Interruption},
    {"route", ShellScriptCommand::Kind::Route},
    {"moviesecs", ShellScriptCommand::Kind::MovieSeconds},
    {"kill", ShellScriptCommand::Kind::Kill},
    {"key", ShellScriptCommand::Kind::Key},
};

const char kSyntax[] = "  refreshes N      let N display refreshes (60 Hz) pass\n"
                       "  frames N         run until N more frames were presented\n"
                       "  resign | background | foreground | active | terminate\n"
                       "                   the application's life-cycle events\n"
                       "  kill             the system kills the process at once (SIGKILL): nothing is shut\n"
                       "                   down or flushed, as when a phone ends an app\n"
                       "  touch began X Y [, X Y ...]              one event, one or more touches\n"
                       "  touch moved PX PY X Y [, PX PY X Y ...]\n"
                       "  touch ended X Y [, X Y ...]\n"
                       "  touch cancelled PX PY [, PX PY ...]      (the previous position)\n"
                       "  layout           the GL view lays out again\n"
                       "  memorywarning    the view controller receives a memory warning\n"
                       "  messagebox N     the answer of the next message box; a game's message on screen\n"
                       "                   takes it as a press of a button: 3 the validating one (left),\n"
                       "                   2 the other (right), 4 a single button\n"
                       "  remote SUBTYPE   a remote-control event\n"
                       "  openurl URL      another application opens a URL\n"
                       "  interruption began | ended        the audio session is interrupted / resumed\n"
                       "  route REASON headphones | speaker  the audio route changed (reason 0 to 8)\n"
                       "  moviesecs S      movies made from now on play S seconds (fractions allowed)\n"
                       "  key down | up  left | right | up | down   a direction key of the desktop keyboard\n"
                       "                   goes down or up\n"
                       "Coordinates are in points, as the view receives them (fractions allowed); blank\n"
                       "lines and lines starting with '#' are skipped.\n";

const char* const kPhases[] = {"began", "moved", "ended", "cancelled"};
// In the order of ShellDirectionKey.
const char* const kDirectionKeys[] = {"left", "right", "up", "down"};

// Next whitespace-separated word of 'cursor'; null at the end of the line.
char* nextWord(char*& cursor)
{
    while (*cursor == ' ' || *cursor == '\t')
        ++cursor;
    if (!*cursor)
        return nullptr;
    char* word = cursor;
    while (*cursor && *cursor != ' ' && *cursor != '\t')
        ++cursor;
    if (*cursor)
        *cursor++ = '\0';
    return word;
}

[[nodiscard]] bool parseCount(const char* word, u64 max, u64& value)
{
    if (!word || *word < '0' || *word > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(word, &end, 10);
    if (errno != 0 || *end != '\0' || parsed > max)
        return false;
    value = parsed;
    return true;
}

[[nodiscard]] bool parseInt(const char* word, i32& value)
{
    if (!word || !*word)
        return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(word, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < -2147483647L - 1 || parsed > 2147483647L)
        return false;
    value = i32(parsed);
    return true;
}

[[nodiscard]] bool parseCoordinate(const char* word, f32& value)
{
    if (!word || !*word)
        return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(word, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || std::fabs(parsed) > 1.0e6)
        return false;
    value = f32(parsed);
    return true;
}
} // namespace

const char* ShellScript::syntax()
{
    return kSyntax;
}

ShellScript::~ShellScript()
{
    clear();
}

void ShellScript::clear()
{
    Memory::free(m_commands);
    m_commands = nullptr;
    m_count = 0;
    m_capacity = 0;
}

bool ShellScript::load(const char* path)
{
    clear();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
    {
        ZOR_LOG_ERROR("cannot open the script '%s' (%s)", path ? path : "", std::strerror(errno));
        return false;
    }
    char* text = static_cast<char*>(Memory::mallocCategory(kMaxScriptBytes + 1, MemoryId::mId_System));
    if (!text)
    {
        std::fclose(file);
        ZOR_LOG_ERROR("out of memory reading the script '%s'", path);
        return false;
    }
    const size_t read = std::fread(text, 1, kMaxScriptBytes + 1, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    bool parsed = false;
    if (failed)
        ZOR_LOG_ERROR("cannot read the script '%s'", path);
    else if (read > kMaxScriptBytes)
        ZOR_LOG_ERROR("the script '%s' is larger than %u bytes", path, u32(kMaxScriptBytes));
    else
    {
        text[read] = '\0';
        parsed = parse(text);
        if (!parsed)
            ZOR_LOG_ERROR("the script '%s' was not loaded", path);
    }
    Memory::free(text);
    return parsed;
}

bool ShellScript::parse(const char* text)
{
    clear();
    if (!text)
        return true;
    u32 number = 0;
    const char* at = text;
    while (*at)
    {
        ++number;
        const char* end = std::strchr(at, '\n');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        char line[ShellScriptCommand::kTextCapacity * 2];
        if (length >= sizeof(line))
        {
            ZOR_LOG_ERROR("script line %u is longer than %u characters", number, u32(sizeof(line) - 1));
            clear();
            return false;
        }
        std::memcpy(line, at, length);
        line[length] = '\0';
        if (length && line[length - 1] == '\r')
            line[length - 1] = '\0';
        at = end ? end + 1 : at + length;

        char* cursor = line;
        while (*cursor == ' ' || *cursor == '\t')
            ++cursor;
        if (!*cursor || *cursor == '#')
            continue;

        ShellScriptCommand command;
        if (!parseLine(cursor, number, command))
        {
            clear();
            return false;
        }
        if (m_count == m_capacity)
        {
            if (m_capacity == kMaxCommands)
            {
                ZOR_LOG_ERROR("the script has more than %u commands", kMaxCommands);
                clear();
                return false;
            }
            const u32 capacity = m_capacity ? m_capacity * 2 : 16;
            void* grown =
                Memory::reallocCategory(m_commands, sizeof(ShellScriptCommand) * capacity, MemoryId::mId_System);
            if (!grown)
            {
                ZOR_LOG_ERROR("out of memory parsing the script");
                clear();
                return false;
            }
            m_commands = static_cast<ShellScriptCommand*>(grown);
            m_capacity = capacity;
        }
        m_commands[m_count++] = command;
    }
    return true;
}

bool ShellScript::parseLine(char* line, u32 number, ShellScriptCommand& command)
{
    command.line = number;
    char* cursor = line;
    const char* name = nextWord(cursor);
    const Keyword* keyword = nullptr;
    for (const Keyword& candidate : kKeywords)
    {
        if (std::strcmp(candidate.name, name) == 0)
            keyword = &candidate;
    }
    if (!keyword)
    {
        ZOR_LOG_ERROR("script line %u: unknown command '%s'", number, name);
        return false;
    }
    command.kind = keyword->kind;

    using Kind = ShellScriptCommand::Kind;
    bool ok = true;
    switch (command.kind)
    {
    case Kind::Refreshes:
    case Kind::Frames:
        ok = parseCount(nextWord(cursor), 100000000ull, command.count);
        break;
    case Kind::MessageBox:
    case Kind::Remote:
        ok = parseInt(nextWord(cursor), command.value);
        break;
    case Kind::Interruption:
    {
        const char* phase = nextWord(cursor);
        ok = phase && (std::strcmp(phase, "began") == 0 || std::strcmp(phase, "ended") == 0);
        command.value = ok && std::strcmp(phase, "began") == 0 ? 1 : 0;
        break;
    }
    case Kind::Route:
    {
        ok = parseInt(nextWord(cursor), command.value) && command.value >= 0 && command.value <= 8;
        const char* output = ok ? nextWord(cursor) : nullptr;
        ok = output && (std::strcmp(output, "headphones") == 0 || std::strcmp(output, "speaker") == 0);
        command.headphones = ok && std::strcmp(output, "headphones") == 0;
        break;
    }
    case Kind::Key:
    {
        const char* edge = nextWord(cursor);
        const char* name = edge ? nextWord(cursor) : nullptr;
        ok = edge && (std::strcmp(edge, "down") == 0 || std::strcmp(edge, "up") == 0);
        command.value = ok && std::strcmp(edge, "down") == 0 ? 1 : 0;
        bool named = false;
        for (u32 i = 0; ok && name && i < 4; ++i)
        {
            if (std::strcmp(name, kDirectionKeys[i]) == 0)
            {
                command.key = ShellDirectionKey(i);
                named = true;
            }
        }
        ok = ok && named;
        break;
    }
    case Kind::MovieSeconds:
        ok = parseCoordinate(nextWord(cursor), command.seconds) && command.seconds > 0.0f && command.seconds <= 3600.0f;
        break;
    case Kind::OpenURL:
    {
        const char* url = nextWord(cursor);
        ok = url != nullptr && std::strlen(url) < sizeof(command.text);
        if (ok)
            std::strcpy(command.text, url);
        break;
    }
    case Kind::Touch:
    {
        const char* phase = nextWord(cursor);
        ok = false;
        for (u32 i = 0; i < 4; ++i)
        {
            if (phase && std::strcmp(phase, kPhases[i]) == 0)
            {
                command.phase = ShellTouchPhase(i);
                ok = true;
            }
        }
        // Moves carry the previous and the current position, the others one
        // position; touches of one event are separated by commas.
        const u32 numbers = command.phase == ShellTouchPhase::Moved ? 4 : 2;
        for (char* c = cursor; *c; ++c)
        {
            if (*c == ',')
                *c = ' ';
        }
        while (ok)
        {
            char* word = nextWord(cursor);
            if (!word)
            {
                ok = command.touchCount > 0;
                break;
            }
            if (command.touchCount == ShellScriptCommand::kMaxTouches)
            {
                ok = false;
                break;
            }
            f32 values[4] = {};
            ok = parseCoordinate(word, values[0]);
            for (u32 i = 1; i < numbers && ok; ++i)
                ok = parseCoordinate(nextWord(cursor), values[i]);
            if (!ok)
                break;
            ShellTouch& touch = command.touches[command.touchCount++];
            if (numbers == 4)
                touch = {values[2], values[3], values[0], values[1]};
            else
                touch = {values[0], values[1], values[0], values[1]};
        }
        break;
    }
    default:
        break;
    }
    if (ok && nextWord(cursor) != nullptr)
        ok = false;
    if (!ok)
        ZOR_LOG_ERROR("script line %u: bad arguments for '%s'", number, keyword->name);
    return ok;
}
} // namespace ZOR
