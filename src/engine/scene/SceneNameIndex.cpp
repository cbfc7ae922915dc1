#include "engine/scene/SceneNameIndex.h"

#include "core/string/String8.h"
#include "engine/picking/Pickable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace ZOR
{
namespace
{
// The text up to its first NUL, lower-cased byte by byte as the scene's
// case-blind comparison does.
std::string nameIndexKey(const char* text)
{
    std::string key(text != nullptr ? text : "");
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Splits a key into its base and number when it is a name the search makes:
// no "@" (number 0), or one "@" followed by a decimal number from 1 without
// leading zeros. False for any other name.
bool splitNumberedName(const std::string& key, std::string& base, u32& number)
{
    const std::string::size_type at = key.find('@');
    if (at == std::string::npos)
    {
        base = key;
        number = 0;
        return true;
    }
    const std::string digits = key.substr(at + 1);
    if (digits.empty() || digits.size() > 10 || digits[0] == '0')
        return false;
    u64 value = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<u64>(c - '0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    base = key.substr(0, at);
    number = static_cast<u32>(value);
    return true;
}
} // namespace

void SceneNameIndex::add(const Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    Entry& entry = m_entries[pickable];
    if (entry.registrations == 0)
        entry.key = nameIndexKey(pickable->getUserFriendly().cStr());
    ++entry.registrations;
    addKey(entry.key, 1);
}

void SceneNameIndex::remove(const Pickable* pickable)
{
    const auto found = m_entries.find(pickable);
    if (found == m_entries.end())
        return;
    removeKey(found->second.key, 1);
    if (--found->second.registrations == 0)
        m_entries.erase(found);
}

void SceneNameIndex::rename(const Pickable* pickable)
{
    const auto found = m_entries.find(pickable);
    if (found == m_entries.end())
        return;
    std::string key = nameIndexKey(pickable->getUserFriendly().cStr());
    if (key == found->second.key)
        return;
    const u32 registrations = found->second.registrations;
    removeKey(found->second.key, registrations);
    found->second.key = std::move(key);
    addKey(found->second.key, registrations);
}

void SceneNameIndex::clear()
{
    m_entries.clear();
    m_bearers.clear();
    m_takenBelow.clear();
}

void SceneNameIndex::makeNumberedName(String8& out, const String8& base, u32 number)
{
    out = base;
    if (number == 0)
        return;
    char digits[16];
    std::snprintf(digits, sizeof(digits), "@%u", number);
    out += digits;
}

u32 SceneNameIndex::findFreeNumber(const String8& base, u32 from) const
{
    const std::string loweredBase = nameIndexKey(base.cStr());
    u32& takenBelow = m_takenBelow[loweredBase];
    u32 number = std::max(from, takenBelow);
    std::string candidate;
    for (;; ++number)
    {
        candidate = loweredBase;
        if (number != 0)
        {
            candidate += '@';
            candidate += std::to_string(number);
        }
        ++m_probes;
        if (m_bearers.count(candidate) == 0)
            break;
    }
    // Every number from the remembered one up to this one was looked at.
    if (from <= takenBelow)
        takenBelow = number;
    return number;
}

void SceneNameIndex::addKey(const std::string& key, u32 registrations)
{
    m_bearers[key] += registrations;
}

void SceneNameIndex::removeKey(const std::string& key, u32 registrations)
{
    const auto found = m_bearers.find(key);
    if (found == m_bearers.end())
        return;
    if (found->second > registrations)
    {
        found->second -= registrations;
        return;
    }
    m_bearers.erase(found);
    std::string base;
    u32 number = 0;
    if (!splitNumberedName(key, base, number))
        return;
    const auto remembered = m_takenBelow.find(base);
    if (remembered != m_takenBelow.end() && number < remembered->second)
        remembered->second = number;
}
} // namespace ZOR
