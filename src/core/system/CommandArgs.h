#pragma once

#include "core/container/vector.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "core/types.h"

// Command options: key=value pieces separated by ';'. A piece without '=' is
// the value of the default key (the application uses "map", so a bare token
// names the map to load). Keys are stored and looked up in lower case;
// double quotes are dropped wherever they stand.

namespace ZOR
{
class CommandArgs
{
public:
    struct coupleKeyValue
    {
        String8 m_key;
        String8 m_value;
    };

    static constexpr u32 NotFound = 0xFFFFFFFFu;

    CommandArgs(const String8& defaultKey, const String8& commandLine);

    // Parses the whole command line, piece by piece.
    void process();
    // Parses one piece, from text up to the next ';' or the end, and appends
    // one option. text points into the command line.
    void parseValueKey(const char* text);

    // Index of the first option whose key equals the lower-cased key, or NotFound.
    u32 find(const String8& key) const;
    // Copies the option's value; false when the key is absent.
    bool find(const String8& key, String8& value) const;
    // The value as a decimal number; defaultValue when the key is absent.
    i32 getValueI32(const String8& key, i32 defaultValue) const;
    // The key is present with a value other than "0" and "".
    bool isSet(const String8& key) const;

    u32 getOptionCount() const { return static_cast<u32>(m_options.size()); }
    const coupleKeyValue& getOption(u32 index) const { return m_options[index]; }
    const String8& getCommandLine() const { return m_commandLine; }
    const String8& getDefaultKey() const { return m_defaultKey; }

private:
    vector<coupleKeyValue, MemoryId::mId_Vector> m_options;
    String8 m_commandLine;
    String8 m_defaultKey;
};
} // namespace ZOR
