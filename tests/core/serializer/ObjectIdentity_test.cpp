#include "SerializerTestObjects.h"

#include "core/object/BaseObject.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ZOR
{
namespace
{
using namespace SerializerTest;

// A class named as the engine's scene class, to check ids of given names.
class Scene : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Scene, BaseObject)

public:
    Scene() { setObjectKind(6); }
};

class Abstract : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Abstract, IRTTIObject)

public:
    virtual void run() = 0;
};

TEST(ObjectIdentity, ClassIdsAreTheNameHashes)
{
    static_assert(BaseObject::GetClassCRCStatic() == 0xBFC64EFBu);
    static_assert(Scene::GetClassCRCStatic() == 0x0C75B172u);
    static_assert(classIdOf("Event") == 0x2E0A36E9u);
    static_assert(classIdOf("EventTeleport") == 0x4017E956u);
    EXPECT_EQ(TestCircle::GetClassCRCStatic(), StringID("TestCircle").getId());
    EXPECT_EQ(TestCircle::GetClassCRCStatic(), StringID("testcircle").getId());
}

TEST(ObjectIdentity, ClassTestsFollowTheChain)
{
    Scene scene;
    const IRTTIObject& object = scene;
    EXPECT_TRUE(object.IsClassCRC(0x0C75B172u));
    EXPECT_TRUE(object.IsClassCRC(0xBFC64EFBu));
    EXPECT_FALSE(object.IsClassCRC(0xFFFFFFFFu));
    EXPECT_FALSE(object.IsClassCRC(TestShape::GetClassCRCStatic()));
    EXPECT_TRUE(Scene::IsClassCRCStatic(0xBFC64EFBu));
    EXPECT_EQ(object.GetObjectClassCRC(), 0x0C75B172u);
    EXPECT_STREQ(object.GetObjectClassName(), "Scene");
    EXPECT_EQ(scene.getObjectKind(), 6u);
    EXPECT_EQ(BaseObject().getObjectKind(), 11u);

    // IsClass compares the literal's address; IsClassCmp the text, any case.
    char copy[8];
    std::strcpy(copy, "Scene");
    EXPECT_TRUE(object.IsClass(Scene::GetClassNameStatic()));
    EXPECT_TRUE(object.IsClass(BaseObject::GetClassNameStatic()));
    EXPECT_FALSE(object.IsClass(copy));
    EXPECT_TRUE(object.IsClassCmp("SCENE"));
    EXPECT_TRUE(object.IsClassCmp("baseobject"));
    EXPECT_FALSE(object.IsClassCmp("Actor"));
    EXPECT_FALSE(object.IsClassCmp(nullptr));

    IRTTIObject root;
    EXPECT_FALSE(root.IsClassCRC(0xBFC64EFBu));
    EXPECT_EQ(root.CreateNewObject(), nullptr);
}

TEST(ObjectIdentity, CastsAndCreation)
{
    TestCircle circle;
    IRTTIObject* object = &circle;
    EXPECT_EQ(object->DynamicCast<TestShape>(TestShape::GetClassCRCStatic()), &circle);
    EXPECT_EQ(object->DynamicCast<TestPolygon>(TestPolygon::GetClassCRCStatic()), nullptr);
    EXPECT_EQ(IRTTIObject::SafeDynamicCast<TestShape>(static_cast<IRTTIObject*>(nullptr), 0u), nullptr);
    EXPECT_EQ(IRTTIObject::SafeDynamicCast<TestCircle>(object, TestCircle::GetClassCRCStatic()), &circle);

    IRTTIObject* made = circle.CreateNewObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), TestCircle::GetClassCRCStatic());
    delete made;
    EXPECT_EQ(Abstract::CreateNewObjectStatic(), nullptr);

    alignas(8) char memory[sizeof(TestCircle)];
    TestCircle* placed = TestCircle::CreatePlacementNewObjectStatic(memory);
    EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(memory));
    placed->~TestCircle();
}

TEST(ObjectIdentity, FactoryRegistersAndCreatesById)
{
    ObjectFactory factory("identityTestFactory");
    factory.RegisterObject<TestCircle>(TestCircle::GetClassCRCStatic());
    factory.RegisterObjectTemplate<TestPolygon, TestPoint>(TestPolygon::GetClassCRCStatic());
    ASSERT_EQ(factory.getClassCount(), 2u);

    const ObjectFactory::ClassInfo* info = factory.getClassInfo(TestCircle::GetClassCRCStatic());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_classCRC, TestCircle::GetClassCRCStatic());
    EXPECT_EQ(info->m_alignment, 8u);
    EXPECT_EQ(info->m_size, sizeof(TestCircle));
    EXPECT_EQ(info->m_templateArgName, nullptr);
    EXPECT_EQ(info->m_className, TestCircle::GetClassNameStatic());
    EXPECT_TRUE(info->m_isClassCRC(TestShape::GetClassCRCStatic()));

    TestShape* shape = factory.CreateObject<TestShape>(TestCircle::GetClassCRCStatic());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetObjectClassCRC(), TestCircle::GetClassCRCStatic());
    delete shape;
    EXPECT_EQ(factory.CreateObject<TestShape>(StringID("Nothing").getId()), nullptr);
    // A registered class that is not a T is not handed out as one.
    EXPECT_EQ(factory.CreateObject<TestPolygon>(TestCircle::GetClassCRCStatic()), nullptr);

    // Registering an id again: the later registration wins.
    factory.RegisterObject<TestPolygon>(TestCircle::GetClassCRCStatic());
    EXPECT_EQ(factory.getClassCount(), 3u);
    IRTTIObject* later = factory.CreateObject<IRTTIObject>(TestCircle::GetClassCRCStatic());
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetObjectClassCRC(), TestPolygon::GetClassCRCStatic());
    delete later;
}

bool isListed(const ObjectFactory* factory)
{
    for (ObjectFactory* listed : ObjectFactory::s_factoryList)
        if (listed == factory)
            return true;
    return false;
}

TEST(ObjectIdentity, FactoryList)
{
    EXPECT_STREQ(ObjectFactory::s_globalFactory.getName().cStr(), "globalFactory");
    EXPECT_FALSE(isListed(&ObjectFactory::s_globalFactory));
    EXPECT_EQ(ObjectFactory::s_globalFactory.getClassCount(), 0u);

    const u32 before = ObjectFactory::s_factoryList.size();
    auto* first = new ObjectFactory("listTestFactory");
    {
        // Same name: not listed; destroying it leaves the first listed.
        ObjectFactory second("listTestFactory");
        EXPECT_FALSE(isListed(&second));
        ObjectFactory otherCase("LISTTESTFACTORY");
        EXPECT_TRUE(isListed(&otherCase));
    }
    EXPECT_TRUE(isListed(first));
    EXPECT_EQ(ObjectFactory::s_factoryList.size(), before + 1);
    delete first;
    EXPECT_EQ(ObjectFactory::s_factoryList.size(), before);
}

TEST(ObjectIdentity, BaseObjectLivesInTheIdServer)
{
    // Without an id server the reference stays 0 and nothing is touched.
    {
        BaseObject loose;
        EXPECT_EQ(loose.getRef().getValue(), 0u);
    }

    ThreadInfo::registerThreadEngineIndex(0);
    {
        IdServer server;
        u32 handle = 0;
        {
            BaseObject* object = BaseObject::CreateNewObjectStatic();
            ASSERT_NE(object, nullptr);
            handle = object->getRef().getValue();
            EXPECT_NE(handle, 0u);
            EXPECT_EQ(server.getObject(handle), object);
            delete object;
        }
        EXPECT_EQ(server.getObject(handle), nullptr);

        // A copy is an object of its own: its handle is not the original's,
        // and letting it go leaves the original registered.
        BaseObject original;
        {
            BaseObject copy(original);
            EXPECT_NE(copy.getRef().getValue(), original.getRef().getValue());
            EXPECT_EQ(server.getObject(copy.getRef().getValue()), &copy);
            BaseObject assigned;
            const u32 assignedHandle = assigned.getRef().getValue();
            assigned = original;
            EXPECT_EQ(assigned.getRef().getValue(), assignedHandle);
        }
        EXPECT_EQ(server.getObject(original.getRef().getValue()), &original);
    }
    ThreadInfo::unregisterThreadEngineIndex();
}
} // namespace
} // namespace ZOR
