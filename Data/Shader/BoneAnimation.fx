// BoneAnimation.fx: Skinned meshes: characters, monsters, items on the ground and effect meshes.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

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
void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * modelViewProj;
    vTexCoord = inTexCoord0.xy;
}
#else
in vec2 vTexCoord;
void PlainFragment()
{
    oColor = texture(diffuseTex1, vTexCoord);
}
#endif
%}

technique Bone0AnimationEnv
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone1AnimationEnv
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone2AnimationEnv
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone0AnimationBlinn0
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone1AnimationBlinn0
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone2AnimationBlinn0
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone0AnimationBacklightShadow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone1AnimationBacklightShadow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone2AnimationBacklightShadow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone0AnimationDiffuse
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone1AnimationDiffuse
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone2AnimationDiffuse
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone0AnimationMAXShadow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone1AnimationMAXShadow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone2AnimationMAXShadow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone0AnimationMaxDirection
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone1AnimationMaxDirection
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique Bone2AnimationMaxDirection
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique EdgeBone0
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique EdgeBone2
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
