#version 100
// Glyph vertex program. Registers: 0-3 world x view x projection (register i
// = column i of the row-vector matrix); 12 global colour; 13 depth-inject
// value (d, d, d, 1), d a window depth in 0..1.
attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec4 position = vec4(_xPOSITION.xyz, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    v_color = _xCOLOR0 * o_x_C12_vs_xGlobalColor;
    v_uv = _xTEXCOORD0;
}
