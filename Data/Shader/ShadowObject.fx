// ShadowObject.fx: Shadow casters drawn into the shadow target.
//
// "ShadowBone0" draws unskinned casters, "ShadowBone2" casters of two weighted bones (each index
// clamped into the palette of 48 matrices), through the light's view and projection
// (g_m44ModelViewProj), in the shade g_f4ShadowColor. The alpha of the colour-key texture
// (scrolled by g_f2UV) cuts the caster's outline.

float4x4 g_m44ModelViewProj;
float4 g_f4ShadowColor;
float4x4 g_boneMatrix[48];
texture2D colorkeyTexture : 0;
float2 g_f2UV;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;

mat4 PaletteBone(float index)
{
    return g_boneMatrix[clamp(int(index + 0.5), 0, 47)];
}

void CasterVertex(int bones)
{
    vec4 position = vec4(inPosition.xyz, 1.0);
    if (bones == 2) {
        vec2 weights = inBlendWeight.xy;
        if (weights.x + weights.y < 0.000001)
            weights = vec2(1.0, 0.0);
        position = (position * PaletteBone(inBlendIndices.x)) * weights.x +
                   (position * PaletteBone(inBlendIndices.y)) * weights.y;
    }
    gl_Position = position * g_m44ModelViewProj;
    vTexCoord = inTexCoord0.xy + g_f2UV;
}
#else
in vec2 vTexCoord;

void CasterFragment()
{
    oColor = vec4(g_f4ShadowColor.rgb, g_f4ShadowColor.a * texture(colorkeyTexture, vTexCoord).a);
}
#endif
%}

technique ShadowBone0
{
    pass p0
    {
        vertex %{ void main() { CasterVertex(0); } %}
        fragment %{ void main() { CasterFragment(); } %}
    }
}

technique ShadowBone2
{
    pass p0
    {
        vertex %{ void main() { CasterVertex(2); } %}
        fragment %{ void main() { CasterFragment(); } %}
    }
}
