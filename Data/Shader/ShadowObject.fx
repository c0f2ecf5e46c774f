// ShadowObject.fx: Shadow casters drawn into the shadow target.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

float4x4 g_m44ModelViewProj;
float4 g_f4ShadowColor;
float4x4 g_boneMatrix[48];
texture2D colorkeyTexture : 0;
float2 g_f2UV;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * g_m44ModelViewProj;
    vTexCoord = inTexCoord0.xy;
}
#else
in vec2 vTexCoord;
void PlainFragment()
{
    oColor = texture(colorkeyTexture, vTexCoord);
}
#endif
%}

technique ShadowBone0
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique ShadowBone2
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
