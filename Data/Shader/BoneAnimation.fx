// BoneAnimation.fx: Skinned meshes: characters, monsters, items on the ground and effect meshes.
//
// Techniques are named by family and by the bones a vertex blends ("Bone0": unskinned, "Bone1":
// one bone, "Bone2": two weighted bones, each index clamped into the palette of 48 matrices).
// Lighting is worked out in the mesh's own space: the renderer hands the light direction (towards
// the light), the shade light and the eye in that space.
// - Env: Diffuse with the specular map (diffuseTex2): a highlight of g_fShininess and the
//   reflection of the environment cube (envTexture), both masked by the map.
// - Blinn0: Diffuse with a plain highlight of g_fShininess (devices without the specular map).
// - Diffuse: ambient, the directional light and the shade light around g_f3ShadePos.
// - MaxDirection: as Diffuse with the light wrapped around the mesh, so faces turned away from it
//   are lit softly rather than left in the ambient.
// - BacklightShadow, MAXShadow: Diffuse and MaxDirection with the directional light darkened by
//   the shadow target (diffuseTex2, read through viewProjTexture), BacklightShadow adding a faint
//   back light from the opposite direction.
// - EdgeBone0, EdgeBone2: the edge overlay: the mesh inflated along its normals by g_fScale, in
//   f4GlobalColor times the overlay texture (diffuseTex2, scrolled by g_f2UV), where the texture
//   of diffuseTex1 shows.
// Every technique multiplies by f4GlobalColor, adds f4SpecularColor, scrolls its texture by g_f2UV
// and fogs by the distance from g_f3FogCenterPos (g_f2FogValue: start factor and slope; g_fNoFog
// of 1 keeps the mesh clear of fog).

float4x4 modelViewProj;
float4x4 viewProjTexture;
float4x4 modelView;
float3 Aci;
float g_fShininess;
float3 g_f3EyePos;
float3 g_f3LightDirection;
float3 g_f3ColorWithIntensity;
float3 g_f3ShadePos;
float g_fShadeDistance;
float4x4 g_boneMatrix[48];
float4 f4GlobalColor;
float4 f4SpecularColor;
texture2D diffuseTex1 : 0;
texture2D diffuseTex2 : 1;
textureCUBE envTexture : 2;
float2 g_f2UV;
float g_fNoFog;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;
float g_fScale;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec2 vScrolled;
out vec3 vPosition;
out vec3 vNormal;
out vec4 vShadowCoord;

mat4 PaletteBone(float index)
{
    return g_boneMatrix[clamp(int(index + 0.5), 0, 47)];
}

// The vertex through its bones (0 to 2), inflated along its normal, into the outputs.
void MeshVertex(int bones, float inflate)
{
    vec4 position = vec4(inPosition.xyz, 1.0);
    vec4 normal = vec4(inNormal, 0.0);
    if (bones == 1) {
        mat4 bone = PaletteBone(inBlendIndices.x);
        position = position * bone;
        normal = normal * bone;
    } else if (bones == 2) {
        mat4 first = PaletteBone(inBlendIndices.x);
        mat4 second = PaletteBone(inBlendIndices.y);
        vec2 weights = inBlendWeight.xy;
        if (weights.x + weights.y < 0.000001)
            weights = vec2(1.0, 0.0);
        position = (position * first) * weights.x + (position * second) * weights.y;
        normal = (normal * first) * weights.x + (normal * second) * weights.y;
    }
    vec3 n = dot(normal.xyz, normal.xyz) > 0.0 ? normalize(normal.xyz) : vec3(0.0, 1.0, 0.0);
    position.xyz += n * inflate;
    gl_Position = position * modelViewProj;
    vPosition = position.xyz;
    vNormal = n;
    vTexCoord = inTexCoord0.xy;
    vScrolled = inTexCoord0.xy + g_f2UV;
    vShadowCoord = position * viewProjTexture;
    float fog = clamp(g_f2FogValue.x + g_f2FogValue.y * distance(position.xyz, g_f3FogCenterPos), 0.0, 1.0);
    oFog = max(fog, g_fNoFog);
}
#else
in vec2 vTexCoord;
in vec2 vScrolled;
in vec3 vPosition;
in vec3 vNormal;
in vec4 vShadowCoord;

vec3 SurfaceNormal()
{
    return dot(vNormal, vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
}

vec3 LightDirection()
{
    return dot(g_f3LightDirection, g_f3LightDirection) > 0.0 ? normalize(g_f3LightDirection) : vec3(0.0, 1.0, 0.0);
}

// The shade light: the directional colour fading out over the shade distance around its position.
vec3 ShadeLight()
{
    if (g_fShadeDistance <= 0.0)
        return vec3(0.0);
    return g_f3ColorWithIntensity * (0.3 * clamp(1.0 - distance(vPosition, g_f3ShadePos) / g_fShadeDistance, 0.0, 1.0));
}

// The directional light's strength on the surface: plain, or wrapped around the mesh.
float DirectLight(vec3 normal, bool wrapped)
{
    float facing = dot(normal, LightDirection());
    if (wrapped) {
        float wrap = facing * 0.5 + 0.5;
        return wrap * wrap;
    }
    return max(facing, 0.0);
}

// The shadow target's shade at this point (1: unshadowed).
float ShadowFactor()
{
    vec2 uv = vShadowCoord.w != 0.0 ? vShadowCoord.xy / vShadowCoord.w : vShadowCoord.xy;
    return texture(diffuseTex2, uv).r;
}

float Highlight(vec3 normal)
{
    vec3 toEye = g_f3EyePos - vPosition;
    vec3 view = dot(toEye, toEye) > 0.0 ? normalize(toEye) : normal;
    vec3 halfway = LightDirection() + view;
    halfway = dot(halfway, halfway) > 0.0 ? normalize(halfway) : normal;
    return pow(max(dot(normal, halfway), 0.0), max(g_fShininess, 1.0));
}

// The lit colour: texture x global colour x light, plus what is added on top.
void Finish(vec3 light, vec3 added)
{
    vec4 texel = texture(diffuseTex1, vScrolled);
    oColor = vec4(texel.rgb * f4GlobalColor.rgb * light + added + f4SpecularColor.rgb, texel.a * f4GlobalColor.a);
}

void LitFragment(bool wrapped, bool shadowed, bool backlight)
{
    vec3 normal = SurfaceNormal();
    float direct = DirectLight(normal, wrapped);
    if (shadowed)
        direct *= ShadowFactor();
    vec3 light = Aci + g_f3ColorWithIntensity * direct + ShadeLight();
    if (backlight)
        light += g_f3ColorWithIntensity * (0.25 * max(dot(normal, -LightDirection()), 0.0));
    Finish(light, vec3(0.0));
}

void EnvFragment()
{
    vec3 normal = SurfaceNormal();
    vec4 mask = texture(diffuseTex2, vScrolled);
    vec3 toEye = g_f3EyePos - vPosition;
    vec3 view = dot(toEye, toEye) > 0.0 ? normalize(toEye) : normal;
    vec3 reflection = texture(envTexture, reflect(-view, normal)).rgb;
    vec3 light = Aci + g_f3ColorWithIntensity * DirectLight(normal, false) + ShadeLight();
    Finish(light, mask.rgb * (g_f3ColorWithIntensity * Highlight(normal) + 0.5 * reflection));
}

void BlinnFragment()
{
    vec3 normal = SurfaceNormal();
    vec3 light = Aci + g_f3ColorWithIntensity * DirectLight(normal, false) + ShadeLight();
    Finish(light, g_f3ColorWithIntensity * (0.25 * Highlight(normal)));
}

void EdgeFragment()
{
    vec4 mask = texture(diffuseTex1, vTexCoord);
    vec4 overlay = texture(diffuseTex2, vScrolled);
    oColor = f4GlobalColor * overlay;
    oColor.a *= mask.a * max(max(mask.r, mask.g), mask.b);
}
#endif
%}

technique Bone0AnimationEnv
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(0, 0.0); } %}
        fragment %{ void main() { EnvFragment(); } %}
    }
}

technique Bone1AnimationEnv
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(1, 0.0); } %}
        fragment %{ void main() { EnvFragment(); } %}
    }
}

technique Bone2AnimationEnv
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(2, 0.0); } %}
        fragment %{ void main() { EnvFragment(); } %}
    }
}

technique Bone0AnimationBlinn0
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(0, 0.0); } %}
        fragment %{ void main() { BlinnFragment(); } %}
    }
}

technique Bone1AnimationBlinn0
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(1, 0.0); } %}
        fragment %{ void main() { BlinnFragment(); } %}
    }
}

technique Bone2AnimationBlinn0
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(2, 0.0); } %}
        fragment %{ void main() { BlinnFragment(); } %}
    }
}

technique Bone0AnimationBacklightShadow
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(0, 0.0); } %}
        fragment %{ void main() { LitFragment(false, true, true); } %}
    }
}

technique Bone1AnimationBacklightShadow
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(1, 0.0); } %}
        fragment %{ void main() { LitFragment(false, true, true); } %}
    }
}

technique Bone2AnimationBacklightShadow
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(2, 0.0); } %}
        fragment %{ void main() { LitFragment(false, true, true); } %}
    }
}

technique Bone0AnimationDiffuse
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(0, 0.0); } %}
        fragment %{ void main() { LitFragment(false, false, false); } %}
    }
}

technique Bone1AnimationDiffuse
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(1, 0.0); } %}
        fragment %{ void main() { LitFragment(false, false, false); } %}
    }
}

technique Bone2AnimationDiffuse
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(2, 0.0); } %}
        fragment %{ void main() { LitFragment(false, false, false); } %}
    }
}

technique Bone0AnimationMAXShadow
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(0, 0.0); } %}
        fragment %{ void main() { LitFragment(true, true, false); } %}
    }
}

technique Bone1AnimationMAXShadow
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(1, 0.0); } %}
        fragment %{ void main() { LitFragment(true, true, false); } %}
    }
}

technique Bone2AnimationMAXShadow
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(2, 0.0); } %}
        fragment %{ void main() { LitFragment(true, true, false); } %}
    }
}

technique Bone0AnimationMaxDirection
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(0, 0.0); } %}
        fragment %{ void main() { LitFragment(true, false, false); } %}
    }
}

technique Bone1AnimationMaxDirection
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(1, 0.0); } %}
        fragment %{ void main() { LitFragment(true, false, false); } %}
    }
}

technique Bone2AnimationMaxDirection
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(2, 0.0); } %}
        fragment %{ void main() { LitFragment(true, false, false); } %}
    }
}

technique EdgeBone0
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(0, g_fScale); } %}
        fragment %{ void main() { EdgeFragment(); } %}
    }
}

technique EdgeBone2
{
    pass p0
    {
        vertex %{ void main() { MeshVertex(2, g_fScale); } %}
        fragment %{ void main() { EdgeFragment(); } %}
    }
}
