// Billboard.fx: Camera-facing sprites, damage numbers and the plane renderer's sprites.
// Each technique is one plain pass for now: the position transformed, the texture times the
// vertex colour drawn.

float4x4 matProj;
float4 baseColor;
texture2D diffuseTex : 0;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec4 vColor;
void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * matProj;
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0;
}
#else
in vec2 vTexCoord;
in vec4 vColor;
void PlainFragment()
{
    oColor = texture(diffuseTex, vTexCoord) * vColor;
}
#endif
%}

technique Billboard
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
