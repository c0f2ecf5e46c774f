// traceMesh.fx: Mesh trails.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

float4x4 matViewProj;
texture2D diffuseTexture : 0;
float4x4 modelViewProj;
float4 f4GlobalColor;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;
float3 Aci;
float3 g_f3LightDirection;
float3 g_f3ColorWithIntensity;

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
    oColor = texture(diffuseTexture, vTexCoord);
}
#endif
%}

technique TracerMesh
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
