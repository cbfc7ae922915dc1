#pragma once

// Shared harness of the game's event tests: a table row per class, golden
// payload bytes written by hand, and the checks every class goes through
// (identity and class tests, golden bytes in both binary forms, round trips,
// creation from data by class id, delivery). A test file defines its table
// and instantiates the checks with GAME_EVENT_CATALOGUE_TESTS.

#include "BigEndianBytes.h"

#include "core/object/ObjectFactory.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
class Event;
}

namespace GameEventTests
{
using ZOR::u32;
using ZOR::u8;
using Bytes = std::vector<u8>;

// The payload as the binary serializers lay it out, written by hand.
// sizeRecords: the serializer records sizes (the load-in-place form), so
// every nested record is preceded by its "sizeof" word.
struct PayloadWriter
{
    BigEndianWriter out;
    bool sizeRecords = false;

    PayloadWriter& u(u32 v)
    {
        out.u(v);
        return *this;
    }
    PayloadWriter& i(ZOR::i32 v) { return u(static_cast<u32>(v)); }
    PayloadWriter& f(ZOR::f32 v)
    {
        out.f(v);
        return *this;
    }
    PayloadWriter& b(bool v) { return u(v ? 1u : 0u); }
    PayloadWriter& u16(ZOR::u16 v)
    {
        out.bytes.push_back(static_cast<u8>(v >> 8));
        out.bytes.push_back(static_cast<u8>(v));
        return *this;
    }
    PayloadWriter& text(const char* t)
    {
        out.text(t);
        return *this;
    }
    PayloadWriter& v2(ZOR::f32 x, ZOR::f32 y) { return f(x).f(y); }
    PayloadWriter& v3(ZOR::f32 x, ZOR::f32 y, ZOR::f32 z) { return f(x).f(y).f(z); }
    // The "sizeof" word of a nested record or object (its C++ size).
    PayloadWriter& record(u32 size) { return sizeRecords ? u(size) : *this; }
};

struct GameEventCase
{
    const char* name;
    u32 classId;
    u32 size;
    ZOR::Event* (*create)();
    // Registers the class in a factory; null for classes only code creates.
    void (*registerIn)(ZOR::ObjectFactory&);
    // The name (GetClassNameStatic) of the class and of each identity base,
    // up to Event.
    std::vector<const char*> chain;
    // The class's own payload of a default object, after the base's.
    void (*golden)(PayloadWriter&);
    // Moves every payload field away from its default (null: no own payload).
    void (*fill)(ZOR::Event&);
    // The "sizeof" word of the load-in-place form when it is not the class's
    // size (classes that keep Event's Serialize record an Event's); 0: size.
    u32 recordedSize = 0;
};

template <typename... C>
std::vector<const char*> chainOf()
{
    return {C::GetClassNameStatic()...};
}

template <typename C>
ZOR::Event* createEvent()
{
    return C::CreateNewObjectStatic();
}

template <typename C>
void registerEvent(ZOR::ObjectFactory& factory)
{
    factory.RegisterObject<C>(C::GetClassCRCStatic());
}

// A class that data may hold: C, then its identity bases up to Event.
#define GAME_EVENT(C, golden, fill, ...)                                                                               \
    ::GameEventTests::GameEventCase                                                                                    \
    {                                                                                                                  \
#C, C::GetClassCRCStatic(), static_cast < ::ZOR::u32>(sizeof(C)), &::GameEventTests::createEvent < C>,         \
            &::GameEventTests::registerEvent < C>, ::GameEventTests::chainOf < C, __VA_ARGS__>(), golden, fill         \
    }
// A class only code creates (not registered in any factory).
#define GAME_EVENT_CODE_ONLY(C, golden, fill, ...)                                                                     \
    ::GameEventTests::GameEventCase                                                                                    \
    {                                                                                                                  \
#C, C::GetClassCRCStatic(), static_cast < ::ZOR::u32>(sizeof(C)), &::GameEventTests::createEvent < C>,         \
            nullptr, ::GameEventTests::chainOf < C, __VA_ARGS__>(), golden, fill                                       \
    }
// A class that data may hold and that keeps Event's Serialize: no own
// payload, held exactly as a plain Event.
#define GAME_EVENT_AS_PLAIN_EVENT(C)                                                                                   \
    ::GameEventTests::GameEventCase                                                                                    \
    {                                                                                                                  \
#C, C::GetClassCRCStatic(), static_cast < ::ZOR::u32>(sizeof(C)), &::GameEventTests::createEvent < C>,         \
            &::GameEventTests::registerEvent < C>, ::GameEventTests::chainOf < C, ::ZOR::Event>(),                     \
            &::GameEventTests::noPayload, nullptr, static_cast < ::ZOR::u32>(sizeof(::ZOR::Event))                     \
    }
// Own payload of a class with none.
inline void noPayload(PayloadWriter&) {}

// Fills the fields of a C from a statement on x, the event as a C.
#define FILL(C, ...)                                                                                                   \
    [](::ZOR::Event& e)                                                                                                \
    {                                                                                                                  \
        auto& x = static_cast<C&>(e);                                                                                  \
        __VA_ARGS__;                                                                                                   \
    }

// The id field value of "no object / no entry".
constexpr u32 kInvalid = 0xFFFFFFFFu;

// Whether a class answers class tests statically and can be created in place:
// both hold for classes data may hold, neither for classes only code creates.
template <typename T>
concept HasStaticClassTest = requires(u32 id)
{
    T::IsClassCRCStatic(id);
};
template <typename T>
concept HasPlacementCreation = requires(char* memory)
{
    T::CreatePlacementNewObjectStatic(memory);
};

// Counts the events delivered to it.
struct CountingListener : ZOR::IEventListener
{
    void onEvent(ZOR::Event*) override { ++calls; }
    int calls = 0;
};

// The test event factory: the engine's events and the classes that the tests
// register, current (getEventFactory) while it lives.
class TestEventFactory
{
public:
    TestEventFactory();
    ~TestEventFactory();
    TestEventFactory(const TestEventFactory&) = delete;
    TestEventFactory& operator=(const TestEventFactory&) = delete;

    // Registers every class of the table that data may hold.
    void add(const std::vector<GameEventCase>& table);
    template <typename C>
    void add()
    {
        registerEvent<C>(m_factory);
    }
    ZOR::ObjectFactory& get() { return m_factory; }

private:
    ZOR::ObjectFactory m_factory;
    ZOR::ObjectFactory* m_previous;
};

// ---- serializer helpers (bytes without the stream's head)

// The binary serializer (option flags 0x11).
Bytes writeBinary(ZOR::Event& event, u32 flags);
// Reads bytes into the event; false when the read failed or left bytes.
bool readBinary(const Bytes& payload, ZOR::Event& event, u32 flags);
// The load-in-place serializer (option flags 0x19).
Bytes writeInPlace(ZOR::Event& event, u32 flags);
// Reads a load-in-place stream written from the event (whole, with its head)
// into one block, the object made by the class's placement creation; the
// event is destroyed in place and the block freed by the caller through
// destroyInPlace. Null when the read failed.
ZOR::Event* readInPlace(const Bytes& stream, const ZOR::ObjectFactory::ClassInfo& info, u32 flags, u8*& block);
Bytes writeInPlaceStream(ZOR::Event& event, u32 flags);
void destroyInPlace(ZOR::Event* event, u8* block);

// The sender's bytes of a default event.
Bytes defaultSenderBytes();
Bytes golden(const GameEventCase& c, bool sizeRecords);

// ---- the checks, one row at a time

// Class id, name address, class tests against the chain and against
// otherIds (which must all answer false).
void expectIdentity(const GameEventCase& c, const std::vector<const GameEventCase*>& others);
// The default object in both binary forms with the checkpoint (0x8) and
// data-archive (0x80) flags, and the golden bytes read back.
void expectGoldenBytes(const GameEventCase& c);
// Filled values survive a copy through each form; defaults stay defaults.
void expectRoundTrip(const GameEventCase& c);
// Created by class id from the test factory (heap and in place) and read from
// data; classes only code creates are unknown to it.
void expectCreatedFromData(const GameEventCase& c, TestEventFactory& factory);
// Delivered through an actor and by broadcast to listeners registered for
// Event and for the class itself.
void expectDelivered(const GameEventCase& c);

void runOverTable(const std::vector<GameEventCase>& table, void (*check)(const GameEventCase&));
} // namespace GameEventTests

// The checks every class of a table goes through, as tests of Suite.
#define GAME_EVENT_CATALOGUE_TESTS(Suite, table)                                                                       \
    TEST(Suite, IdentityAndClassTestsFollowTheChain)                                                                   \
    {                                                                                                                  \
        std::vector<const ::GameEventTests::GameEventCase*> all;                                                       \
        for (const auto& row : table)                                                                                  \
            all.push_back(&row);                                                                                       \
        for (const auto& row : table)                                                                                  \
            ::GameEventTests::expectIdentity(row, all);                                                                \
    }                                                                                                                  \
    TEST(Suite, DefaultsWriteTheGoldenBytes)                                                                           \
    {                                                                                                                  \
        ::GameEventTests::runOverTable(table, &::GameEventTests::expectGoldenBytes);                                   \
    }                                                                                                                  \
    TEST(Suite, ValuesRoundTrip)                                                                                       \
    {                                                                                                                  \
        ::GameEventTests::TestEventFactory factory;                                                                    \
        factory.add(table);                                                                                            \
        ::GameEventTests::runOverTable(table, &::GameEventTests::expectRoundTrip);                                     \
    }                                                                                                                  \
    TEST(Suite, CreatedByClassIdFromTheFactory)                                                                        \
    {                                                                                                                  \
        ::GameEventTests::TestEventFactory factory;                                                                    \
        factory.add(table);                                                                                            \
        for (const auto& row : table)                                                                                  \
            ::GameEventTests::expectCreatedFromData(row, factory);                                                     \
    }                                                                                                                  \
    TEST(Suite, DeliveredToListenersOfABaseClass)                                                                      \
    {                                                                                                                  \
        ::GameEventTests::TestEventFactory factory;                                                                    \
        factory.add(table);                                                                                            \
        ::GameEventTests::runOverTable(table, &::GameEventTests::expectDelivered);                                     \
    }
