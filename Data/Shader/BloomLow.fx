// BloomLow.fx: The bloom of the finished frame for devices of the lower shader level, on a quad
// given in clip space over a square target of g_fWidth x g_fHeight texels.
// One pass: the frame copy (OrgTex) blurred over its four diagonal neighbours, each channel
// raised to the power g_fPowValue and scaled by g_fWeightValue. The target is added over the
// frame.

float g_fPowValue;
float g_fWidth;
float g_fHeight;
float g_fWeightValue;
texture2D OrgTex : 0;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
void QuadVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0);
    vTexCoord = inTexCoord0.xy;
}
#else
in vec2 vTexCoord;
void BloomFragment()
{
    vec2 texel = vec2(1.0 / max(g_fWidth, 1.0), 1.0 / max(g_fHeight, 1.0));
    vec3 sum = 0.5 * texture(OrgTex, vTexCoord).rgb;
    sum += 0.125 * texture(OrgTex, vTexCoord + vec2(-texel.x, -texel.y)).rgb;
    sum += 0.125 * texture(OrgTex, vTexCoord + vec2(texel.x, -texel.y)).rgb;
    sum += 0.125 * texture(OrgTex, vTexCoord + vec2(-texel.x, texel.y)).rgb;
    sum += 0.125 * texture(OrgTex, vTexCoord + vec2(texel.x, texel.y)).rgb;
    oColor = vec4(pow(sum, vec3(max(g_fPowValue, 0.0))) * g_fWeightValue, 1.0);
}
#endif
%}

technique TBloomLower
{
    pass p0
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { BloomFragment(); } %}
    }
}
