#version 100
// Movie pixel program: the frame on unit 0; with USE_ALPHA_TEXTURE the alpha
// comes from the red channel of the texture on unit 1.
precision mediump float;

uniform sampler2D o_x_s0_ps_xFrame;
#ifdef USE_ALPHA_TEXTURE
uniform sampler2D o_x_s1_ps_xAlpha;
#endif

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec4 color = texture2D(o_x_s0_ps_xFrame, v_uv);
#ifdef USE_ALPHA_TEXTURE
    color.a = texture2D(o_x_s1_ps_xAlpha, v_uv).r;
#endif
    gl_FragColor = color * v_color;
}
