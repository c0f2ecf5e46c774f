// Billboard.fx: Camera-facing sprites, damage numbers and the sprites on the interface.
// The position is taken through matProj; the texture times the vertex colour is drawn. The fog
// grows with the distance from g_f3FogCenterPos (the eye in the same space): the factor is
// g_f2FogValue.x + g_f2FogValue.y x distance, 1 meaning clear.

float4x4 matProj;
float4 baseColor;
texture2D diffuseTex : 0;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec4 vColor;
void BillboardVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * matProj;
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0;
    float fogDistance = length(gl_Position.xyz - g_f3FogCenterPos);
    oFog = clamp(g_f2FogValue.x + g_f2FogValue.y * fogDistance, 0.0, 1.0);
}
#else
in vec2 vTexCoord;
in vec4 vColor;
void BillboardFragment()
{
    oColor = texture(diffuseTex, vTexCoord) * vColor;
}
#endif
%}

technique Billboard
{
    pass p0
    {
        vertex %{ void main() { BillboardVertex(); } %}
        fragment %{ void main() { BillboardFragment(); } %}
    }
}
