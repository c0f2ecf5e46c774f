// Trace.fx: Weapon and blood trails.
// The trail's vertices lie in the world: matViewProj places them, the texture times the vertex
// colour is drawn. Texture stage 1's colour operation scales the colour as the fixed stages would
// (MODULATE2X twice, MODULATE4X four times), which brightens the additive trails. The fog grows
// with the distance from g_f3FogCenterPos (the eye): the factor is g_f2FogValue.x +
// g_f2FogValue.y x distance, 1 meaning clear.

float4x4 matViewProj;
texture2D diffuseTexture : 0;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec4 vColor;
void TracerVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * matViewProj;
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0;
    oFog = clamp(g_f2FogValue.x + g_f2FogValue.y * length(inPosition.xyz - g_f3FogCenterPos), 0.0, 1.0);
}
#else
in vec2 vTexCoord;
in vec4 vColor;
void TracerFragment()
{
    vec4 color = texture(diffuseTexture, vTexCoord) * vColor;
    float scale = dev_ColorOp[1] == 6 ? 4.0 : (dev_ColorOp[1] == 5 ? 2.0 : 1.0);
    oColor = vec4(min(color.rgb * scale, vec3(1.0)), color.a);
}
#endif
%}

technique Tracer
{
    pass p0
    {
        vertex %{ void main() { TracerVertex(); } %}
        fragment %{ void main() { TracerFragment(); } %}
    }
}
