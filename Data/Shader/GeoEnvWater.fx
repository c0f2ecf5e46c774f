// GeoEnvWater.fx: Water surfaces raised by two sine waves, reflecting the environment cube through
// an animated bump map (EnvWaterFx) or showing their animated texture (WaterFx), lit by the
// outgoing and ambient light and fogged by distance; and the foam rings of waves (WaterWaveFx).

struct Wave { float fST; float fA; float fLover2PI; float2 f2Direction; };
Wave g_wave1;
Wave g_wave2;
float4x4 matProj;
float4 waterColor;
float3 eyePos;
float3 OutgoingLight;
float3 ambientLight;
float2 bumpOffset;
texture2D diffuseTexture : 0;
texture2D bumpTexture : 1;
textureCUBE envmapTexture : 2;
float2 g_f2FogValue;
float3 g_f3FogCenterPos;

%{
#ifdef DEV_VERTEX
out vec2 vTexCoord;
out vec4 vColor;
out vec3 vPosition;
out vec3 vNormal;

// The height of one wave at a ground point, and its slope along x and z.
vec3 WaveAt(float phase, float amplitude, float frequency, vec2 direction, vec2 ground)
{
    float angle = dot(direction, ground) * frequency + phase;
    float slope = amplitude * frequency * cos(angle);
    return vec3(amplitude * sin(angle), slope * direction.x, slope * direction.y);
}

// The surface raised by both waves, with its normal; the colour is the vertex's times the water's.
void WaterVertex()
{
    vec3 p = inPosition.xyz;
    vec3 w1 = WaveAt(g_wave1.fST, g_wave1.fA, g_wave1.fLover2PI, g_wave1.f2Direction, p.xz);
    vec3 w2 = WaveAt(g_wave2.fST, g_wave2.fA, g_wave2.fLover2PI, g_wave2.f2Direction, p.xz);
    p.y += w1.x + w2.x;
    gl_Position = vec4(p, 1.0) * matProj;
    vPosition = p;
    vNormal = normalize(vec3(-(w1.y + w2.y), 1.0, -(w1.z + w2.z)));
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0 * waterColor;
    oFog = g_f2FogValue.x + g_f2FogValue.y * distance(p, g_f3FogCenterPos);
}

void FoamVertex()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * matProj;
    vPosition = inPosition.xyz;
    vNormal = vec3(0.0, 1.0, 0.0);
    vTexCoord = inTexCoord0.xy;
    vColor = inColor0;
    oFog = g_f2FogValue.x + g_f2FogValue.y * distance(inPosition.xyz, g_f3FogCenterPos);
}
#else
in vec2 vTexCoord;
in vec4 vColor;
in vec3 vPosition;
in vec3 vNormal;

vec3 Light(vec3 n)
{
    return clamp(ambientLight + max(dot(n, OutgoingLight), 0.0), 0.0, 1.0);
}

// The environment seen in the surface, its normal tilted by the bump map (0.5 is level).
void ReflectiveFragment()
{
    vec3 bump = texture(bumpTexture, vTexCoord + bumpOffset).xyz * 2.0 - 1.0;
    vec3 n = normalize(vNormal + vec3(bump.x, 0.0, bump.y) * 0.25);
    vec3 view = vPosition - eyePos;
    vec3 r = reflect(dot(view, view) > 0.0 ? normalize(view) : vec3(0.0, -1.0, 0.0), n);
    vec3 environment = texture(envmapTexture, r).rgb;
    oColor = vec4(environment * Light(n) * vColor.rgb, vColor.a);
}

void PlainFragment()
{
    vec4 c = texture(diffuseTexture, vTexCoord) * vColor;
    oColor = vec4(c.rgb * Light(normalize(vNormal)), c.a);
}
#endif
%}

technique EnvWaterFx
{
    pass p0
    {
        vertex %{ void main() { WaterVertex(); } %}
        fragment %{ void main() { ReflectiveFragment(); } %}
    }
}

technique WaterFx
{
    pass p0
    {
        vertex %{ void main() { WaterVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}

technique WaterWaveFx
{
    pass p0
    {
        vertex %{ void main() { FoamVertex(); } %}
        fragment %{ void main() { oColor = texture(diffuseTexture, vTexCoord) * vColor; } %}
    }
}
