// Geometry.fx: The terrain of the map lit by the directional light and up to three point lights,
// darkened by the shadow map inside the shadow area and fogged by distance; its cell grid and
// highlights in one colour (times the highlight texture); and the map decals, textured and coloured per vertex.

texture2D diffuseTexture : 0;
texture2D moduleTexture : 1;
float4x4 viewProj;
float4x4 viewProjTexture;
float4 uvConst;
float3 Aci;
float3 g_f3LightDirection;
float3 g_f3ColorWithIntensity;
float3 g_f3ShadePos;
float g_fShadeDistance;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;
float4 ColorIntensityPointLight[3];
float3 PositionPointLight[3];
float IofDsqr[3];
float MaxD[3];
float4 color;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec4 vColor;
out vec4 vShadow;
out vec2 vArea;

// The fog factor: 1 at the fog's start, 0 at its end.
float FogFactor(vec3 p)
{
    return g_f2FogValue.x + g_f2FogValue.y * distance(p, g_f3FogCenterPos);
}

// The terrain vertex lit by the ambient light, the directional light and the first lights point
// lights, each fading to nothing at its maximum distance.
void TerrainVertex(int lights)
{
    vec3 p = inPosition.xyz;
    vec3 n = dot(inNormal, inNormal) > 0.0 ? normalize(inNormal) : vec3(0.0, 1.0, 0.0);
    gl_Position = vec4(p, 1.0) * viewProj;
    vec3 toLight = dot(g_f3LightDirection, g_f3LightDirection) > 0.0 ? normalize(g_f3LightDirection) : vec3(0.0);
    vec3 light = Aci + g_f3ColorWithIntensity * max(dot(n, toLight), 0.0);
    for (int i = 0; i < lights; ++i) {
        vec3 to = PositionPointLight[i] - p;
        float squared = dot(to, to);
        float fall = clamp(1.0 - squared * IofDsqr[i], 0.0, 1.0);
        float facing = squared > 0.0 ? max(dot(n, to * inversesqrt(squared)), 0.0) : 1.0;
        light += ColorIntensityPointLight[i].rgb * fall * facing;
    }
    vColor = vec4(clamp(light, 0.0, 1.0) * inColor0.rgb, inColor0.a);
    vTexCoord = inTexCoord0.xy;
    vShadow = vec4(p, 1.0) * viewProjTexture;
    vArea = vec2(p.x * uvConst.x + uvConst.y, p.z * uvConst.z + uvConst.w);
    oFog = FogFactor(p);
}

void PlainVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * viewProj;
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0;
    vShadow = vec4(0.0);
    vArea = vec2(0.0);
    oFog = FogFactor(inPosition.xyz);
}
#else
in vec2 vTexCoord;
in vec4 vColor;
in vec4 vShadow;
in vec2 vArea;

void TerrainFragment()
{
    vec4 c = texture(diffuseTexture, vTexCoord);
    c.rgb *= vColor.rgb;
    bool inArea = all(greaterThanEqual(vArea, vec2(0.0))) && all(lessThanEqual(vArea, vec2(1.0)));
    if (inArea && vShadow.w != 0.0)
        c.rgb *= texture(moduleTexture, vShadow.xy / vShadow.w).rgb;
    oColor = c;
}

void DecalFragment()
{
    oColor = texture(diffuseTexture, vTexCoord) * vColor;
}
#endif
%}

technique MapLight0
{
    pass p0
    {
        vertex %{ void main() { TerrainVertex(0); } %}
        fragment %{ void main() { TerrainFragment(); } %}
    }
}

technique MapLight1
{
    pass p0
    {
        vertex %{ void main() { TerrainVertex(1); } %}
        fragment %{ void main() { TerrainFragment(); } %}
    }
}

technique MapLight2
{
    pass p0
    {
        vertex %{ void main() { TerrainVertex(2); } %}
        fragment %{ void main() { TerrainFragment(); } %}
    }
}

technique MapLight3
{
    pass p0
    {
        vertex %{ void main() { TerrainVertex(3); } %}
        fragment %{ void main() { TerrainFragment(); } %}
    }
}

// The grid's lines and the highlighted cells lie on the terrain's own surface: they are drawn a
// hair nearer the eye, so that the surface under them never hides them in part.
technique MapGrid
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); gl_Position.z -= 0.0005 * gl_Position.w; } %}
        fragment %{ void main() { oColor = color * texture(diffuseTexture, vTexCoord); } %}
    }
}

technique MapEffect
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { DecalFragment(); } %}
    }
}
