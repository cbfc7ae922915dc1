#pragma once

// A system adapter with a settable clock that answers and counts message
// boxes, installed for the life of the object.

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"

namespace ZOR::statemachinetest
{
class TestClock : public SystemAdapter
{
public:
    TestClock()
    {
        m_previous = Singletons::m_this->m_systemAdapter;
        Singletons::m_this->m_systemAdapter = this;
    }
    ~TestClock() override { Singletons::m_this->m_systemAdapter = m_previous; }

    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return m_time; }
    ZOR_MESSAGEBOX_RESULT messageBox(const String8&, const String8&, u32) override
    {
        ++m_boxes;
        return m_answer;
    }

    f64 m_time = 0.0;
    u32 m_boxes = 0;
    ZOR_MESSAGEBOX_RESULT m_answer = ZOR_MESSAGEBOX_RESULT_OK;

private:
    SystemAdapter* m_previous = nullptr;
};
} // namespace ZOR::statemachinetest
