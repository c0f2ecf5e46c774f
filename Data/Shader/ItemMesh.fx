// ItemMesh.fx: Three-dimensional items on the interface (inventory icons).
// The item's mesh in model space is lit by one directional light that turns slowly (the light
// direction and the eye are given in model space): an ambient part and a diffuse part, times the
// texture and the item colour. The specular techniques add a highlight masked by the second
// texture (per pixel, or per vertex where pixel shaders are weak); the edge technique draws the
// enlarged item in the edge colour through the edge texture, added to what lies below.

float4x4 modelViewProj;
float g_fShininess;
float3 g_f3EyePos;
float4 f4GlobalColor;
float3 Aci;
float3 g_f3LightDirection;
float3 g_f3ColorWithIntensity;
texture2D diffuseTex1 : 0;
texture2D diffuseTex2 : 1;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec3 vNormal;
out vec3 vDiffuse;
out vec3 vSpecular;

vec3 LightOf(vec3 normal)
{
    float lit = max(dot(normal, normalize(g_f3LightDirection)), 0.0);
    return Aci + g_f3ColorWithIntensity * lit;
}

float HighlightOf(vec3 normal)
{
    vec3 halfway = normalize(normalize(g_f3LightDirection) + normalize(g_f3EyePos));
    return pow(max(dot(normal, halfway), 0.0), g_fShininess);
}

void ItemVertex(bool specular)
{
    gl_Position = vec4(inPosition.xyz, 1.0) * modelViewProj;
    vTexCoord = inTexCoord0.xy;
    vec3 normal = length(inNormal) > 0.0 ? normalize(inNormal) : vec3(0.0, 0.0, -1.0);
    vNormal = normal;
    vDiffuse = LightOf(normal);
    vSpecular = specular ? g_f3ColorWithIntensity * HighlightOf(normal) : vec3(0.0);
}
#else
in vec2 vTexCoord;
in vec3 vNormal;
in vec3 vDiffuse;
in vec3 vSpecular;

vec4 LitColor()
{
    vec4 texel = texture(diffuseTex1, vTexCoord);
    return vec4(texel.rgb * min(vDiffuse, vec3(1.0)), texel.a) * f4GlobalColor;
}

void ItemFragment()
{
    oColor = LitColor();
}

// The highlight of the pixel, or the one of the vertices, masked by the second texture.
void SpecularFragment(bool perPixel)
{
    vec4 color = LitColor();
    vec3 highlight = vSpecular;
    if (perPixel) {
        vec3 normal = normalize(vNormal);
        vec3 halfway = normalize(normalize(g_f3LightDirection) + normalize(g_f3EyePos));
        highlight = g_f3ColorWithIntensity * pow(max(dot(normal, halfway), 0.0), g_fShininess);
    }
    float mask = texture(diffuseTex2, vTexCoord).r;
    oColor = vec4(min(color.rgb + highlight * mask * f4GlobalColor.a, vec3(1.0)), color.a);
}

void EdgeFragment()
{
    vec4 edge = texture(diffuseTex2, vTexCoord);
    float shape = texture(diffuseTex1, vTexCoord).a;
    oColor = vec4(f4GlobalColor.rgb * edge.rgb, f4GlobalColor.a * edge.a * shape);
}
#endif
%}

technique ItemMeshRender
{
    pass p0
    {
        vertex %{ void main() { ItemVertex(false); } %}
        fragment %{ void main() { ItemFragment(); } %}
    }
}

technique ItemMeshSpecular
{
    pass p0
    {
        vertex %{ void main() { ItemVertex(false); } %}
        fragment %{ void main() { SpecularFragment(true); } %}
    }
}

technique ItemMeshSpecularLow
{
    pass p0
    {
        vertex %{ void main() { ItemVertex(true); } %}
        fragment %{ void main() { SpecularFragment(false); } %}
    }
}

technique EdgeItem
{
    pass p0
    {
        vertex %{ void main() { ItemVertex(false); } %}
        fragment %{ void main() { EdgeFragment(); } %}
    }
}
