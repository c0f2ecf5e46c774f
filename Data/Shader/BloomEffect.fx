// BloomEffect.fx: The bloom of the finished frame, on pre-transformed quads over square targets
// of g_fWidth x g_fHeight texels.
// Pass 0 keeps the bright parts of the frame copy (OrgTex) by raising each channel to the power
// g_fPowValue; pass 1 blurs that image (PowTex) with a 5 x 5 binomial kernel; pass 2 scales the
// blur (BlurTex) by g_fWeightValue. The last target (AddTex) is added over the frame.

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
void QuadVertex()
{
    gl_Position = PretransformedPosition(inPosition);
    vTexCoord = inTexCoord0.xy;
}
#else
in vec2 vTexCoord;
void BrightFragment()
{
    vec3 color = texture(OrgTex, vTexCoord).rgb;
    oColor = vec4(pow(color, vec3(max(g_fPowValue, 0.0))), 1.0);
}
void BlurFragment()
{
    const float kernel[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
    vec2 texel = vec2(1.0 / max(g_fWidth, 1.0), 1.0 / max(g_fHeight, 1.0));
    vec3 sum = vec3(0.0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            sum += kernel[x] * kernel[y] * texture(PowTex, vTexCoord + vec2(x - 2, y - 2) * texel).rgb;
    }
    oColor = vec4(sum / 256.0, 1.0);
}
void WeighFragment()
{
    oColor = vec4(texture(BlurTex, vTexCoord).rgb * g_fWeightValue, 1.0);
}
#endif
%}

technique TBloomEffect
{
    pass p0
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { BrightFragment(); } %}
    }
    pass p1
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { BlurFragment(); } %}
    }
    pass p2
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { WeighFragment(); } %}
    }
}
