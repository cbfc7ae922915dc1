#version 100
// Glyph pixel program: the atlas (unit 0) gives the glyph coverage in alpha.
// OUTLINE: the atlas holds the glyph in red and glyph plus outline in alpha;
// the outline is drawn black under the glyph colour.
// GRADIENT: register 0 = (start v, 1 / (end v - start v), 0, 0), register 1
// = the colour reached at the end; the vertex colour blends into it along
// the glyph's texture v.
precision mediump float;

uniform sampler2D o_x_s0_ps_xFont;
uniform vec4 o_x_C0_ps_xGradient;
uniform vec4 o_x_C1_ps_xGradientColor;

varying vec4 v_color;
varying vec2 v_uv;

void main()
{
    vec4 texel = texture2D(o_x_s0_ps_xFont, v_uv);
    vec4 color = v_color;
#ifdef GRADIENT
    float t = clamp((v_uv.y - o_x_C0_ps_xGradient.x) * o_x_C0_ps_xGradient.y, 0.0, 1.0);
    color = mix(color, o_x_C1_ps_xGradientColor, t);
#endif
#ifdef OUTLINE
    color.rgb *= texel.r;
#endif
    color.a *= texel.a;
    gl_FragColor = color;
}
