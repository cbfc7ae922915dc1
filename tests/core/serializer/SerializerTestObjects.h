#pragma once

// A small object tree shared by the serializer tests, benchmark and fuzz
// target: plain structures, polymorphic shapes created by class id through a
// factory, containers of every kind, strings, paths, object paths, colours
// and vectors, with field groups guarded by condition flags.

#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/ColorInteger.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectFactory.h"
#include "core/object/ObjectPath.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/system/Platform.h"

namespace ZOR::SerializerTest
{
// A plain structure serialized as a member.
class TestPoint
{
    ZOR_DECLARE_SERIALIZE_STRUCT(TestPoint)

public:
    bool operator==(const TestPoint& o) const { return pos == o.pos && weight == o.weight && label == o.label; }

    Vec2d pos;
    u32 weight = 0;
    String8 label;
};

inline void TestPoint::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("pos", pos);
        serializer->Serialize("weight", weight);
        serializer->Serialize("label", label);
    }
}

// Polymorphic shapes.
class TestShape : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestShape, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_name;
    f32 m_scale = 1.0f;
};

inline void TestShape::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("name", m_name);
        serializer->Serialize("scale", m_scale);
    }
}

class TestCircle : public TestShape
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestCircle, TestShape)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 m_radius = 0.0f;
    Color m_color;
};

inline void TestCircle::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    super::SerializeImpl(serializer, flags);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("radius", m_radius);
        serializer->Serialize("color", m_color);
    }
}

class TestPolygon : public TestShape
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestPolygon, TestShape)
    ZOR_DECLARE_SERIALIZE()

public:
    vector<Vec2d> m_points;
    ColorInteger m_fill;
    String8 m_caption;
};

inline void TestPolygon::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    super::SerializeImpl(serializer, flags);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("points", m_points, flags);
        serializer->Serialize("fill", m_fill);
        serializer->Serialize("caption", m_caption);
    }
}

// Not registered in the shape factory.
class TestOrphan : public TestShape
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestOrphan, TestShape)
};

// The factory that creates shapes from data.
inline ObjectFactory& shapeFactory()
{
    static ObjectFactory factory("serializerTestShapes");
    static bool filled = false;
    if (!filled)
    {
        filled = true;
        factory.RegisterObject<TestShape>(TestShape::GetClassCRCStatic());
        factory.RegisterObject<TestCircle>(TestCircle::GetClassCRCStatic());
        factory.RegisterObject<TestPolygon>(TestPolygon::GetClassCRCStatic());
    }
    return factory;
}

enum class TestMode : i32
{
    Idle = 0,
    Run = 3,
    Jump = 7,
};

// The root of the tree.
class TestRoot : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestRoot, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~TestRoot() override
    {
        // Objects placed in a load-in-place block belong to the block.
        if (m_ownsObjects)
        {
            delete m_shape;
            delete m_owned;
            for (TestShape* shape : m_shapes)
                delete shape;
            for (auto it = m_shapeById.begin(); it != m_shapeById.end(); ++it)
                delete (*it).second;
        }
    }

    // Values.
    bool m_enabled = false;
    char m_letter = 0;
    u8 m_byte = 0;
    i16 m_short = 0;
    u16 m_ushort = 0;
    i32 m_int = 0;
    u64 m_big = 0;
    f64 m_double = 0.0;
    TestMode m_mode = TestMode::Idle;
    String8 m_title;
    Path m_file;
    ObjectPath m_target;
    StringID m_id;
    ObjectRef m_ref;
    Angle m_angle;
    Vec2d m_offset;
    Vec3d m_position;
    Color m_tint;
    ColorInteger m_packed;
    Matrix44 m_transform;

    // Containers.
    vector<u32> m_ids;
    vector<f32> m_weights;
    vector<String8> m_tags;
    vector<Path> m_files;
    vector<TestPoint> m_points;
    vector<Vec2d> m_empty;
    SafeArray<u32> m_small;
    map<StringID, u32> m_counts;
    map<u32, TestPoint> m_pointById;

    // Owned objects.
    TestShape* m_shape = nullptr;
    vector<TestShape*> m_shapes;
    TestPoint* m_owned = nullptr;
    map<u32, TestShape*> m_shapeById;

    // Checkpoint state.
    u32 m_checkpointCounter = 0;
    // Cooked only / runtime only.
    u32 m_cookedOnly = 0;
    u32 m_runtimeOnly = 0;

    bool m_ownsObjects = true;
};

inline void TestRoot::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        serializer->Serialize("enabled", m_enabled);
        serializer->Serialize("letter", m_letter);
        serializer->Serialize("byte", m_byte);
        serializer->Serialize("short", m_short);
        serializer->Serialize("ushort", m_ushort);
        serializer->Serialize("int", m_int);
        serializer->Serialize("big", m_big);
        serializer->Serialize("double", m_double);
        serializer->SerializeEnum("mode", m_mode);
        serializer->Serialize("title", m_title);
        serializer->Serialize("file", m_file);
        serializer->Serialize("target", m_target);
        serializer->Serialize("id", m_id);
        serializer->Serialize("ref", m_ref);
        serializer->Serialize("angle", m_angle);
        serializer->Serialize("offset", m_offset);
        serializer->Serialize("position", m_position);
        serializer->Serialize("tint", m_tint);
        serializer->Serialize("packed", m_packed);
        serializer->Serialize("transform", m_transform);

        serializer->Serialize("ids", m_ids, flags);
        serializer->Serialize("weights", m_weights, flags);
        serializer->Serialize("tags", m_tags, flags);
        serializer->Serialize("files", m_files, flags);
        serializer->Serialize("points", m_points, flags);
        serializer->Serialize("empty", m_empty, flags);
        serializer->Serialize("small", m_small, flags);
        serializer->Serialize("counts", m_counts, flags);
        serializer->Serialize("pointById", m_pointById, flags);

        serializer->SerializeObject("shape", m_shape, &shapeFactory(), flags);
        serializer->Serialize("shapes", m_shapes, &shapeFactory(), flags);
        serializer->SerializeObject("owned", m_owned, flags);
        serializer->Serialize("shapeById", m_shapeById, &shapeFactory(), flags);
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        serializer->Serialize("checkpointCounter", m_checkpointCounter);
    if (serializer->meetsConditionFlags(flags, ESerialize_Data_Load))
        serializer->Serialize("cookedOnly", m_cookedOnly);
    if (serializer->meetsConditionFlags(flags, ESerialize_Data_Save))
        serializer->Serialize("runtimeOnly", m_runtimeOnly);
}

inline TestPoint makePoint(f32 x, f32 y, u32 weight, const char* label)
{
    TestPoint p;
    p.pos = Vec2d(x, y);
    p.weight = weight;
    p.label = label;
    return p;
}

// Fills a root with a little of everything. withSafeArrayHeap adds enough
// elements to the SafeArray to move it off its inline element.
inline void fillRoot(TestRoot& root, bool withSafeArrayHeap = true)
{
    root.m_enabled = true;
    root.m_letter = 'z';
    root.m_byte = 0xA5;
    root.m_short = -1234;
    root.m_ushort = 54321;
    root.m_int = -7;
    root.m_big = 0x0123456789ABCDEFull;
    root.m_double = 3.25;
    root.m_mode = TestMode::Jump;
    root.m_title = "serialized tree";
    root.m_file = Path("World/Levels/Castle.ISC");
    root.m_target = ObjectPath(String8("world/castle.isc|tower|lever"));
    root.m_id = StringID("Lever");
    root.m_ref = ObjectRef(0x0103FFF0u);
    root.m_angle = Angle(1.5f);
    root.m_offset = Vec2d(-2.0f, 0.5f);
    root.m_position = Vec3d(1.0f, 2.0f, 3.0f);
    root.m_tint = Color(0.1f, 0.2f, 0.3f, 1.0f);
    root.m_packed = ColorInteger(0x11223344u);
    root.m_transform = Matrix44(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

    for (u32 i = 0; i < 5; ++i)
        root.m_ids.push_back(i * 17u);
    root.m_weights.push_back(0.25f);
    root.m_weights.push_back(-8.0f);
    root.m_tags.push_back(String8("alpha"));
    root.m_tags.push_back(String8(""));
    root.m_tags.push_back(String8("gamma"));
    root.m_files.push_back(Path("a/b/c.tpl"));
    root.m_files.push_back(Path("textures/wall.png"));
    root.m_points.push_back(makePoint(1.0f, 2.0f, 3, "first"));
    root.m_points.push_back(makePoint(4.0f, 5.0f, 6, ""));
    root.m_small.push_back(99u);
    if (withSafeArrayHeap)
        for (u32 i = 0; i < 9; ++i)
            root.m_small.push_back(i);
    root.m_counts[StringID("Zeta")] = 1;
    root.m_counts[StringID("Alpha")] = 2;
    root.m_counts[StringID("Mid")] = 3;
    root.m_pointById[30] = makePoint(3.0f, 0.0f, 30, "thirty");
    root.m_pointById[10] = makePoint(1.0f, 0.0f, 10, "ten");

    TestCircle* circle = new TestCircle();
    circle->m_name = StringID("Sun");
    circle->m_radius = 12.5f;
    circle->m_color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    root.m_shape = circle;

    TestPolygon* polygon = new TestPolygon();
    polygon->m_name = StringID("Roof");
    polygon->m_points.push_back(Vec2d(0.0f, 0.0f));
    polygon->m_points.push_back(Vec2d(1.0f, 1.0f));
    polygon->m_points.push_back(Vec2d(2.0f, 0.0f));
    polygon->m_fill = ColorInteger(0xFF00FF00u);
    polygon->m_caption = "roof";
    root.m_shapes.push_back(polygon);
    TestShape* plain = new TestShape();
    plain->m_scale = 2.0f;
    root.m_shapes.push_back(plain);
    TestCircle* moon = new TestCircle();
    moon->m_radius = 3.0f;
    root.m_shapes.push_back(moon);

    root.m_owned = new TestPoint(makePoint(7.0f, 8.0f, 9, "owned"));

    TestPolygon* keyed = new TestPolygon();
    keyed->m_caption = "keyed";
    keyed->m_points.push_back(Vec2d(5.0f, 5.0f));
    root.m_shapeById[2] = keyed;
    root.m_shapeById[1] = new TestShape();

    root.m_checkpointCounter = 42;
    root.m_cookedOnly = 0xC00C;
    root.m_runtimeOnly = 0x0080;
}
} // namespace ZOR::SerializerTest
