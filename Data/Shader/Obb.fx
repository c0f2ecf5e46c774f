// Obb.fx: Bounding boxes, in one colour.
// Each technique is one plain pass for now: the position transformed, the box colour drawn.

float4x4 matViewProj;
float4 baseColor;

%{
#ifdef DEV_VERTEX
void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * matViewProj;
}
#else
void PlainFragment()
{
    oColor = baseColor;
}
#endif
%}

technique ObbRender
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
