// BlurGlow.fx: The blur of the glow image, on a quad given in clip space.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

float uvoffset0;
float uvoffset1;
float uvoffset2;
float uvoffset3;
float4 weight0;
float4 weight1;
float4 weight2;
float4 weight3;
texture2D diffuseTex : 0;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0);
    vTexCoord = inTexCoord0.xy;
}
#else
in vec2 vTexCoord;
void PlainFragment()
{
    oColor = texture(diffuseTex, vTexCoord);
}
#endif
%}

technique BlurGlow
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
