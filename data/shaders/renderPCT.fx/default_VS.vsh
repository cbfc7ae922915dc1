#version 100
// Default vertex program: position, colour and up to two texture coordinate
// sets, optionally skinned. Registers (four floats each):
//   0-3    world x view x projection: register i holds column i of the
//          row-vector matrix, so clip component i = dot(register i, position)
//   4-5    UV transform of set 0: u' = dot(register 4.xyz, (u, v, 1)),
//          v' = dot(register 5.xyz, (u, v, 1))
//   6-9    world matrix, laid out like registers 0-3
//   10-11  UV transform of set 1
//   12     global colour
//   13     depth-inject value (d, d, d, 1), d a window depth in 0..1
//   14     fluid parameters
//   15-20  fog boxes, three registers each: box centre x, y, 0, 0; camera
//          z minus its fog offset, far depth, 1 / depth range, 1; near alpha,
//          far alpha, 1, 1 (all zero when no box touches the primitive)
//   30..   bone palette: three registers (columns 0 to 2) per bone, for
//          ZOR_SKIN_BONES bones. The adapter defines ZOR_SKIN_BONES when it
//          compiles the program, from the vertex uniform vectors the
//          context offers; everything else here lives in registers 0-29.

attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
#ifdef TEXTURE
attribute vec2 _xTEXCOORD0;
#endif
#ifdef TEXTUREUV2
attribute vec2 _xTEXCOORD1;
#endif
#ifdef SKINNING
// Up to four influences: palette indices and weights as normalised bytes;
// the weights of a skinned vertex add up to 1, all zero for a vertex that no
// bone moves.
attribute vec4 _xBLENDINDICES;
attribute vec4 _xBLENDWEIGHT;
#endif

uniform vec4 o_x_C0_vs_xWorldViewProj[4];
uniform vec4 o_x_C4_vs_xUVTransform0[2];
uniform vec4 o_x_C10_vs_xUVTransform1[2];
uniform vec4 o_x_C12_vs_xGlobalColor;
uniform vec4 o_x_C13_vs_xZInject;
uniform vec4 o_x_C6_vs_xWorld[3];
// The fog-box defines never reach a variant key (the engine narrows them
// away), so every variant applies the boxes from their registers.
uniform vec4 o_x_C15_vs_xFog0[3];
uniform vec4 o_x_C18_vs_xFog1[3];
#ifdef SKINNING
#ifndef ZOR_SKIN_BONES
// What fits the 128 vectors every OpenGL ES 2.0 context has: 30 + 3 x 32.
#define ZOR_SKIN_BONES 32
#endif
uniform vec4 o_x_C30_vs_xBones[ZOR_SKIN_BONES * 3];
#endif

varying vec4 v_color;
varying vec2 v_uv0;
varying vec2 v_uv1;
// World x, y minus the centre of fog box 1 (xy) and box 2 (zw), and each
// box's fog alpha at the vertex's depth.
varying vec4 v_fog;
varying vec2 v_fogAlpha;

vec2 transformUV(vec2 uv, vec4 row0, vec4 row1)
{
    vec3 h = vec3(uv, 1.0);
    return vec2(dot(row0.xyz, h), dot(row1.xyz, h));
}

// A fog box's alpha at a world depth: the far alpha at and beyond its far
// depth, the near alpha at and before its near depth, linear between; a box
// whose depths are equal has the near alpha everywhere.
float fogAlpha(vec4 depths, vec4 alphas, float worldZ)
{
    float depth = abs(depths.x - worldZ);
    float t = depths.z == 0.0 ? 1.0 : clamp((depths.y - depth) * depths.z, 0.0, 1.0);
    return mix(alphas.y, alphas.x, t);
}

#ifdef SKINNING
// The position moved by palette bone 'index' (a byte read as a normalised
// float); an index past the palette reads its last bone.
vec3 boneMove(float index, vec4 position)
{
    int first = int(min(floor(index * 255.0 + 0.5), float(ZOR_SKIN_BONES - 1))) * 3;
    return vec3(dot(o_x_C30_vs_xBones[first], position), dot(o_x_C30_vs_xBones[first + 1], position),
                dot(o_x_C30_vs_xBones[first + 2], position));
}
#endif

void main()
{
    vec4 position = vec4(_xPOSITION.xyz, 1.0);
#ifdef SKINNING
    // Every influence moves the vertex by its weight; what the weights leave
    // of 1 keeps the unmoved position.
    vec4 weights = _xBLENDWEIGHT;
    vec3 skinned = position.xyz * (1.0 - (weights.x + weights.y + weights.z + weights.w));
    skinned += boneMove(_xBLENDINDICES.x, position) * weights.x;
    skinned += boneMove(_xBLENDINDICES.y, position) * weights.y;
    skinned += boneMove(_xBLENDINDICES.z, position) * weights.z;
    skinned += boneMove(_xBLENDINDICES.w, position) * weights.w;
    position = vec4(skinned, 1.0);
#endif
    gl_Position = vec4(dot(o_x_C0_vs_xWorldViewProj[0], position), dot(o_x_C0_vs_xWorldViewProj[1], position),
                       dot(o_x_C0_vs_xWorldViewProj[2], position), dot(o_x_C0_vs_xWorldViewProj[3], position));
#ifdef ZINJECT
    // The injected window depth becomes clip space.
    gl_Position.z = (o_x_C13_vs_xZInject.x * 2.0 - 1.0) * gl_Position.w;
#endif
    v_color = _xCOLOR0 * o_x_C12_vs_xGlobalColor;
    v_uv0 = vec2(0.0);
    v_uv1 = vec2(0.0);
#ifdef TEXTURE
    v_uv0 = transformUV(_xTEXCOORD0, o_x_C4_vs_xUVTransform0[0], o_x_C4_vs_xUVTransform0[1]);
#ifdef UV2
#ifdef TEXTUREUV2
    v_uv1 = transformUV(_xTEXCOORD1, o_x_C10_vs_xUVTransform1[0], o_x_C10_vs_xUVTransform1[1]);
#else
    v_uv1 = transformUV(_xTEXCOORD0, o_x_C10_vs_xUVTransform1[0], o_x_C10_vs_xUVTransform1[1]);
#endif
#endif
#endif
    vec3 world = vec3(dot(o_x_C6_vs_xWorld[0], position), dot(o_x_C6_vs_xWorld[1], position),
                      dot(o_x_C6_vs_xWorld[2], position));
    v_fog = vec4(world.xy - o_x_C15_vs_xFog0[0].xy, world.xy - o_x_C18_vs_xFog1[0].xy);
    v_fogAlpha = vec2(fogAlpha(o_x_C15_vs_xFog0[1], o_x_C15_vs_xFog0[2], world.z),
                      fogAlpha(o_x_C18_vs_xFog1[1], o_x_C18_vs_xFog1[2], world.z));
}
