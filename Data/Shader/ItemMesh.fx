// ItemMesh.fx: Three-dimensional items on the interface.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

float4x4 modelViewProj;
float g_fShininess;
float3 g_f3EyePos;
float4 f4GlobalColor;
float3 Aci;
float3 g_f3LightDirection;
float3 g_f3ColorWithIntensity;
texture2D diffuseTex1 : 0;
texture2D diffuseTex2 : 1;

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

technique ItemMeshRender
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique ItemMeshSpecular
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique ItemMeshSpecularLow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique EdgeItem
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
