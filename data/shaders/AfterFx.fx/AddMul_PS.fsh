#version 100
// Unit 0 times the vertex colour.
precision mediump float;

uniform sampler2D o_x_s0_ps_xSource;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    gl_FragColor = texture2D(o_x_s0_ps_xSource, v_uv) * v_color;
}
