// Skybox.fx: The sky dome and its clouds around the eye: the texture times the global colour
// (whose alpha fades one sky into the next), always behind everything else (at the far plane).

float4x4 matViewProj;
float4 globalColor;
texture2D diffuseTexture1 : 0;
texture2D diffuseTexture2 : 1;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec4 vColor;
void SkyVertex()
{
    vec4 p = vec4(inPosition.xyz, 1.0) * matViewProj;
    gl_Position = vec4(p.xy, p.w, p.w);
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0 * globalColor;
}
#else
in vec2 vTexCoord;
in vec4 vColor;
void SkyFragment()
{
    oColor = texture(diffuseTexture1, vTexCoord) * vColor;
}
#endif
%}

technique Skybox
{
    pass p0
    {
        vertex %{ void main() { SkyVertex(); } %}
        fragment %{ void main() { SkyFragment(); } %}
    }
}
