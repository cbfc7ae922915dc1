#include "core/system/CommandArgs.h"

#include <cstring>

namespace ZOR
{
CommandArgs::CommandArgs(const String8& defaultKey, const String8& commandLine)
    : m_commandLine(commandLine), m_defaultKey(defaultKey)
{
    process();
}

void CommandArgs::process()
{
    const char* line = m_commandLine.cStr();
    const char* pieceStart = line;
    for (const char* p = line; *p != 0; ++p)
    {
        if (*p == ';')
        {
            parseValueKey(pieceStart);
            pieceStart = p + 1;
        }
    }
    parseValueKey(pieceStart);
}

void CommandArgs::parseValueKey(const char* text)
{
    // A last piece of fewer than two characters is ignored (an earlier piece,
    // even empty, is followed by at least its ';' and the rest of the line).
    if (std::strlen(text) < 2)
        return;

    String8 keyPart;
    String8 valuePart;
    bool valueStarted = false;
    for (const char* p = text; *p != 0 && *p != ';'; ++p)
    {
        const char c = *p;
        if (c == '"')
            continue;
        if (c == '=')
        {
            // The first '=' separates key and value; later ones are dropped.
            valueStarted = true;
            continue;
        }
        if (valueStarted)
            valuePart += c;
        else
            keyPart += c;
    }
    keyPart.trimStart();
    keyPart.trimEnd();
    valuePart.trimStart();
    valuePart.trimEnd();

    coupleKeyValue* option = m_options.emplace_back();
    if (!option)
        return;
    if (valueStarted)
    {
        option->m_key = keyPart;
        option->m_key.toLower();
        option->m_value = valuePart;
    }
    else
    {
        option->m_key = m_defaultKey;
        option->m_value = keyPart;
    }
}

u32 CommandArgs::find(const String8& key) const
{
    String8 lowerKey(key);
    lowerKey.toLower();
    const u32 length = lowerKey.getLen();
    for (u32 i = 0; i < m_options.size(); ++i)
    {
        const String8& optionKey = m_options[i].m_key;
        if (optionKey.getLen() == length && std::memcmp(optionKey.cStr(), lowerKey.cStr(), length) == 0)
            return i;
    }
    return NotFound;
}

bool CommandArgs::find(const String8& key, String8& value) const
{
    const u32 index = find(key);
    if (index == NotFound)
        return false;
    value = m_options[index].m_value;
    return true;
}

i32 CommandArgs::getValueI32(const String8& key, i32 defaultValue) const
{
    const u32 index = find(key);
    if (index == NotFound)
        return defaultValue;
    return m_options[index].m_value.atoi32();
}

bool CommandArgs::isSet(const String8& key) const
{
    const u32 index = find(key);
    if (index == NotFound)
        return false;
    const String8& value = m_options[index].m_value;
    return value.getLen() != 0 && !(value == "0");
}
} // namespace ZOR
