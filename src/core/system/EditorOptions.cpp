#include "core/system/EditorOptions.h"

namespace ZOR
{
EditorOptions::EditorOptions()
    : m_value1(0.2f), m_value2(true), m_value3(0.1f), m_value4(200.0f), m_value5(0.5f), m_value6(0.1f), m_value7(25.0f),
      m_value8(10.0f), m_value9(false), m_list10(), m_value11(false), m_value12(false), m_value13(false)
{
}

EditorPolylineOptions::EditorPolylineOptions()
    : m_value1(6.0f), m_value2(false), m_color3(1.0f, 1.0f, 1.0f, 1.0f), m_color4(0.0f, 0.0f, 0.0f, 1.0f), m_value5(0),
      m_value6(0.6f), m_value7(0), m_value8(1.0f), m_color9(0.0f, 1.0f, 0.0f, 1.0f), m_value10(true), m_value11(false),
      m_value12(false), m_value13(true), m_value14(true), m_value15(true), m_value16(true)
{
}

EditorSnapOptions::EditorSnapOptions()
    : m_value1(true), m_value2(22.5f), m_value3(false), m_value4(true), m_value5(true), m_value6(0.5f), m_value7(false),
      m_value8(false), m_value9(false)
{
}
} // namespace ZOR
