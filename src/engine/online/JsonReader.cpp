#include "engine/online/JsonReader.h"

#include "core/memory/Memory.h"

#include <atomic>
#include <cjson/cJSON.h>
#include <cmath>
#include <cstring>

namespace ZOR::online
{
struct JsonReader::Tree
{
    cJSON* root = nullptr;
    std::atomic<u32> references{1};
};

JsonReader::JsonReader(const String8& text)
{
    // cJSON reads up to the terminator: parse a copy that carries one.
    // Empty text is no document, and no fault.
    const u32 length = text.getLen();
    if (length == 0)
        return;
    char* copy = static_cast<char*>(Memory::mallocCategory(length + 1u, MemoryId::mId_Online));
    if (!copy)
        return;
    std::memcpy(copy, text.cStr(), length);
    copy[length] = 0;
    cJSON* root = cJSON_Parse(copy);
    Memory::free(copy);
    // Broken text gives a reader with no node, which the caller sees through
    // isValid() and reports in its own terms.
    if (!root)
        return;
    m_tree = new (MemoryId::mId_Online) Tree();
    if (!m_tree)
    {
        cJSON_Delete(root);
        return;
    }
    m_tree->root = root;
    m_item = root;
}

JsonReader::JsonReader(Tree* tree, const cJSON* item) : m_tree(tree), m_item(item)
{
    if (m_tree)
        m_tree->references.fetch_add(1);
}

JsonReader::JsonReader(const JsonReader& other) : JsonReader(other.m_tree, other.m_item) {}

JsonReader::JsonReader(JsonReader&& other) noexcept : m_tree(other.m_tree), m_item(other.m_item)
{
    other.m_tree = nullptr;
    other.m_item = nullptr;
}

JsonReader& JsonReader::operator=(const JsonReader& other)
{
    if (this != &other)
    {
        if (other.m_tree)
            other.m_tree->references.fetch_add(1);
        release();
        m_tree = other.m_tree;
        m_item = other.m_item;
    }
    return *this;
}

JsonReader& JsonReader::operator=(JsonReader&& other) noexcept
{
    if (this != &other)
    {
        release();
        m_tree = other.m_tree;
        m_item = other.m_item;
        other.m_tree = nullptr;
        other.m_item = nullptr;
    }
    return *this;
}

JsonReader::~JsonReader()
{
    release();
}

void JsonReader::release()
{
    if (m_tree && m_tree->references.fetch_sub(1) == 1)
    {
        cJSON_Delete(m_tree->root);
        delete m_tree;
    }
    m_tree = nullptr;
    m_item = nullptr;
}

bool JsonReader::isTypeArray() const
{
    return m_item && cJSON_IsArray(m_item);
}

bool JsonReader::isTypeObject() const
{
    return m_item && cJSON_IsObject(m_item);
}

vector<JsonReader> JsonReader::getValueArray() const
{
    vector<JsonReader> result;
    if (!isTypeArray())
        return result;
    for (const cJSON* child = m_item->child; child; child = child->next)
        result.push_back(JsonReader(m_tree, child));
    return result;
}

vector<JsonReader> JsonReader::getItems() const
{
    vector<JsonReader> result;
    if (!isTypeObject() && !isTypeArray())
        return result;
    for (const cJSON* child = m_item->child; child; child = child->next)
        result.push_back(JsonReader(m_tree, child));
    return result;
}

String8 JsonReader::getNameString() const
{
    return String8(m_item && m_item->string ? m_item->string : "");
}

String8 JsonReader::getValueString() const
{
    if (!m_item || !cJSON_IsString(m_item) || !m_item->valuestring)
        return String8("");
    return String8(m_item->valuestring);
}

i32 JsonReader::getValueInteger() const
{
    if (!m_item || !cJSON_IsNumber(m_item))
        return 0;
    return m_item->valueint;
}

bool JsonReader::getValueWholeNumber(i64& value) const
{
    if (!m_item || !cJSON_IsNumber(m_item))
        return false;
    constexpr f64 Exact = 9007199254740992.0; // 2^53
    const f64 number = m_item->valuedouble;
    if (!(number >= -Exact && number <= Exact) || number != std::trunc(number))
        return false;
    value = static_cast<i64>(number);
    return true;
}

JsonReader JsonReader::getMember(const char* name) const
{
    if (!isTypeObject() || !name)
        return JsonReader();
    const cJSON* member = cJSON_GetObjectItemCaseSensitive(m_item, name);
    return member ? JsonReader(m_tree, member) : JsonReader();
}
} // namespace ZOR::online
