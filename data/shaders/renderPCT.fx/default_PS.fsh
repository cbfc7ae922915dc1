#version 100
// Default pixel program: vertex colour times the diffuse texture, with the
// optional layers the material selects. Registers (four floats each):
//   0      outline colour (rgb) and size
//   1      outline parameter, outline offset (size x 0.5 x scale), 0, 0
//   2-4    colour-mask colours (red, green and blue channel of the mask)
//   5      0, alpha-test threshold, saturation, 0
//   6      static fog colour (alpha: fog amount)
//   7      screen width, height, 1 / width, 1 / height
//   8-11   fog boxes, two registers each: 1 / fade size x, y, inner half
//          size x, y; the primitive's fog colour (zero when no box touches)
//   12     zero
//   13     reflection parameter
// Texture units: 0 diffuse, 2 and 10 blend textures, 4 separate alpha,
// 5 colour mask.
precision mediump float;

uniform vec4 o_x_C0_ps_xOutline[2];
uniform vec4 o_x_C2_ps_xColorMask[3];
uniform vec4 o_x_C5_ps_xAlphaTestSaturation;
uniform vec4 o_x_C6_ps_xStaticFog;
uniform vec4 o_x_C7_ps_xScreenSize;
// The fog-box defines never reach a variant key (the engine narrows them
// away), so every variant applies the boxes from their registers.
uniform vec4 o_x_C8_ps_xFogColors[4];
uniform vec4 o_x_C13_ps_xReflection;
#ifdef TEXTURE
uniform sampler2D o_x_s0_ps_xDiffuse;
#endif
#ifdef SEPARATE_ALPHA
uniform sampler2D o_x_s4_ps_xSeparateAlpha;
#endif
#ifdef BLEND_TEXTURE
uniform sampler2D o_x_s2_ps_xBlend0;
uniform sampler2D o_x_s10_ps_xBlend1;
#endif
#ifdef COLOR_MASK
uniform sampler2D o_x_s5_ps_xColorMask;
#endif

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
varying vec4 v_fog;
varying vec2 v_fogAlpha;

// How much of a fog box covers the pixel, from its offset to the box centre:
// 1 inside the inner box, falling linearly to 0 across the margin, 0 beyond
// it; an axis without margin ends sharply at the box.
float fogCover(vec2 offset, vec4 shape)
{
    vec2 past = abs(offset) - shape.zw;
    float x = shape.x > 0.0 ? clamp(1.0 - past.x * shape.x, 0.0, 1.0) : step(past.x, 0.0);
    float y = shape.y > 0.0 ? clamp(1.0 - past.y * shape.y, 0.0, 1.0) : step(past.y, 0.0);
    return x * y;
}

void main()
{
    vec4 color = v_color;
#ifdef TEXTURE
    vec4 texel = texture2D(o_x_s0_ps_xDiffuse, v_uv0);
#ifdef OUTLINE
    // The outline: the strongest alpha around the pixel, drawn under it.
    vec2 d = o_x_C0_ps_xOutline[1].y * o_x_C7_ps_xScreenSize.zw;
    float around = max(max(texture2D(o_x_s0_ps_xDiffuse, v_uv0 + vec2(d.x, 0.0)).a,
                           texture2D(o_x_s0_ps_xDiffuse, v_uv0 - vec2(d.x, 0.0)).a),
                       max(texture2D(o_x_s0_ps_xDiffuse, v_uv0 + vec2(0.0, d.y)).a,
                           texture2D(o_x_s0_ps_xDiffuse, v_uv0 - vec2(0.0, d.y)).a));
    texel = vec4(mix(o_x_C0_ps_xOutline[0].rgb, texel.rgb, texel.a), max(texel.a, around));
#endif
#ifdef BLEND_TEXTURE
    vec4 blend0 = texture2D(o_x_s2_ps_xBlend0, v_uv0);
    vec4 blend1 = texture2D(o_x_s10_ps_xBlend1, v_uv0);
    texel.rgb = mix(texel.rgb, blend0.rgb * blend1.rgb, blend0.a);
#endif
    color *= texel;
#endif
#ifdef SEPARATE_ALPHA
    color.a *= texture2D(o_x_s4_ps_xSeparateAlpha, v_uv1).a;
#endif
#ifdef COLOR_MASK
    vec4 mask = texture2D(o_x_s5_ps_xColorMask, v_uv0);
    vec3 tint = o_x_C2_ps_xColorMask[0].rgb * mask.r + o_x_C2_ps_xColorMask[1].rgb * mask.g +
                o_x_C2_ps_xColorMask[2].rgb * mask.b;
    color.rgb = mix(color.rgb, color.rgb * tint, clamp(mask.r + mask.g + mask.b, 0.0, 1.0));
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
    color.rgb = mix(color.rgb, o_x_C8_ps_xFogColors[1].rgb,
                    v_fogAlpha.x * fogCover(v_fog.xy, o_x_C8_ps_xFogColors[0]));
    color.rgb = mix(color.rgb, o_x_C8_ps_xFogColors[3].rgb,
                    v_fogAlpha.y * fogCover(v_fog.zw, o_x_C8_ps_xFogColors[2]));
#ifdef REFLECTION
    color.a *= o_x_C13_ps_xReflection.x;
#endif
    gl_FragColor = color;
}
