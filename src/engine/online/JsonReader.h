#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// A read-only view of JSON text: built from the text (copied and parsed),
// then walked through arrays and object members. Readers handed out for
// elements and members share the parsed tree with the reader they came from;
// the tree lives as long as any of them.

struct cJSON;

namespace ZOR::online
{
class JsonReader
{
public:
    JsonReader() = default;
    // Parses a copy of the text; isValid tells whether it parsed. The
    // document is the text's first value.
    explicit JsonReader(const String8& text);
    // Wraps a node of a tree someone else owns: the reader never frees it,
    // so the node must outlive the reader and every reader made from it.
    explicit JsonReader(const cJSON* node) : m_item(node) {}
    JsonReader(const JsonReader& other);
    JsonReader(JsonReader&& other) noexcept;
    JsonReader& operator=(const JsonReader& other);
    JsonReader& operator=(JsonReader&& other) noexcept;
    ~JsonReader();

    bool isValid() const { return m_item != nullptr; }
    bool isTypeArray() const;
    bool isTypeObject() const;
    // One reader per element of an array (none for anything else).
    vector<JsonReader> getValueArray() const;
    // One reader per member of an object or element of an array, in
    // document order (none for anything else).
    vector<JsonReader> getItems() const;
    // The member name of the item; empty when it has none.
    String8 getNameString() const;
    // The text of a JSON string; empty for anything else.
    String8 getValueString() const;
    // The value of a JSON number (saturated to the i32 range); 0 for anything
    // else.
    i32 getValueInteger() const;
    // A JSON number that is a whole number a double holds exactly (at most
    // 2^53 either way) into 'value'; false for anything else.
    bool getValueWholeNumber(i64& value) const;
    // The member of an object with that exact name; an invalid reader when
    // there is none.
    JsonReader getMember(const char* name) const;

private:
    struct Tree;
    JsonReader(Tree* tree, const cJSON* item);
    void release();

    Tree* m_tree = nullptr;
    const cJSON* m_item = nullptr;
};
} // namespace ZOR::online
