#version 100
// Mask vertex program. Registers: 0-3 world x view x projection (register i
// = column i of the row-vector matrix); 4-5 UV transform of set 0; 12 global
// colour.
attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C4_vs_xUVTransform0[2];
uniform vec4 o_x_C12_vs_xGlobalColor;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec4 position = vec4(_xPOSITION.xyz, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
    v_color = _xCOLOR0 * o_x_C12_vs_xGlobalColor;
    vec3 h = vec3(_xTEXCOORD0, 1.0);
    v_uv = vec2(dot(o_x_C4_vs_xUVTransform0[0].xyz, h), dot(o_x_C4_vs_xUVTransform0[1].xyz, h));
}
