#include "core/object/ObjectPath.h"

#include "core/serializer/CSerializerObject.h"

#include <cstring>
#include <string>

namespace ZOR
{
namespace
{
// Ids and level names: a non-empty text matches the same bytes of the same
// length; an empty text matches only an empty text.
bool sameText(const String8& a, const String8& b)
{
    if (a.getLen() != b.getLen())
        return false;
    return a.getLen() == 0 || std::memcmp(a.cStr(), b.cStr(), a.getLen()) == 0;
}

bool isParentSegment(const char* segment, u32 length)
{
    return length == 2 && segment[0] == '.' && segment[1] == '.';
}
} // namespace

ObjectPath::ObjectPath() = default;

ObjectPath::ObjectPath(const String8& text)
{
    fromString(text);
}

ObjectPath::ObjectPath(const ObjectPath& other) = default;

ObjectPath::~ObjectPath() = default;

ObjectPath& ObjectPath::operator=(const ObjectPath& other)
{
    if (this == &other)
        return *this;
    m_levels = other.m_levels;
    m_id = other.m_id;
    m_cachedRef = other.m_cachedRef;
    m_absolute = other.m_absolute;
    return *this;
}

void ObjectPath::clear()
{
    m_levels.clear();
    m_id.clear();
    m_cachedRef.invalidate();
    m_absolute = false;
}

void ObjectPath::addLevel(const String8& name, bool parent)
{
    Level* level = m_levels.emplace_back();
    if (!level)
        return;
    level->m_name = name;
    level->m_parent = parent;
}

void ObjectPath::fromString(const String8& source)
{
    // The source may be this path's own id: work on a copy of the text.
    const String8 text(source);
    clear();

    const char* begin = text.cStr();
    const char* firstSeparator = std::strchr(begin, '|');
    if (firstSeparator)
    {
        const char* scene = std::strstr(begin, ".isc");
        m_absolute = scene != nullptr && scene < firstSeparator;
    }

    // Only ".." (in any case) climbs; empty and "." segments are names like
    // any other, so that toString gives them back.
    const char* segment = begin;
    for (const char* separator = firstSeparator; separator; separator = std::strchr(segment, '|'))
    {
        const u32 length = static_cast<u32>(separator - segment);
        if (isParentSegment(segment, length))
            addLevel(String8(), true);
        else
            addLevel(String8(segment, length), false);
        segment = separator + 1;
    }
    m_id.setText(segment, static_cast<u32>(std::strlen(segment)));
}

void ObjectPath::toString(String8& out) const
{
    for (u32 i = 0; i < m_levels.size(); ++i)
    {
        const Level& level = m_levels[i];
        if (level.m_parent)
        {
            out += "..|";
        }
        else
        {
            out += level.m_name;
            out += '|';
        }
    }
    out += m_id;
}

void ObjectPath::toString(std::string& out) const
{
    for (u32 i = 0; i < m_levels.size(); ++i)
    {
        const Level& level = m_levels[i];
        if (level.m_parent)
        {
            out += "..|";
        }
        else
        {
            out.append(level.m_name.cStr(), level.m_name.getLen());
            out += '|';
        }
    }
    out.append(m_id.cStr(), m_id.getLen());
}

bool ObjectPath::operator==(const ObjectPath& other) const
{
    if (m_absolute != other.m_absolute)
        return false;
    if (m_cachedRef.isValid() && other.m_cachedRef.isValid())
    {
        // Both resolved: the same object, whatever the spelling of the ids.
        if (m_cachedRef != other.m_cachedRef)
            return false;
    }
    else if (!sameText(m_id, other.m_id))
    {
        return false;
    }
    if (m_levels.size() != other.m_levels.size())
        return false;
    for (u32 i = m_levels.size(); i-- > 0;)
    {
        const Level& own = m_levels[i];
        const Level& theirs = other.m_levels[i];
        if (own.m_parent != theirs.m_parent || !sameText(own.m_name, theirs.m_name))
            return false;
    }
    return true;
}

// Inside the level's subclass group and object group (the struct steps).
void ObjectPath::Level::SerializeImpl(CSerializerObject* serializer, u32 /*flags*/)
{
    serializer->Serialize(nullptr, m_name);
    serializer->Serialize(nullptr, m_parent);
}

void ObjectPath::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->OpenGroup(nullptr))
    {
        serializer->Serialize(nullptr, m_levels, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize(nullptr, m_id);
    serializer->Serialize(nullptr, m_absolute);
    // A path read from data names its object anew.
    if (serializer->isReading())
        m_cachedRef.invalidate();
}
} // namespace ZOR
