// Obb.fx: Bounding boxes as outlines in one colour.

float4x4 matViewProj;
float4 baseColor;

%{
#ifdef DEV_VERTEX
void BoxVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * matViewProj;
}
#endif
%}

technique ObbRender
{
    pass p0
    {
        vertex %{ void main() { BoxVertex(); } %}
        fragment %{ void main() { oColor = baseColor; } %}
    }
}
