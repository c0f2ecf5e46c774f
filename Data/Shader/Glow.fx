// Glow.fx: Glowing meshes drawn into the glow target.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

float4x4 modelViewProj;
float4x4 g_boneMatrix[48];
float4 glowColor;
texture2D diffuseTex : 0;
float4 baseColor;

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
    oColor = texture(diffuseTex, vTexCoord);
}
#endif
%}

technique Glow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
