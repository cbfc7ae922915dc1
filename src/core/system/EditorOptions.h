#pragma once

#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/memory/Memory.h"
#include "core/types.h"

// Defaults of the in-engine editing tools, held by the engine configuration
// object. The game build only constructs these records (the tools that read
// and edit them are not part of it), so their fields are known by position
// and type; each constructor sets the defaults below.

namespace ZOR
{
struct EditorOptions
{
    EditorOptions();

    f32 m_value1;                               // 0.2
    bool m_value2;                              // true
    f32 m_value3;                               // 0.1
    f32 m_value4;                               // 200.0
    f32 m_value5;                               // 0.5
    f32 m_value6;                               // 0.1
    f32 m_value7;                               // 25.0
    f32 m_value8;                               // 10.0
    bool m_value9;                              // false
    vector<u32, MemoryId::mId_Vector> m_list10; // empty
    bool m_value11;                             // false
    bool m_value12;                             // false
    bool m_value13;                             // false
};

struct EditorPolylineOptions
{
    EditorPolylineOptions();

    f32 m_value1;   // 6.0
    bool m_value2;  // false
    Color m_color3; // white (1, 1, 1, 1)
    Color m_color4; // black (0, 0, 0, 1)
    u32 m_value5;   // 0
    f32 m_value6;   // 0.6
    u32 m_value7;   // 0
    f32 m_value8;   // 1.0
    Color m_color9; // green (0, 1, 0, 1)
    bool m_value10; // true
    bool m_value11; // false
    bool m_value12; // false
    bool m_value13; // true
    bool m_value14; // true
    bool m_value15; // true
    bool m_value16; // true
};

struct EditorSnapOptions
{
    EditorSnapOptions();

    bool m_value1; // true
    f32 m_value2;  // 22.5
    bool m_value3; // false
    bool m_value4; // true
    bool m_value5; // true
    f32 m_value6;  // 0.5
    bool m_value7; // false
    bool m_value8; // false
    bool m_value9; // false
};
} // namespace ZOR
