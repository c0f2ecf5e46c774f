// BloomEffect.fx: The bloom of the finished frame, on pre-transformed quads.
// Each technique is one plain pass for now: the position transformed, the texture drawn.

float g_fPowValue;
float g_fWidth;
float g_fHeight;
float g_fWeightValue;
texture2D OrgTex : 0;
texture2D PowTex : 1;
texture2D BlurTex : 2;
texture2D AddTex : 3;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
void PlainVertex()
{
    gl_Position = PretransformedPosition(inPosition);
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

technique TBloomEffect
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
