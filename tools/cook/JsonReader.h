#pragma once

#include "core/serializer/CSerializerObject.h"
#include "core/types.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct cJSON;

// A reading serializer over a JSON tree: every object reads itself from a
// readable description through its own Serialize, by field name, so that the
// cooking side writes exactly the fields the runtime reads.
//
// Mapping: an object is a JSON object whose keys are the serializer's field
// names (a class's base fields sit beside its own; fields a class visits
// without a name, as events do, are the entries of the object's "fields"
// array, in the order the class visits them, null for one left as it is);
// a polymorphic element
// names its class under "class" (class name, or class id as a number); an
// array is a JSON array; Vec2d/Vec3d/Color ([r, g, b, a]) and Matrix44 (16
// numbers, row by row) are arrays of numbers; angles are in degrees; paths,
// string ids and object paths are strings (a string id may also be a
// number); colour integers and enumerations are numbers. A field that is
// absent keeps its value. A value of the wrong JSON type fails the pass with
// a log line naming the field; keys that no Serialize asked for are listed
// by unusedKeys (a misspelt field would otherwise vanish silently).

namespace ZOR
{
namespace Cook
{
// Reads the description file, turns its text into bytes with cook (which
// names the file in its errors) and writes them to outFile. False with error
// set when the file cannot be read, cooked or written.
using CookText = bool (*)(const std::string& text, const std::string& where, std::vector<u8>& bytes,
                          std::string& error);
[[nodiscard]] bool cookDescriptionFile(const std::string& descriptionFile, const std::string& outFile, CookText cook,
                                       std::string& error);

// A parsed JSON text, deleted with the tree.
using JsonTree = std::unique_ptr<cJSON, void (*)(cJSON*)>;
// Parses the whole text; an empty tree with error
// "<where>:<line>:<column>: not valid JSON at \"...\"" (the text from the
// fault to the end of its line, shortened) when it is not JSON.
JsonTree parseJson(const std::string& text, const std::string& where, std::string& error);

// True for a JSON number a 32-bit float holds (finite, within +-3.4e38):
// every number the cooked files store is a float.
bool jsonIsFloat(const cJSON* item);

// The member name of a JSON object (case-sensitive), or null.
const cJSON* jsonMember(const cJSON* object, const char* name);
// True when every key of the object is one of allowed; otherwise error names
// the first other key, at where.
bool jsonOnlyKeys(const cJSON* object, std::initializer_list<const char*> allowed, const std::string& where,
                  std::string& error);

class JsonReader : public CSerializerObject
{
public:
    // Reads from root (not owned; must outlive the reader). where names the
    // description in log lines.
    JsonReader(const cJSON* root, const std::string& where);
    ~JsonReader() override = default;

    bool OpenGroup(const char* name) override;
    bool OpenGroup(const char* name, u32 index) override;
    void CloseGroup() override;

    void Serialize(const char* name, char& value) override;
    void Serialize(const char* name, u8& value) override;
    void Serialize(const char* name, i16& value) override;
    void Serialize(const char* name, i32& value) override;
    void Serialize(const char* name, u16& value) override;
    void Serialize(const char* name, u32& value) override;
    void Serialize(const char* name, u64& value) override;
    void Serialize(const char* name, f32& value) override;
    void Serialize(const char* name, f64& value) override;
    void Serialize(const char* name, bool& value) override;
    void Serialize(const char* name, Vec2d& value) override;
    void Serialize(const char* name, Vec3d& value) override;
    void Serialize(const char* name, Matrix44& value) override;
    void Serialize(const char* name, ObjectPath& value) override;
    void Serialize(const char* name, Color& value) override;
    void Serialize(const char* name, ColorInteger& value) override;
    void Serialize(const char* name, String8& value) override;
    void Serialize(const char* name, Angle& value) override;
    void Serialize(const char* name, AngleAmount& value) override;
    void Serialize(const char* name, Path& value) override;
    void Serialize(const char* name, StringID& value) override;
    void Serialize(const char* name, Platform& value) override;
    void Serialize(const char* name, ArchiveMemory& value) override;
    void Serialize(const char* name, ObjectRef& value) override;
    using CSerializerObject::Serialize;

    void SerializeEnumBegin(const char* name, i32& value) override;
    void SerializeFactoryClassNameStringID(StringID& classId) override;
    void SerializeFactoryClassNameString(String8& className) override;
    bool ReadArrayCount(const char* name, u32& count) override;
    bool WriteArrayCount(const char* name, u32 count) override;
    void Init(ArchiveMemory* archive, bool ownsArchive) override;
    // Arrays of numbers go element by element (each one a JSON number).
    [[nodiscard]] bool serializeNumbers(void*, u32, u32) override { return false; }

    // Keeps the first cause for failure() (a class named by id named as the
    // description wrote it) and fails the pass; logs nothing, the cook
    // reports the cause.
    void setFailed(const char* reason) override;
    // The first cause of failure, starting with the description's name
    // (empty while the pass has not failed).
    const std::string& failure() const { return m_failure; }

    // Object keys of the tree (as "a.b[2].c") that no Serialize looked up.
    std::vector<std::string> unusedKeys() const;

private:
    // The value of the field in the current group; null when absent. A group
    // that is a plain value (an array element) answers any name with itself.
    const cJSON* find(const char* name);
    // The next field of group that has no name (see the mapping above).
    const cJSON* findNameless(const cJSON* group);
    [[nodiscard]] bool readNumber(const char* name, f64& out);
    // A number a 32-bit float holds (no infinity).
    [[nodiscard]] bool readFloat(const char* name, f64& out);
    [[nodiscard]] bool readInteger(const char* name, f64 min, f64 max, f64& out);
    [[nodiscard]] bool readFloats(const char* name, f32* out, u32 count);
    void fail(const char* name, const char* expected);

    std::vector<const cJSON*> m_stack;
    std::unordered_set<const cJSON*> m_used;
    // Nameless fields read so far, per JSON object.
    std::unordered_map<const cJSON*, int> m_namelessRead;
    std::string m_where;
    std::string m_failure;
    // The class named last by its name, for messages.
    std::string m_lastClassName;
    u32 m_lastClassId = 0;
};
} // namespace Cook
} // namespace ZOR
