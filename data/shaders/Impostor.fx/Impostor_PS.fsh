#version 100
// Impostor pixel program: the impostor's picture on unit 0 times the vertex
// colour.
precision mediump float;

uniform sampler2D o_x_s0_ps_xImpostor;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    gl_FragColor = texture2D(o_x_s0_ps_xImpostor, v_uv) * v_color;
}
