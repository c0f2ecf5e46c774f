// Geometry.fx: The terrain of the map, its cell grid and highlights, and the map decals.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

texture2D diffuseTexture : 0;
texture2D moduleTexture : 1;
float4x4 viewProj;
float4x4 viewProjTexture;
float4 uvConst;
float3 Aci;
float3 g_f3LightDirection;
float3 g_f3ColorWithIntensity;
float3 g_f3ShadePos;
float g_fShadeDistance;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;
float4 ColorIntensityPointLight[3];
float3 PositionPointLight[3];
float IofDsqr[3];
float MaxD[3];
float4 color;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * viewProj;
    vTexCoord = inTexCoord0.xy;
}
#else
in vec2 vTexCoord;
void PlainFragment()
{
    oColor = texture(diffuseTexture, vTexCoord);
}
#endif
%}

technique MapLight0
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique MapLight1
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique MapLight2
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique MapLight3
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique MapGrid
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique MapEffect
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
