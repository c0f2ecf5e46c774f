// Skybox.fx: The sky dome and its clouds.
// Each technique is one plain pass for now: the position transformed, the texture times the
// vertex colour drawn.

float4x4 matViewProj;
float4 globalColor;
texture2D diffuseTexture1 : 0;
texture2D diffuseTexture2 : 1;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec4 vColor;
void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * matViewProj;
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0;
}
#else
in vec2 vTexCoord;
in vec4 vColor;
void PlainFragment()
{
    oColor = texture(diffuseTexture1, vTexCoord) * vColor;
}
#endif
%}

technique Skybox
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
