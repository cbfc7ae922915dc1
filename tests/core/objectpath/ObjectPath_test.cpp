#include "ArchiveBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
struct ExpectedLevel
{
    const char* name;
    bool parent;
};

struct ParseCase
{
    const char* text;
    std::vector<ExpectedLevel> levels;
    const char* id;
    bool absolute;
};

std::string text(const ObjectPath& path)
{
    String8 out;
    path.toString(out);
    return out.cStr();
}

void appendU32(std::vector<u8>& out, u32 value)
{
    out.push_back(static_cast<u8>(value >> 24));
    out.push_back(static_cast<u8>(value >> 16));
    out.push_back(static_cast<u8>(value >> 8));
    out.push_back(static_cast<u8>(value));
}

void appendText(std::vector<u8>& out, const char* s)
{
    appendU32(out, static_cast<u32>(std::strlen(s)));
    out.insert(out.end(), s, s + std::strlen(s));
}

} // namespace

TEST(ObjectPath, ParsesTheTextForm)
{
    const ParseCase cases[] = {
        {"..|..|door", {{"", true}, {"", true}}, "door", false},
        {"world/castle.isc|tower|lever", {{"world/castle.isc", false}, {"tower", false}}, "lever", true},
        {"lever", {}, "lever", false},
        {"", {}, "", false},
        {"a|b|", {{"a", false}, {"b", false}}, "", false},
        {"..|A|b", {{"", true}, {"A", false}}, "b", false},
        {"tower|world/castle.isc|x", {{"tower", false}, {"world/castle.isc", false}}, "x", false},
        {"castle.isc", {}, "castle.isc", false}, // no '|': never absolute
        {"a||.|b", {{"a", false}, {"", false}, {".", false}}, "b", false},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ObjectPath path{String8(c.text)};
        ASSERT_EQ(path.getLevelCount(), c.levels.size());
        for (u32 i = 0; i < c.levels.size(); ++i)
        {
            EXPECT_STREQ(path.getLevel(i).m_name.cStr(), c.levels[i].name);
            EXPECT_EQ(path.getLevel(i).m_parent, c.levels[i].parent);
        }
        EXPECT_STREQ(path.getId().cStr(), c.id);
        EXPECT_EQ(path.isAbsolute(), c.absolute);
        EXPECT_FALSE(path.getCachedRef().isValid());
        // The text form reads back to an equal path.
        EXPECT_EQ(ObjectPath(String8(text(path).c_str())), path);
    }
}

TEST(ObjectPath, FormatsAndAppends)
{
    EXPECT_EQ(text(ObjectPath(String8("..|a|b"))), "..|a|b");
    EXPECT_EQ(text(ObjectPath(String8(".|a|b"))), ".|a|b");

    String8 out("prefix:");
    ObjectPath(String8("w.isc|x")).toString(out);
    EXPECT_STREQ(out.cStr(), "prefix:w.isc|x");

    std::string standard = ">";
    ObjectPath(String8("..|..|door")).toString(standard);
    EXPECT_EQ(standard, ">..|..|door");
}

TEST(ObjectPath, ReadingResetsThePreviousState)
{
    ObjectPath path(String8("world/castle.isc|tower|lever"));
    path.setCachedRef(ObjectRef(0x0103FFF0u));
    path.fromString(String8("door"));
    EXPECT_FALSE(path.isAbsolute());
    EXPECT_EQ(path.getLevelCount(), 0u);
    EXPECT_FALSE(path.getCachedRef().isValid());

    // A path's own id as the source text.
    ObjectPath self(String8("a|b"));
    self.fromString(self.getId());
    EXPECT_EQ(text(self), "b");
}

TEST(ObjectPath, Equality)
{
    struct EqualCase
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const EqualCase cases[] = {
        {"..|a|b", "..|a|b", true},
        {"..|a|b", "..|a|c", false},   // ids differ
        {"..|a|b", "..|A|b", false},   // names compare byte for byte
        {"a|b", "..|a|b", false},      // level counts differ
        {"..|b", "x|b", false},        // parent against named level
        {"w.isc|b", "w.ist|b", false}, // absolute against relative
        {"", "", true},
        {"x|", "x|", true},
        {"x|", "x|y", false}, // empty id matches only an empty id
    };
    for (const EqualCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(ObjectPath(String8(c.a)) == ObjectPath(String8(c.b)), c.equal);
        EXPECT_EQ(ObjectPath(String8(c.b)) == ObjectPath(String8(c.a)), c.equal);
    }

    // Resolved paths compare by their references, not their ids.
    ObjectPath a(String8("..|door"));
    ObjectPath b(String8("..|Door_Renamed"));
    a.setCachedRef(ObjectRef(0x0103FFF0u));
    b.setCachedRef(ObjectRef(0x0103FFF0u));
    EXPECT_TRUE(a == b);
    b.setCachedRef(ObjectRef(0x0203FFF0u));
    EXPECT_FALSE(a == b);
    // Only one resolved: the ids decide.
    ObjectPath c(String8("..|door"));
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(b == ObjectPath(String8("..|door")));
}

TEST(ObjectPath, CopiesAreIndependent)
{
    ObjectPath original(String8("w.isc|a|b"));
    original.setCachedRef(ObjectRef(0x10u));
    ObjectPath copy(original);
    ObjectPath assigned;
    assigned = original;
    original.fromString(String8("z"));
    EXPECT_EQ(text(copy), "w.isc|a|b");
    EXPECT_EQ(text(assigned), "w.isc|a|b");
    EXPECT_TRUE(copy.isAbsolute());
    EXPECT_EQ(assigned.getCachedRef().getValue(), 0x10u);
}

TEST(ObjectPath, BinaryFormIsByteExactAndReadsBack)
{
    ObjectPath path(String8("..|sub|lever"));
    path.setCachedRef(ObjectRef(0x0103FFF0u)); // not stored
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        writer.Serialize("path", path);
    }
    std::vector<u8> expected;
    appendU32(expected, 1); // data version
    appendU32(expected, 2); // levels
    appendText(expected, "");
    appendU32(expected, 1);
    appendText(expected, "sub");
    appendU32(expected, 0);
    appendText(expected, "lever");
    appendU32(expected, 0); // relative
    EXPECT_EQ(bytesOf(archive), expected);

    archive.rewindForReading();
    ObjectPath back(String8("old.isc|stale|value"));
    back.setCachedRef(ObjectRef(0x77u));
    CSerializerObjectBinary reader(&archive, false);
    reader.Serialize("path", back);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(text(back), "..|sub|lever");
    EXPECT_FALSE(back.isAbsolute());
    EXPECT_FALSE(back.getCachedRef().isValid());
}

TEST(ObjectPath, SizeRecordsAndLoadInPlace)
{
    ObjectPath path(String8("w.isc|ab|id"));
    ArchiveMemory archive;
    {
        CSerializerLoadInPlace writer;
        writer.Init(&archive, false);
        path.Serialize(&writer, ESerialize_Data_Save);
        writer.close();
    }
    // The root's size, the level vector's elements and the two texts with
    // their terminators.
    const u32 levels = static_cast<u32>(2 * sizeof(ObjectPath::Level));
    const u32 counted = static_cast<u32>(sizeof(ObjectPath)) + levels + 6 + 3 + 3;
    std::vector<u8> expected;
    appendU32(expected, 1);       // data version
    appendU32(expected, counted); // block size
    appendU32(expected, static_cast<u32>(sizeof(ObjectPath)));
    appendU32(expected, 2);
    appendU32(expected, static_cast<u32>(sizeof(ObjectPath::Level)));
    appendText(expected, "w.isc");
    appendU32(expected, 0);
    appendU32(expected, static_cast<u32>(sizeof(ObjectPath::Level)));
    appendText(expected, "ab");
    appendU32(expected, 0);
    appendText(expected, "id");
    appendU32(expected, 1); // absolute
    EXPECT_EQ(bytesOf(archive), expected);

    archive.rewindForReading();
    CSerializerLoadInPlace reader;
    reader.Init(&archive, false);
    ASSERT_NE(reader.getBlock(), nullptr);
    u8* block = reader.getBlock();
    ObjectPath* root = reader.allocRoot<ObjectPath>();
    ASSERT_EQ(static_cast<void*>(root), static_cast<void*>(block));
    root->Serialize(&reader, ESerialize_Data_Load);
    reader.close();
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(*root, path);
    EXPECT_TRUE(root->getLevels().isLoadInPlace());
    root->~ObjectPath();
    Memory::free(block);
}

TEST(ObjectPath, TruncatedStreamFailsWithoutCrashing)
{
    std::vector<u8> bytes;
    appendU32(bytes, 1);
    appendU32(bytes, 1000); // a level count the data cannot hold
    appendText(bytes, "x");
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&archive, false);
    ObjectPath path(String8("a|b"));
    reader.Serialize("path", path);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(path.getLevelCount(), 0u);
}
