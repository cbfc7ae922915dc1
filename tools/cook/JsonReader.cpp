#include "cook/JsonReader.h"

#include "cook/BundleWriter.h"

#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/ColorInteger.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace ZOR
{
namespace Cook
{
namespace
{
// Finds where a text stops being JSON: the parser's own error position may
// lie a token past the fault (after a trailing comma, at the next bracket).
struct JsonScanner
{
    const std::string& text;
    size_t at = 0;

    char peek() const { return at < text.size() ? text[at] : '\0'; }
    void blanks()
    {
        while (at < text.size() && std::strchr(" \t\r\n", text[at]) != nullptr)
            ++at;
    }
    bool digits()
    {
        const size_t start = at;
        while (peek() >= '0' && peek() <= '9')
            ++at;
        return at > start;
    }
    bool literal(const char* word)
    {
        for (; *word; ++word, ++at)
        {
            if (peek() != *word)
                return false;
        }
        return true;
    }
    bool string()
    {
        for (++at; at < text.size(); ++at)
        {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == '"')
            {
                ++at;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c != '\\')
                continue;
            ++at;
            if (peek() == 'u')
            {
                for (int i = 0; i < 4; ++i)
                {
                    ++at;
                    if (!std::isxdigit(static_cast<unsigned char>(peek())))
                        return false;
                }
            }
            else if (peek() == '\0' || std::strchr("\"\\/bfnrt", peek()) == nullptr)
                return false;
        }
        return false;
    }
    bool number()
    {
        if (peek() == '-')
            ++at;
        if (peek() == '0')
            ++at;
        else if (!digits())
            return false;
        if (peek() == '.')
        {
            ++at;
            if (!digits())
                return false;
        }
        if (peek() == 'e' || peek() == 'E')
        {
            ++at;
            if (peek() == '+' || peek() == '-')
                ++at;
            if (!digits())
                return false;
        }
        return true;
    }
    // An object's or an array's members, after its opening bracket.
    bool members(char close, bool keyed)
    {
        ++at;
        blanks();
        if (peek() == close)
        {
            ++at;
            return true;
        }
        for (;;)
        {
            blanks();
            if (keyed)
            {
                if (peek() != '"' || !string())
                    return false;
                blanks();
                if (peek() != ':')
                    return false;
                ++at;
            }
            if (!value())
                return false;
            blanks();
            if (peek() == ',')
            {
                ++at;
                continue;
            }
            if (peek() != close)
                return false;
            ++at;
            return true;
        }
    }
    bool value()
    {
        blanks();
        switch (peek())
        {
        case '{':
            return members('}', true);
        case '[':
            return members(']', false);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return (peek() == '-' || (peek() >= '0' && peek() <= '9')) && number();
        }
    }
};
} // namespace

JsonTree parseJson(const std::string& text, const std::string& where, std::string& error)
{
    const char* errorAt = nullptr;
    JsonTree root(cJSON_ParseWithLengthOpts(text.c_str(), text.size() + 1, &errorAt, 1), &cJSON_Delete);
    if (root)
        return root;
    JsonScanner scanner{text};
    bool whole = scanner.value();
    if (whole)
    {
        scanner.blanks();
        whole = scanner.at == text.size();
    }
    size_t offset = scanner.at;
    if (whole)
    {
        // Valid to the scanner (too deep for the parser, say): the parser's
        // own position.
        offset = errorAt && errorAt >= text.c_str() ? static_cast<size_t>(errorAt - text.c_str()) : 0;
    }
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            lineStart = i + 1;
        }
    }
    std::string near = text.substr(offset, text.find('\n', offset) - offset);
    if (!near.empty() && near.back() == '\r')
        near.pop_back();
    if (near.size() > 24)
        near = near.substr(0, 24) + "...";
    // Bytes that are not printable text show as \xNN (whole UTF-8
    // characters stay): damaged input must not write control bytes to the
    // terminal.
    std::string shown;
    for (size_t i = 0; i < near.size();)
    {
        const unsigned char byte = static_cast<unsigned char>(near[i]);
        size_t length = byte >= 0x20 && byte < 0x7F ? 1 : 0;
        if (byte >= 0xC2 && byte <= 0xF4)
        {
            const size_t expected = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            size_t k = 1;
            while (k < expected && i + k < near.size() && (static_cast<unsigned char>(near[i + k]) & 0xC0) == 0x80)
                ++k;
            // U+0080..U+009F are control characters too.
            const bool control = byte == 0xC2 && k > 1 && static_cast<unsigned char>(near[i + 1]) < 0xA0;
            length = k == expected && !control ? expected : 0;
        }
        if (length != 0)
        {
            shown.append(near, i, length);
            i += length;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
        shown += escaped;
        ++i;
    }
    near = shown;
    error = where + ":" + std::to_string(line) + ":" + std::to_string(offset - lineStart + 1) + ": not valid JSON " +
            (offset >= text.size() ? std::string("(the text ends early)") : "at \"" + near + "\"");
    return root;
}

bool jsonIsFloat(const cJSON* item)
{
    return cJSON_IsNumber(item) && std::fabs(item->valuedouble) <= FLT_MAX;
}

const cJSON* jsonMember(const cJSON* object, const char* name)
{
    return cJSON_GetObjectItemCaseSensitive(object, name);
}

bool jsonOnlyKeys(const cJSON* object, std::initializer_list<const char*> allowed, const std::string& where,
                  std::string& error)
{
    for (const cJSON* child = object->child; child != nullptr; child = child->next)
    {
        bool known = false;
        for (const char* name : allowed)
            known = known || std::string(child->string) == name;
        if (!known)
        {
            error = where + ": unknown key \"" + child->string + "\"";
            return false;
        }
    }
    return true;
}

JsonReader::JsonReader(const cJSON* root, const std::string& where) : m_where(where)
{
    m_reading = true;
    // Polymorphic members through SerializeFactoryClassNameStringID, so that
    // an absent member gives the absent id.
    m_kindFlags = ESerializerKind_ClassId;
    m_stack.push_back(root);
}

void JsonReader::Init(ArchiveMemory*, bool)
{
    reset();
}

const cJSON* JsonReader::find(const char* name)
{
    const cJSON* group = m_stack.empty() ? nullptr : m_stack.back();
    if (!group)
        return nullptr;
    if (!cJSON_IsObject(group))
    {
        // An array element read as a plain value ("VAL").
        return group;
    }
    if (!name)
        return findNameless(group);
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(group, name);
    if (item)
        m_used.insert(item);
    return item;
}

const cJSON* JsonReader::findNameless(const cJSON* group)
{
    // Fields a class visits without a name take the entries of the object's
    // "fields" array in the order they are visited, base fields first; past
    // its end they are absent.
    const cJSON* fields = cJSON_GetObjectItemCaseSensitive(group, "fields");
    const int index = m_namelessRead[group]++;
    if (!cJSON_IsArray(fields))
        return nullptr;
    m_used.insert(fields);
    const cJSON* item = cJSON_GetArrayItem(fields, index);
    // A null entry stands for a field left as it is (the sender an event's
    // base visits first, for one).
    return cJSON_IsNull(item) ? nullptr : item;
}

bool JsonReader::OpenGroup(const char* name)
{
    if (!name)
    {
        // An object's own group: its fields sit in the current node.
        m_stack.push_back(m_stack.empty() ? nullptr : m_stack.back());
        return true;
    }
    const cJSON* item = find(name);
    m_stack.push_back(item && cJSON_IsObject(item) ? item : nullptr);
    if (item && !cJSON_IsObject(item))
        fail(name, "an object");
    return true;
}

bool JsonReader::OpenGroup(const char* name, u32 index)
{
    const cJSON* group = m_stack.empty() ? nullptr : m_stack.back();
    if (!name)
    {
        // An object's own group (every Serialize opens one).
        m_stack.push_back(group);
        return true;
    }
    const cJSON* array = group && cJSON_IsObject(group) ? cJSON_GetObjectItemCaseSensitive(group, name) : group;
    if (array && array != group)
        m_used.insert(array);
    const cJSON* element = array && cJSON_IsArray(array) ? cJSON_GetArrayItem(array, static_cast<int>(index)) : nullptr;
    m_stack.push_back(element);
    return true;
}

void JsonReader::CloseGroup()
{
    if (m_stack.size() > 1)
        m_stack.pop_back();
}

void JsonReader::setFailed(const char* reason)
{
    if (m_failed)
        return;
    // Not logged: the cook reports failure() once, naming the description.
    m_failed = true;
    m_failure = reason && *reason ? reason : "failed";
    // A class the factories do not know is reported by its id: name it as
    // the description wrote it. Nothing after it needs reading, whatever the
    // binary reader would say about the length of objects.
    if (!m_lastClassName.empty())
    {
        char id[16];
        std::snprintf(id, sizeof(id), "0x%08X", m_lastClassId);
        const size_t at = m_failure.find(id);
        if (at != std::string::npos)
        {
            m_failure.replace(at, std::strlen(id), "\"" + m_lastClassName + "\"");
            const size_t tail = m_failure.find("): objects carry no length");
            if (tail != std::string::npos)
                m_failure.erase(tail + 1);
            if (m_failure.rfind("unknown class id ", 0) == 0)
                m_failure.replace(0, std::strlen("unknown class id "), "unknown class ");
        }
    }
    if (m_failure.rfind(m_where, 0) != 0)
        m_failure = m_where + ": " + m_failure;
}

void JsonReader::fail(const char* name, const char* expected)
{
    char reason[256];
    std::snprintf(reason, sizeof(reason), "%s: field \"%s\" must be %s", m_where.c_str(), name ? name : "", expected);
    setFailed(reason);
}

bool JsonReader::readNumber(const char* name, f64& out)
{
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return false;
    if (cJSON_IsBool(item))
    {
        out = cJSON_IsTrue(item) ? 1.0 : 0.0;
        return true;
    }
    if (!cJSON_IsNumber(item))
    {
        fail(name, "a number");
        return false;
    }
    out = item->valuedouble;
    if (!std::isfinite(out))
    {
        fail(name, "a finite number");
        return false;
    }
    return true;
}

bool JsonReader::readFloat(const char* name, f64& out)
{
    if (!readNumber(name, out))
        return false;
    if (std::fabs(out) > FLT_MAX)
    {
        fail(name, "a number within the float range (+-3.4e38)");
        return false;
    }
    return true;
}

bool JsonReader::readInteger(const char* name, f64 min, f64 max, f64& out)
{
    if (!readNumber(name, out))
        return false;
    if (out != std::floor(out) || out < min || out > max)
    {
        fail(name, "an integer in range");
        return false;
    }
    return true;
}

bool JsonReader::readFloats(const char* name, f32* out, u32 count)
{
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return false;
    if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != static_cast<int>(count))
    {
        char expected[48];
        std::snprintf(expected, sizeof(expected), "an array of %u numbers", count);
        fail(name, expected);
        return false;
    }
    for (u32 i = 0; i < count; ++i)
    {
        const cJSON* element = cJSON_GetArrayItem(item, static_cast<int>(i));
        if (!cJSON_IsNumber(element))
        {
            fail(name, "an array of numbers");
            return false;
        }
        if (!(std::fabs(element->valuedouble) <= FLT_MAX))
        {
            fail(name, "an array of numbers within the float range (+-3.4e38)");
            return false;
        }
        out[i] = static_cast<f32>(element->valuedouble);
    }
    return true;
}

#define ZOR_JSON_INTEGER(Type, Min, Max)                                                                               \
    void JsonReader::Serialize(const char* name, Type& value)                                                          \
    {                                                                                                                  \
        f64 number = 0.0;                                                                                              \
        if (readInteger(name, Min, Max, number))                                                                       \
            value = static_cast<Type>(number);                                                                         \
    }

ZOR_JSON_INTEGER(char, -128.0, 255.0)
ZOR_JSON_INTEGER(u8, 0.0, 255.0)
ZOR_JSON_INTEGER(i16, -32768.0, 32767.0)
ZOR_JSON_INTEGER(i32, -2147483648.0, 2147483647.0)
ZOR_JSON_INTEGER(u16, 0.0, 65535.0)
ZOR_JSON_INTEGER(u32, 0.0, 4294967295.0)
// Exact integers of a double only.
ZOR_JSON_INTEGER(u64, 0.0, 9007199254740992.0)
#undef ZOR_JSON_INTEGER

void JsonReader::Serialize(const char* name, f32& value)
{
    f64 number = 0.0;
    if (readFloat(name, number))
        value = static_cast<f32>(number);
}

void JsonReader::Serialize(const char* name, f64& value)
{
    f64 number = 0.0;
    if (readNumber(name, number))
        value = number;
}

void JsonReader::Serialize(const char* name, bool& value)
{
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return;
    if (!cJSON_IsBool(item))
    {
        fail(name, "true or false");
        return;
    }
    value = cJSON_IsTrue(item);
}

void JsonReader::Serialize(const char* name, Vec2d& value)
{
    f32 xy[2];
    if (readFloats(name, xy, 2))
        value = Vec2d(xy[0], xy[1]);
}

void JsonReader::Serialize(const char* name, Vec3d& value)
{
    f32 xyz[3];
    if (readFloats(name, xyz, 3))
        value = Vec3d(xyz[0], xyz[1], xyz[2]);
}

void JsonReader::Serialize(const char* name, Matrix44& value)
{
    f32 m[16];
    if (readFloats(name, m, 16))
        value = Matrix44(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14],
                         m[15]);
}

void JsonReader::Serialize(const char* name, ObjectPath& value)
{
    const cJSON* group = m_stack.empty() ? nullptr : m_stack.back();
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return;
    if (cJSON_IsString(item))
    {
        value.fromString(String8(item->valuestring));
        return;
    }
    if (cJSON_IsObject(item) && group && cJSON_IsObject(group))
    {
        // The path's own fields.
        CSerializerObject::Serialize(name, value);
        return;
    }
    fail(name, "an object path text");
}

void JsonReader::Serialize(const char* name, Color& value)
{
    f32 rgba[4];
    if (readFloats(name, rgba, 4))
        value = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void JsonReader::Serialize(const char* name, ColorInteger& value)
{
    f64 number = 0.0;
    if (readInteger(name, 0.0, 4294967295.0, number))
        value = ColorInteger(static_cast<u32>(number));
}

void JsonReader::Serialize(const char* name, String8& value)
{
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return;
    if (!cJSON_IsString(item))
    {
        fail(name, "a string");
        return;
    }
    value = String8(item->valuestring);
}

void JsonReader::Serialize(const char* name, Angle& value)
{
    f64 degrees = 0.0;
    if (readFloat(name, degrees))
        value.SetDegrees(static_cast<f32>(degrees));
}

void JsonReader::Serialize(const char* name, AngleAmount& value)
{
    f64 degrees = 0.0;
    if (readFloat(name, degrees))
        value.SetDegrees(static_cast<f32>(degrees));
}

void JsonReader::Serialize(const char* name, Path& value)
{
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return;
    if (!cJSON_IsString(item))
    {
        fail(name, "a path string");
        return;
    }
    value = Path(item->valuestring);
}

void JsonReader::Serialize(const char* name, StringID& value)
{
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return;
    if (cJSON_IsString(item))
        value = StringID(item->valuestring);
    else if (cJSON_IsNumber(item) && item->valuedouble >= 0.0 && item->valuedouble <= 4294967295.0 &&
             item->valuedouble == std::floor(item->valuedouble))
        value = StringID(static_cast<u32>(item->valuedouble));
    else
        fail(name, "a string or an id");
}

void JsonReader::Serialize(const char* name, Platform&)
{
    if (find(name))
        fail(name, "absent (platforms are not described)");
}

void JsonReader::Serialize(const char* name, ArchiveMemory&)
{
    if (find(name))
        fail(name, "absent (raw archives are not described)");
}

void JsonReader::Serialize(const char* name, ObjectRef&)
{
    if (find(name))
        fail(name, "absent (object references exist at run time only)");
}

void JsonReader::SerializeEnumBegin(const char* name, i32& value)
{
    f64 number = 0.0;
    if (readInteger(name, -2147483648.0, 4294967295.0, number))
        value = static_cast<i32>(static_cast<i64>(number));
}

void JsonReader::SerializeFactoryClassNameStringID(StringID& classId)
{
    const cJSON* group = m_stack.empty() ? nullptr : m_stack.back();
    if (!group)
    {
        // The member or element is absent.
        classId = StringID(NoObjectClassId);
        return;
    }
    const cJSON* item = find("class");
    if (!item)
    {
        fail("class", "given for every object of a polymorphic member");
        return;
    }
    if (cJSON_IsString(item))
    {
        classId = StringID(item->valuestring);
        m_lastClassName = item->valuestring;
        m_lastClassId = classId.getId();
    }
    else if (cJSON_IsNumber(item) && item->valuedouble >= 0.0 && item->valuedouble <= 4294967295.0)
        classId = StringID(static_cast<u32>(item->valuedouble));
    else
        fail("class", "a class name or id");
}

void JsonReader::SerializeFactoryClassNameString(String8& className)
{
    const cJSON* item = find("class");
    if (!item)
    {
        fail("class", "given for every object of a polymorphic member");
        return;
    }
    if (!cJSON_IsString(item))
    {
        fail("class", "a class name");
        return;
    }
    className = String8(item->valuestring);
}

bool JsonReader::ReadArrayCount(const char* name, u32& count)
{
    count = 0;
    const cJSON* item = find(name);
    if (!item || hasFailed())
        return true;
    if (!cJSON_IsArray(item))
    {
        fail(name, "an array");
        return false;
    }
    count = static_cast<u32>(cJSON_GetArraySize(item));
    return true;
}

bool JsonReader::WriteArrayCount(const char*, u32)
{
    return false;
}

namespace
{
void collectUnused(const cJSON* node, const std::string& prefix, const std::unordered_set<const cJSON*>& used,
                   std::vector<std::string>& out)
{
    if (cJSON_IsObject(node))
    {
        for (const cJSON* child = node->child; child; child = child->next)
        {
            const std::string key = prefix.empty() ? child->string : prefix + "." + child->string;
            if (!used.count(child))
                out.push_back(key);
            else
                collectUnused(child, key, used, out);
        }
    }
    else if (cJSON_IsArray(node))
    {
        int index = 0;
        for (const cJSON* child = node->child; child; child = child->next, ++index)
            collectUnused(child, prefix + "[" + std::to_string(index) + "]", used, out);
    }
}
} // namespace

std::vector<std::string> JsonReader::unusedKeys() const
{
    std::vector<std::string> out;
    if (!m_stack.empty())
        collectUnused(m_stack.front(), std::string(), m_used, out);
    return out;
}

bool cookDescriptionFile(const std::string& descriptionFile, const std::string& outFile, CookText cook,
                         std::string& error)
{
    std::vector<u8> read;
    if (!readBytes(descriptionFile, read))
    {
        error = descriptionFile + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    const std::string text(read.begin(), read.end());
    std::vector<u8> bytes;
    if (!cook(text, descriptionFile, bytes, error))
        return false;
    // The old file stays unless the new one was written whole.
    OutputFiles out;
    const std::string folder = std::filesystem::path(outFile).parent_path().string();
    return (folder.empty() || out.makeFolder(folder, error)) && out.write(outFile, bytes, error) && out.commit(error);
}
} // namespace Cook
} // namespace ZOR
