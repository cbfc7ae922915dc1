#include "ArchiveBytes.h"
#include "LogLineCapture.h"
#include "SerializerTestObjects.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/LocalisationId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using namespace SerializerTest;
using Bytes = std::vector<u8>;

// Writes an object with the binary serializer and returns the stream.
template <typename T>
Bytes writeObject(T& object, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return bytesOf(archive);
}

// Reads an object from bytes; returns whether the read succeeded.
template <typename T>
bool readObject(const Bytes& bytes, T& object, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, flags);
    return !serializer.hasFailed();
}

// The class of the worked example: a bool, a string, a vector of Vec2d, an
// enumeration and a polymorphic member.
class WorkedExample : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WorkedExample, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~WorkedExample() override { delete m_shape; }
    bool m_flag = false;
    String8 m_text;
    vector<Vec2d> m_points;
    TestMode m_mode = TestMode::Idle;
    TestShape* m_shape = nullptr;
};

void WorkedExample::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("flag", m_flag);
    serializer->Serialize("text", m_text);
    serializer->Serialize("points", m_points, flags);
    serializer->SerializeEnum("mode", m_mode);
    serializer->SerializeObject("shape", m_shape, &shapeFactory(), flags);
}

// Written by hand, independently of the writer.
const Bytes kWorkedExample = {
    0x00, 0x00, 0x00, 0x01,                                                 // data version
    0x00, 0x00, 0x00, 0x01,                                                 // bool
    0x00, 0x00, 0x00, 0x02, 0x61, 0x62,                                     // "ab"
    0x00, 0x00, 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, // one Vec2d (1, 2)
    0x00, 0x00, 0x00, 0x03,                                                 // enum 3
    0xFF, 0xFF, 0xFF, 0xFF,                                                 // no object
};

TEST(BinarySerializer, WorkedExampleIsByteExact)
{
    WorkedExample source;
    source.m_flag = true;
    source.m_text = "ab";
    source.m_points.push_back(Vec2d(1.0f, 2.0f));
    source.m_mode = TestMode::Run;
    EXPECT_EQ(writeObject(source, ESerialize_Data_Save), kWorkedExample);

    WorkedExample read;
    read.m_shape = new TestCircle(); // replaced by "no object"
    ASSERT_TRUE(readObject(kWorkedExample, read, ESerialize_Data_Load));
    EXPECT_TRUE(read.m_flag);
    EXPECT_STREQ(read.m_text.cStr(), "ab");
    ASSERT_EQ(read.m_points.size(), 1u);
    EXPECT_EQ(read.m_points[0], Vec2d(1.0f, 2.0f));
    EXPECT_EQ(read.m_mode, TestMode::Run);
    EXPECT_EQ(read.m_shape, nullptr);
}

// Every value form, written and compared with hand-made bytes.
struct ValueCase
{
    const char* what;
    void (*visit)(CSerializerObject* serializer);
    Bytes expected;
};

TEST(BinarySerializer, ValueFormsAreBigEndian)
{
    const ValueCase cases[] = {
        {"char",
         [](CSerializerObject* s)
         {
             char v = 'A';
             s->Serialize("v", v);
         },
         {0x41}},
        {"u8",
         [](CSerializerObject* s)
         {
             u8 v = 0xFE;
             s->Serialize("v", v);
         },
         {0xFE}},
        {"i16",
         [](CSerializerObject* s)
         {
             i16 v = -2;
             s->Serialize("v", v);
         },
         {0xFF, 0xFE}},
        {"u16",
         [](CSerializerObject* s)
         {
             u16 v = 0x1234;
             s->Serialize("v", v);
         },
         {0x12, 0x34}},
        {"i32",
         [](CSerializerObject* s)
         {
             i32 v = -1;
             s->Serialize("v", v);
         },
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"u32",
         [](CSerializerObject* s)
         {
             u32 v = 0x01020304;
             s->Serialize("v", v);
         },
         {1, 2, 3, 4}},
        {"u64",
         [](CSerializerObject* s)
         {
             u64 v = 0x0102030405060708ull;
             s->Serialize("v", v);
         },
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"f32",
         [](CSerializerObject* s)
         {
             f32 v = -2.0f;
             s->Serialize("v", v);
         },
         {0xC0, 0, 0, 0}},
        {"f64",
         [](CSerializerObject* s)
         {
             f64 v = 1.0;
             s->Serialize("v", v);
         },
         {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"bool false",
         [](CSerializerObject* s)
         {
             bool v = false;
             s->Serialize("v", v);
         },
         {0, 0, 0, 0}},
        {"Vec3d",
         [](CSerializerObject* s)
         {
             Vec3d v(1.0f, 2.0f, -2.0f);
             s->Serialize("v", v);
         },
         {0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0}},
        {"Color as b g r a",
         [](CSerializerObject* s)
         {
             Color v(0.5f, 0.25f, 2.0f, 1.0f);
             s->Serialize("v", v);
         },
         {0x40, 0, 0, 0, 0x3E, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0}},
        {"ColorInteger",
         [](CSerializerObject* s)
         {
             ColorInteger v(0x11223344u);
             s->Serialize("v", v);
         },
         {0x11, 0x44, 0x33, 0x22}},
        {"String8 without terminator",
         [](CSerializerObject* s)
         {
             String8 v("abc");
             s->Serialize("v", v);
         },
         {0, 0, 0, 3, 0x61, 0x62, 0x63}},
        {"Angle",
         [](CSerializerObject* s)
         {
             Angle v(2.0f);
             s->Serialize("v", v);
         },
         {0x40, 0, 0, 0}},
        {"StringID",
         [](CSerializerObject* s)
         {
             StringID v("abc");
             s->Serialize("v", v);
         },
         {0x3E, 0x36, 0x49, 0x5D}},
        {"ObjectRef handle",
         [](CSerializerObject* s)
         {
             ObjectRef v(0x0103FFF0u);
             s->Serialize("v", v);
         },
         {0x01, 0x03, 0xFF, 0xF0}},
        {"LocalisationId",
         [](CSerializerObject* s)
         {
             LocalisationId v(0x00ABCDEFu);
             s->Serialize("v", v);
         },
         {0x00, 0xAB, 0xCD, 0xEF}},
        {"Platform id",
         [](CSerializerObject* s)
         {
             Platform v(Platform::IOS);
             s->Serialize("v", v);
         },
         {0, 0, 0, 10}},
        {"empty Path",
         [](CSerializerObject* s)
         {
             Path v;
             s->Serialize("v", v);
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"ObjectPath",
         [](CSerializerObject* s)
         {
             ObjectPath v(String8("..|b"));
             s->Serialize("v", v);
         },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0x62, 0, 0, 0, 0}},
        {"enum flags",
         [](CSerializerObject* s)
         {
             i32 v = 6;
             s->SerializeEnumFlagsBegin("v", v);
             s->SerializeEnumFlagsEnd();
         },
         {0, 0, 0, 6}},
        {"groups and descriptors write nothing",
         [](CSerializerObject* s)
         {
             s->OpenGroupSuper("a");
             s->OpenGroupSubclass("a", "b");
             EXPECT_TRUE(s->OpenGroup("c"));
             s->CloseGroup();
             s->SerializeEnumVar(1, "x");
             s->SerializeAttribute("a", "b");
             s->SerializePropertyName("p");
             s->SerializeFactoryDesc("f", nullptr, false, false);
             s->SerializeContainerDesc("c", 0, "k", "v", false);
             s->SerializeObjectDesc("o", "C", false, false);
             s->CloseGroupSubclass("a", "b");
             s->CloseGroupSuper("a");
             EXPECT_FALSE(s->IamDescriptor());
             EXPECT_FALSE(s->NeedComputeDescriptor("n", true));
         },
         {}},
    };
    for (const ValueCase& c : cases)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary serializer(&archive, false);
        c.visit(&serializer);
        Bytes expected = {0, 0, 0, 1};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(bytesOf(archive), expected) << c.what;
    }
}

TEST(BinarySerializer, ReadingValues)
{
    // A bool stored as 2 reads as true; a platform id is looked up.
    const Bytes bytes = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 77};
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    EXPECT_TRUE(serializer.isReading());
    EXPECT_EQ(serializer.m_dataVersion, 1u);
    bool flag = false;
    serializer.Serialize("flag", flag);
    EXPECT_TRUE(flag);
    Platform platform;
    serializer.Serialize("platform", platform);
    EXPECT_TRUE(platform == Platform::IOS);
    serializer.Serialize("platform", platform);
    EXPECT_FALSE(platform.isValid());
    EXPECT_FALSE(serializer.hasFailed());
}

TEST(BinarySerializer, DataVersionIsReadFromTheStream)
{
    const Bytes bytes = {0, 0, 0, 7};
    ArchiveMemory archive(bytes.data(), 4);
    CSerializerObjectBinary serializer(&archive, false);
    EXPECT_EQ(serializer.getDataVersion(), 7u);
    EXPECT_EQ(serializer.getKindFlags(), 0x11u);
}

TEST(BinarySerializer, ArrayCountForms)
{
    // WriteArrayCount while reading consumes exactly 4 bytes.
    const Bytes bytes = {0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 5};
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    EXPECT_TRUE(serializer.WriteArrayCount("n", 123));
    EXPECT_EQ(archive.getPosition(), 8);
    u32 count = 0;
    EXPECT_TRUE(serializer.ReadArrayCount("n", count));
    EXPECT_EQ(count, 5u);

    ArchiveMemory out;
    CSerializerObjectBinary writer(&out, false);
    u32 written = 3;
    EXPECT_TRUE(writer.ReadArrayCount("n", written));
    EXPECT_TRUE(writer.WriteArrayCount("n", 4));
    EXPECT_EQ(bytesOf(out), (Bytes{0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 4}));
}

// A holder of one member of each owned kind, for the small container cases.
class Holder : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Holder, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~Holder() override
    {
        delete m_shape;
        delete m_point;
        for (TestShape* s : m_shapes)
            delete s;
        for (auto it = m_byId.begin(); it != m_byId.end(); ++it)
            delete (*it).second;
    }
    vector<u32> m_values;
    TestShape* m_shape = nullptr;
    vector<TestShape*> m_shapes;
    TestPoint* m_point = nullptr;
    map<u32, String8> m_names;
    map<u32, TestShape*> m_byId;
};

void Holder::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("values", m_values, flags);
    serializer->SerializeObject("shape", m_shape, &shapeFactory(), flags);
    serializer->Serialize("shapes", m_shapes, &shapeFactory(), flags);
    serializer->SerializeObject("point", m_point, flags);
    serializer->Serialize("names", m_names, flags);
    serializer->Serialize("byId", m_byId, &shapeFactory(), flags);
}

Bytes u32be(u32 v)
{
    return {static_cast<u8>(v >> 24), static_cast<u8>(v >> 16), static_cast<u8>(v >> 8), static_cast<u8>(v)};
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A container count is held against the bytes after it, elements of their
// smallest size: as many as fill the bytes are read, one more is refused
// before any element is read.
TEST(BinarySerializer, CountOnePastTheBytesLeftIsRefused)
{
    struct Case
    {
        const char* what;
        Bytes element; // the stored form of one element, at its smallest
        void (*read)(CSerializerObject& serializer);
        const char* refused; // the line of a count of 4 followed by 3 elements
    };
    const Case cases[] = {
        {"numbers", u32be(7),
         [](CSerializerObject& serializer)
         {
             vector<u32> values;
             serializer.Serialize("values", values, ESerialize_Data_Load);
         },
         "values: 4 array elements cannot fit in the 12 bytes left"},
        {"objects", u32be(CSerializerObject::NoObjectClassId),
         [](CSerializerObject& serializer)
         {
             vector<TestShape*> shapes;
             serializer.Serialize("shapes", shapes, &shapeFactory(), ESerialize_Data_Load);
         },
         "shapes: 4 objects cannot fit in the 12 bytes left"},
        {"map entries (key and value)", concat({u32be(5), u32be(6)}),
         [](CSerializerObject& serializer)
         {
             map<u32, u32> entries;
             serializer.Serialize("entries", entries, ESerialize_Data_Load);
         },
         "entries: 4 map entries cannot fit in the 24 bytes left"},
    };
    for (const Case& c : cases)
    {
        for (u32 count : {3u, 4u})
        {
            SCOPED_TRACE(std::string(c.what) + ", count " + std::to_string(count));
            const Bytes bytes = concat({u32be(1), u32be(count), c.element, c.element, c.element});
            ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
            CSerializerObjectBinary serializer(&archive, false);
            ZOR::Test::LogLineCapture log;
            c.read(serializer);
            const bool fits = count == 3;
            EXPECT_EQ(serializer.hasFailed(), !fits);
            if (fits)
            {
                EXPECT_EQ(archive.getBytesLeft(), 0);
            }
            else
            {
                EXPECT_EQ(log.errors, 1);
                EXPECT_NE(log.last(LogLevel::Error).find(c.refused), std::string::npos) << log.last(LogLevel::Error);
            }
        }
    }
}

TEST(BinarySerializer, EmptyMembers)
{
    // Empty vector: count 0; absent polymorphic member: FF FF FF FF; absent
    // fixed-class member: "read" false; empty maps: count 0.
    Holder empty;
    const Bytes expected = concat({u32be(1), u32be(0), u32be(0xFFFFFFFF), u32be(0), u32be(0), u32be(0), u32be(0)});
    EXPECT_EQ(writeObject(empty, ESerialize_Data_Save), expected);

    Holder read;
    read.m_values.push_back(5);
    read.m_shape = new TestCircle();
    read.m_point = new TestPoint();
    read.m_names[1] = "one";
    read.m_byId[4] = new TestShape();
    ASSERT_TRUE(readObject(expected, read, ESerialize_Data_Load));
    EXPECT_EQ(read.m_values.size(), 0u);
    EXPECT_EQ(read.m_shape, nullptr);
    EXPECT_EQ(read.m_point, nullptr);
    EXPECT_EQ(read.m_names.size(), 0u);
    EXPECT_EQ(read.m_byId.size(), 0u);
}

TEST(BinarySerializer, PolymorphicVectorReplacesKeepsAndDropsElements)
{
    Holder source;
    TestCircle* circle = new TestCircle();
    circle->m_radius = 4.0f;
    source.m_shapes.push_back(circle);
    const Bytes bytes = writeObject(source, ESerialize_Data_Save);

    // One element read into three: the element of the same class is read in
    // place, the two surplus ones are deleted (ASan sees any leak).
    Holder read;
    TestCircle* kept = new TestCircle();
    read.m_shapes.push_back(kept);
    read.m_shapes.push_back(new TestPolygon());
    read.m_shapes.push_back(new TestShape());
    ASSERT_TRUE(readObject(bytes, read, ESerialize_Data_Load));
    ASSERT_EQ(read.m_shapes.size(), 1u);
    EXPECT_EQ(read.m_shapes[0], kept);
    EXPECT_EQ(kept->m_radius, 4.0f);

    // An element of another class is replaced by one made by the factory.
    Holder other;
    other.m_shapes.push_back(new TestPolygon());
    ASSERT_TRUE(readObject(bytes, other, ESerialize_Data_Load));
    ASSERT_EQ(other.m_shapes.size(), 1u);
    EXPECT_TRUE(other.m_shapes[0]->IsClassCRC(TestCircle::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<TestCircle*>(other.m_shapes[0])->m_radius, 4.0f);
}

TEST(BinarySerializer, NullElementOfPolymorphicVectorIsStoredAsAbsent)
{
    // A null element is stored as the absent id, so the elements after it
    // keep their place in the stream; reading drops it.
    Holder source;
    source.m_shapes.push_back(nullptr);
    TestCircle* circle = new TestCircle();
    circle->m_radius = 6.0f;
    source.m_shapes.push_back(circle);
    source.m_values.push_back(1);
    const Bytes bytes = writeObject(source, ESerialize_Data_Save);
    const Bytes head = concat({u32be(1), u32be(1), u32be(1), u32be(0xFFFFFFFF), u32be(2), u32be(0xFFFFFFFF),
                               u32be(TestCircle::GetClassCRCStatic())});
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);

    Holder read;
    ASSERT_TRUE(readObject(bytes, read, ESerialize_Data_Load));
    ASSERT_EQ(read.m_shapes.size(), 1u);
    EXPECT_EQ(static_cast<TestCircle*>(read.m_shapes[0])->m_radius, 6.0f);
    EXPECT_EQ(read.m_values.size(), 1u);
}

TEST(BinarySerializer, MapIsStoredInAscendingKeyOrder)
{
    Holder source;
    source.m_names[30] = "c";
    source.m_names[10] = "a";
    source.m_names[20] = "b";
    const Bytes bytes = writeObject(source, ESerialize_Data_Save);
    const Bytes names =
        concat({u32be(3), u32be(10), u32be(1), {'a'}, u32be(20), u32be(1), {'b'}, u32be(30), u32be(1), {'c'}});
    const Bytes expected = concat({u32be(1), u32be(0), u32be(0xFFFFFFFF), u32be(0), u32be(0), names, u32be(0)});
    EXPECT_EQ(bytes, expected);

    Holder read;
    read.m_names[99] = "gone";
    ASSERT_TRUE(readObject(bytes, read, ESerialize_Data_Load));
    ASSERT_EQ(read.m_names.size(), 3u);
    EXPECT_STREQ(read.m_names[20].cStr(), "b");
    EXPECT_EQ(read.m_names.getValue(99), nullptr);
}

TEST(BinarySerializer, MapWithPolymorphicValues)
{
    // Per entry: class id, key, fields.
    Holder source;
    TestShape* shape = new TestShape();
    shape->m_name = StringID(0x01020304u);
    shape->m_scale = 1.0f;
    source.m_byId[7] = shape;
    const Bytes bytes = writeObject(source, ESerialize_Data_Save);
    const Bytes byId =
        concat({u32be(1), u32be(TestShape::GetClassCRCStatic()), u32be(7), u32be(0x01020304), {0x3F, 0x80, 0, 0}});
    const Bytes expected = concat({u32be(1), u32be(0), u32be(0xFFFFFFFF), u32be(0), u32be(0), u32be(0), byId});
    EXPECT_EQ(bytes, expected);

    Holder read;
    ASSERT_TRUE(readObject(bytes, read, ESerialize_Data_Load));
    ASSERT_NE(read.m_byId.getValue(7), nullptr);
    EXPECT_EQ((*read.m_byId.getValue(7))->m_name, StringID(0x01020304u));
}

TEST(BinarySerializer, UnknownClassIdLeavesTheMemberAndFails)
{
    // The member's class is not in the factory: nothing is created, the
    // member keeps what it held (its fields untouched), the failure is
    // reported and logged, and nothing after it is read.
    Holder source;
    source.m_shape = new TestOrphan();
    source.m_values.push_back(3);
    const Bytes bytes = writeObject(source, ESerialize_Data_Save);

    ZOR::Test::LogLineCapture errors;
    Holder read;
    TestCircle* held = new TestCircle();
    held->m_radius = 9.0f;
    read.m_shape = held;
    read.m_shapes.push_back(new TestShape());
    EXPECT_FALSE(readObject(bytes, read, ESerialize_Data_Load));
    EXPECT_EQ(read.m_shape, held);
    EXPECT_EQ(held->m_radius, 9.0f);
    EXPECT_EQ(read.m_shapes.size(), 0u);
    EXPECT_EQ(errors.errors, 1);
    EXPECT_NE(errors.last(LogLevel::Error).find("unknown class id"), std::string::npos);
    EXPECT_NE(errors.last(LogLevel::Error).find("carry no length"), std::string::npos) << errors.last(LogLevel::Error);

    // The same in a vector: an element of an unknown class cannot be dropped
    // and the list read on, since nothing tells where its bytes end. The
    // elements before it are kept, the one after it is not read.
    Holder vectorSource;
    vectorSource.m_shapes.push_back(new TestCircle());
    vectorSource.m_shapes.push_back(new TestOrphan());
    vectorSource.m_shapes.push_back(new TestCircle());
    Holder vectorRead;
    EXPECT_FALSE(readObject(writeObject(vectorSource, ESerialize_Data_Save), vectorRead, ESerialize_Data_Load));
    EXPECT_EQ(vectorRead.m_shapes.size(), 1u);
    EXPECT_NE(errors.last(LogLevel::Error).find("nothing after it can be read"), std::string::npos)
        << errors.last(LogLevel::Error);
}

TEST(BinarySerializer, ClassOfAnotherKindIsRefused)
{
    // A registered id whose class is not a shape cannot fill a shape member.
    const Bytes bytes =
        concat({u32be(1), u32be(0), u32be(Holder::GetClassCRCStatic()), u32be(0), u32be(0), u32be(0), u32be(0)});
    ObjectFactory mixed("serializerTestMixed");
    mixed.RegisterObject<Holder>(Holder::GetClassCRCStatic());
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    u32 count = 0;
    EXPECT_TRUE(serializer.ReadArrayCount("values", count));
    TestShape* shape = nullptr;
    ZOR::Test::LogLineCapture errors;
    serializer.SerializeObject("shape", shape, &mixed, 0x40);
    EXPECT_EQ(shape, nullptr);
    EXPECT_TRUE(serializer.hasFailed());
}

TEST(BinarySerializer, FailureReasonIsLoggedAsText)
{
    // The reason names the factory; conversion marks in its name are
    // printed as they are, never taken as a format.
    ObjectFactory oddlyNamed("shapes%s%n%s");
    const Bytes bytes = concat({u32be(1), u32be(TestCircle::GetClassCRCStatic())});
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    TestShape* shape = nullptr;
    ZOR::Test::LogLineCapture errors;
    serializer.SerializeObject("shape", shape, &oddlyNamed, 0x40);
    EXPECT_TRUE(serializer.hasFailed());
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(errors.errors, 1);
    EXPECT_NE(errors.last(LogLevel::Error).find("\"shapes%s%n%s\""), std::string::npos) << errors.last(LogLevel::Error);
}

TEST(BinarySerializer, DefaultFactoryServesMembersWithoutFactory)
{
    Holder source;
    source.m_shape = new TestCircle();
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    writer.SerializeObject("shape", source.m_shape, nullptr, 0x80);
    writer.rewindForReading();
    TestShape* read = nullptr;
    writer.setDefaultFactory(&shapeFactory());
    writer.SerializeObject("shape", read, nullptr, 0x40);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsClassCRC(TestCircle::GetClassCRCStatic()));
    delete read;
}

TEST(BinarySerializer, ConditionFlagGroups)
{
    struct FlagCase
    {
        u32 flags;
        u32 mask;
        bool expected;
    };
    const FlagCase cases[] = {
        {0x40, 0xC0, true},       {0x80, 0xC0, true},   {0x08, 0xC0, false},  {0x08, 0x0C, true},
        {0x04, 0x0C, true},       {0x40, 0x0C, false},  {0x40, 0xC3, true},   {0x40, 0x03, false},
        {0x80, 0x30, false},      {0x40, 0x400, true},  {0x80, 0x400, true},  {0x08, 0x400, false},
        {0x40, 0x200, false},     {0xC3, 0x200, false}, {0x40, 0x100, false}, {0x20080, 0x80, true},
        {0x20040, 0x20000, true},
    };
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    for (const FlagCase& c : cases)
        EXPECT_EQ(serializer.meetsConditionFlags(c.flags, c.mask), c.expected)
            << std::hex << c.flags << " / " << c.mask;

    // Fields of a group are written only when the pass meets its mask:
    // a save written with 0x80 stores the data group and the runtime-only
    // field, a checkpoint (0x08) only the checkpoint counter.
    TestRoot root;
    fillRoot(root);
    const Bytes checkpoint = writeObject(root, ESerialize_Checkpoint_Save);
    EXPECT_EQ(checkpoint, concat({u32be(1), u32be(42)}));
    TestRoot restored;
    ASSERT_TRUE(readObject(checkpoint, restored, ESerialize_Checkpoint_Load));
    EXPECT_EQ(restored.m_checkpointCounter, 42u);
    EXPECT_EQ(restored.m_ids.size(), 0u);

    // The runtime-only field of a 0x80 write is read as data by 0x80 reads.
    const Bytes runtime = writeObject(root, ESerialize_Data_Save);
    TestRoot runtimeRead;
    ASSERT_TRUE(readObject(runtime, runtimeRead, ESerialize_Data_Save));
    EXPECT_EQ(runtimeRead.m_runtimeOnly, 0x80u);
    EXPECT_EQ(runtimeRead.m_cookedOnly, 0u);
}

TEST(BinarySerializer, BinaryCloneCopiesState)
{
    TestRoot source;
    fillRoot(source);
    TestRoot target;
    ASSERT_TRUE(BinaryClone(&source, &target, ESerialize_Data_Save, ESerialize_Data_Save));
    EXPECT_STREQ(target.m_title.cStr(), "serialized tree");
    EXPECT_EQ(target.m_shapes.size(), 3u);
    EXPECT_EQ(target.m_runtimeOnly, 0x80u);
}

TEST(BinarySerializer, InitReleasesAnOwnedArchive)
{
    CSerializerObjectBinary serializer;
    EXPECT_EQ(serializer.getKindFlags(), 0x11u);
    serializer.Init(new ArchiveMemory(), true);
    EXPECT_TRUE(serializer.ownsArchive());
    ArchiveMemory second;
    serializer.Init(&second, false); // the first archive is deleted (ASan sees a leak otherwise)
    EXPECT_EQ(second.getLength(), 4);
    serializer.Init(new ArchiveMemory(), true); // deleted by the destructor
}
} // namespace
} // namespace ZOR
