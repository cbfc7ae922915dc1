#pragma once

#include "core/string/String8.h"
#include "core/types.h"
#include "engine/online/Module.h"

// Keeps the operations an owner (a menu, an overlay) started itself and
// polls: each handled operation holds one operation it owns, a state of the
// owner's choosing and a text (what the owner shows while it runs).

namespace ZOR::online
{
template <typename Owner>
class OperationsHandler
{
public:
    class HandledOperation
    {
    public:
        HandledOperation() = default;
        ~HandledOperation() { reset(); }

        HandledOperation(const HandledOperation&) = delete;
        HandledOperation& operator=(const HandledOperation&) = delete;

        // Takes the operation (a previous one is reset first).
        void set(Operation* operation, u32 state, const String8& text)
        {
            reset();
            m_operation = operation;
            m_state = state;
            m_text = text;
        }
        // Cancels and destroys the operation held, clears the state and
        // empties the text.
        void reset()
        {
            if (m_operation)
            {
                m_operation->cancel();
                m_operation->destroy();
                m_operation = nullptr;
            }
            m_state = 0;
            m_text.clear();
        }

        Operation* getOperation() const { return m_operation; }
        bool isFinished() const { return m_operation && m_operation->isFinished(); }
        Operation::Result getResult() const
        {
            return m_operation ? m_operation->getResult() : Operation::Result_Queued;
        }
        Error getError() const { return m_operation ? m_operation->getError() : Error(); }
        u32 getState() const { return m_state; }
        void setState(u32 state) { m_state = state; }
        const String8& getText() const { return m_text; }

    private:
        Operation* m_operation = nullptr;
        u32 m_state = 0;
        String8 m_text;
    };
};
} // namespace ZOR::online
