#version 100
// Default pixel program: vertex colour times the diffuse texture (unit 0),
// with an optional separate alpha texture (unit 4, second UV set), alpha
// test, saturation and static fog. Registers: 5 = (0, alpha-test threshold,
// saturation, 0); 6 = static fog colour (alpha = fog amount).
precision mediump float;

uniform vec4 o_x_C5_ps_xAlphaTestSaturation;
uniform vec4 o_x_C6_ps_xStaticFog;
#ifdef TEXTURE
uniform sampler2D o_x_s0_ps_xDiffuse;
#endif
#ifdef SEPARATE_ALPHA
uniform sampler2D o_x_s4_ps_xSeparateAlpha;
#endif

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;

void main()
{
    vec4 color = v_color;
#ifdef TEXTURE
    color *= texture2D(o_x_s0_ps_xDiffuse, v_uv0);
#endif
#ifdef SEPARATE_ALPHA
    color.a *= texture2D(o_x_s4_ps_xSeparateAlpha, v_uv1).a;
#endif
#ifdef ALPHA_TEST
    if (color.a < o_x_C5_ps_xAlphaTestSaturation.y)
        discard;
#endif
#ifdef SATURATION
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    color.rgb = mix(vec3(grey), color.rgb, o_x_C5_ps_xAlphaTestSaturation.z);
#endif
#ifdef STATIC_FOG
    color.rgb = mix(color.rgb, o_x_C6_ps_xStaticFog.rgb, o_x_C6_ps_xStaticFog.a);
#endif
    gl_FragColor = color;
}
