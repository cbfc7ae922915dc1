#version 100
// Full-screen pass: position through registers 0-3 (world x view x
// projection, one row per register), colour times the global colour
// (register 12), one texture coordinate set passed through.
attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C12_vs_xGlobalColor;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec4 position = vec4(_xPOSITION.xyz, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
    v_color = _xCOLOR0 * o_x_C12_vs_xGlobalColor;
    v_uv = _xTEXCOORD0;
}
