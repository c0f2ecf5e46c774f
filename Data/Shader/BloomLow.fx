// BloomLow.fx: The bloom of the finished frame for devices of the lower shader level, on a quad
// given in clip space.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

float g_fPowValue;
float g_fWidth;
float g_fHeight;
float g_fWeightValue;
texture2D OrgTex : 0;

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
    oColor = texture(OrgTex, vTexCoord);
}
#endif
%}

technique TBloomLower
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
