// BlurGlow.fx: The blur of the glow image, on a quad given in clip space.
// Each pass sums seven texels of diffuseTex along one axis: the centre with weight0 and the pairs
// uvoffset1 to uvoffset3 away with weight1 to weight3, divided by the sum of the weights. Passes 0
// and 1 blur texture 0 into texture 1 across and down, passes 2 and 3 texture 1 into texture 2;
// the second pass of each stage writes alpha 0.5, so that with alpha blending on it averages with
// the first.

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
void QuadVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0);
    vTexCoord = inTexCoord0.xy;
}
#else
in vec2 vTexCoord;
vec3 Tap(vec2 axis, float offset)
{
    return texture(diffuseTex, vTexCoord + axis * offset).rgb + texture(diffuseTex, vTexCoord - axis * offset).rgb;
}
void BlurFragment(vec2 axis, float alpha)
{
    vec3 sum = weight0.rgb * texture(diffuseTex, vTexCoord + axis * uvoffset0).rgb + weight1.rgb * Tap(axis, uvoffset1) +
               weight2.rgb * Tap(axis, uvoffset2) + weight3.rgb * Tap(axis, uvoffset3);
    vec3 total = weight0.rgb + 2.0 * (weight1.rgb + weight2.rgb + weight3.rgb);
    oColor = vec4(sum / max(total, vec3(0.0001)), alpha);
}
#endif
%}

technique BlurGlow
{
    pass p0
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { BlurFragment(vec2(1.0, 0.0), 1.0); } %}
    }
    pass p1
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { BlurFragment(vec2(0.0, 1.0), 0.5); } %}
    }
    pass p2
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { BlurFragment(vec2(1.0, 0.0), 1.0); } %}
    }
    pass p3
    {
        vertex %{ void main() { QuadVertex(); } %}
        fragment %{ void main() { BlurFragment(vec2(0.0, 1.0), 0.5); } %}
    }
}
