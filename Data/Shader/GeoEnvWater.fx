// GeoEnvWater.fx: Water surfaces with their two waves, and the wave rings of hits.
// Each technique is one plain pass for now: the position transformed, the texture times the
// vertex colour drawn.

struct Wave { float fST; float fA; float fLover2PI; float2 f2Direction; };
Wave g_wave1;
Wave g_wave2;
float4x4 matProj;
float4 waterColor;
float3 eyePos;
float3 OutgoingLight;
float3 ambientLight;
float2 bumpOffset;
texture2D diffuseTexture : 0;
texture2D bumpTexture : 1;
textureCUBE envmapTexture : 2;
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
    oColor = texture(diffuseTexture, vTexCoord) * vColor;
}
#endif
%}

technique EnvWaterFx
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique WaterFx
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique WaterWaveFx
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
