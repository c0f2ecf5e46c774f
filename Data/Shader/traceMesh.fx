// traceMesh.fx: Mesh trails, the after-images of a weapon's mesh.
// modelViewProj places the mesh in the world (the copy's scale and matrix) and matViewProj on
// the screen. The mesh is lit by the ambient colour Aci and one directional light (direction
// g_f3LightDirection, colour g_f3ColorWithIntensity), times the texture and f4GlobalColor, whose
// alpha fades the copy. The fog grows with the distance from g_f3FogCenterPos (the eye): the
// factor is g_f2FogValue.x + g_f2FogValue.y x distance, 1 meaning clear.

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
out vec3 vLight;
void TracerMeshVertex()
{
    vec4 world = vec4(inPosition.xyz, 1.0) * modelViewProj;
    gl_Position = world * matViewProj;
    vTexCoord = inTexCoord0.xy;
    vec3 turned = (vec4(inNormal, 0.0) * modelViewProj).xyz;
    vec3 normal = length(turned) > 0.0 ? normalize(turned) : vec3(0.0, 1.0, 0.0);
    vec3 direction = length(g_f3LightDirection) > 0.0 ? normalize(g_f3LightDirection) : vec3(0.0, 1.0, 0.0);
    vLight = min(Aci + g_f3ColorWithIntensity * max(dot(normal, direction), 0.0), vec3(1.0));
    oFog = clamp(g_f2FogValue.x + g_f2FogValue.y * length(world.xyz - g_f3FogCenterPos), 0.0, 1.0);
}
#else
in vec2 vTexCoord;
in vec3 vLight;
void TracerMeshFragment()
{
    vec4 texel = texture(diffuseTexture, vTexCoord);
    oColor = vec4(texel.rgb * vLight, texel.a) * f4GlobalColor;
}
#endif
%}

technique TracerMesh
{
    pass p0
    {
        vertex %{ void main() { TracerMeshVertex(); } %}
        fragment %{ void main() { TracerMeshFragment(); } %}
    }
}
