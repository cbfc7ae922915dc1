#version 100
// Merged effect pass: every enabled effect in one full-screen pass.
// Units: 0 the blur result, 1 the scene copy, 2 the refraction buffer.
// Registers (zero when the effect is off):
//  0 glow intensity, glow fade, blur fade, colour-setting fade
//  1 refraction fade / 255, negative fade, old-TV fade, noise fade
//  2 first tone value, tone scale
//  3-5 colour setting: c' = c * C3 + grey(c) * C4 + C5
//  6 tile scale t         7 mosaic: e/W, W/e, e/2W, H/W
//  8 fish-eye: first value, fade, second value
//  9 mirror: mx, my, x sign, y sign
// 10 old TV: intensity, scale, grain, flash
// 11 noise: 1 - frac(time), amount, size / 10, 10 / size
// The effects whose define the engine narrows away are driven by their
// registers; the scene copy is read whenever one of the scene effects is on.
precision mediump float;

uniform vec4 o_x_C0_ps_xAfterFx[12];
uniform sampler2D o_x_s0_ps_xBlur;
uniform sampler2D o_x_s1_ps_xScene;
uniform sampler2D o_x_s2_ps_xRefraction;

varying vec4 v_color;
varying vec2 v_uv;

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    vec4 r0 = o_x_C0_ps_xAfterFx[0];
    vec4 r1 = o_x_C0_ps_xAfterFx[1];
    vec4 r6 = o_x_C0_ps_xAfterFx[6];
    vec4 r7 = o_x_C0_ps_xAfterFx[7];
    vec4 r8 = o_x_C0_ps_xAfterFx[8];
    vec4 r9 = o_x_C0_ps_xAfterFx[9];
    vec4 r10 = o_x_C0_ps_xAfterFx[10];
    vec4 r11 = o_x_C0_ps_xAfterFx[11];
    bool scene = (r0.w + r1.x + r1.y + r1.z + r1.w + r6.x + r7.y + abs(r9.z) + r8.y + r11.x) != 0.0;

    vec2 uv = v_uv;
    // Mirror: the half beyond the axis shows the other half.
    if (r9.z != 0.0)
    {
        vec2 axis = abs(r9.xy);
        if ((uv.x - axis.x) * r9.z > 0.0)
            uv.x = 2.0 * axis.x - uv.x;
        if ((uv.y - axis.y) * r9.w > 0.0)
            uv.y = 2.0 * axis.y - uv.y;
    }
    // Fish-eye: radial distortion about the centre, weighted by its fade.
    if (r8.y != 0.0)
    {
        vec2 c = uv - 0.5;
        float d = length(c);
        vec2 bent = 0.5 + c * pow(max(d * 2.0, 0.0001), r8.x - 1.0) * r8.z;
        uv = mix(uv, bent, r8.y);
    }
    // Mosaic: the centre of the cell (e / W wide, e / H high).
    if (r7.y != 0.0)
    {
        vec2 cell = vec2(r7.x, r7.x / max(r7.w, 0.0001));
        uv = (floor(uv / cell) + 0.5) * cell;
    }
    // Tile: the scene was copied shrunk by t into the lower-left corner.
    if (r6.x != 0.0)
        uv = fract(uv / r6.x) * r6.x;
    // Refraction: the refraction buffer's red and green bend the look-up.
    if (r1.x != 0.0)
    {
        vec4 bend = texture2D(o_x_s2_ps_xRefraction, v_uv);
        uv += (bend.rg - 0.5) * bend.a * r1.x * 8.0;
    }

    vec4 color = vec4(0.0);
    if (scene)
        color = texture2D(o_x_s1_ps_xScene, uv);
#ifdef BLUR
    vec4 blur = texture2D(o_x_s0_ps_xBlur, v_uv);
    if (scene)
        color.rgb = mix(color.rgb, blur.rgb, r0.z);
    else
        color = vec4(blur.rgb, r0.z);
#endif
#ifdef GLOW
    vec4 glow = texture2D(o_x_s0_ps_xBlur, v_uv);
    vec4 r2 = o_x_C0_ps_xAfterFx[2];
    if (r2.y != 0.0)
        glow.rgb = max(glow.rgb - r2.x, 0.0) / (1.0 + r2.y);
    if (scene)
        color.rgb += glow.rgb * r0.x * r0.y;
    else
        color = vec4(glow.rgb * r0.x, r0.y);
#endif
#ifdef COLOR_CORRECTION
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    vec3 corrected = color.rgb * o_x_C0_ps_xAfterFx[3].rgb + grey * o_x_C0_ps_xAfterFx[4].rgb +
                     o_x_C0_ps_xAfterFx[5].rgb;
    color.rgb = mix(color.rgb, corrected, r0.w);
#endif
    // Negative.
    color.rgb = mix(color.rgb, 1.0 - color.rgb, r1.y);
    // Old TV: grey scan lines with a flash fading over the period.
    if (r1.z != 0.0)
    {
        float tvGrey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
        float line = 1.0 - r10.y * step(0.5, fract(gl_FragCoord.y * 0.5));
        vec3 tv = vec3(tvGrey) * line * (1.0 - r10.x) + r10.z * r10.w;
        color.rgb = mix(color.rgb, tv, r1.z);
    }
    // Noise: grain that moves with the time.
    if (r1.w != 0.0)
    {
        float n = hash(floor(gl_FragCoord.xy * r11.w) + r11.x) - 0.5;
        color.rgb += n * r11.y * r1.w;
    }
    gl_FragColor = color * v_color;
}
