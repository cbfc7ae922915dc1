#pragma once

// A payload field of an event: the member m_<name> with its constructor
// default, a getter and a setter. Events carry no behaviour: senders fill
// fields, receivers read them (and answer into query fields). The member
// stands where the macro does, so a class's fields keep their order; the
// class is left in its protected section.
#define ZOR_EVENT_FIELD(Type, Name, name, ...)                                                                         \
public:                                                                                                                \
    Type const& get##Name() const                                                                                      \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void set##Name(Type const& value)                                                                                  \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    Type m_##name = __VA_ARGS__;
