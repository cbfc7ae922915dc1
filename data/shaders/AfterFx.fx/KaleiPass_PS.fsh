#version 100
// Kaleidoscope: the scene copy (unit 1) folded into the lower-left quarter.
precision mediump float;

uniform sampler2D o_x_s1_ps_xScene;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec2 uv = 0.5 - abs(v_uv - 0.5);
    gl_FragColor = texture2D(o_x_s1_ps_xScene, uv) * v_color;
}
