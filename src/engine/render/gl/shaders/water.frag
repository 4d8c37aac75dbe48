// The water: two drifting layers of small waves, the sky mirrored at grazing angles and the
// sun glinting.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec4 uUvTransform;
uniform vec4 uTint;
uniform vec3 uSkyColour;
out vec4 fragColour;

// x to the 90th by squaring: a software rasteriser's pow is a logarithm and an exponential.
float glint(float x) {
    float x2 = x * x;
    float x8 = x2 * x2 * x2 * x2;
    float x16 = x8 * x8;
    float x64 = x16 * x16 * x16 * x16;
    return x64 * x16 * x8 * x2;
}

void main() {
    vec2 uv = vUv * uUvTransform.xy + uUvTransform.zw;
    // A second layer drifts the other way; together they make small waves.
    vec2 uv2 = vUv * uUvTransform.xy * 1.7 + vec2(-uUvTransform.w * 0.6, uUvTransform.z * 1.4) + 0.37;
    // Each texel holds a height and its neighbours' a small step across and along (red, green,
    // blue), so the slopes come with the heights: two reads a pixel, not six.
    vec3 first = texture(uTexture, uv).rgb;
    vec3 second = texture(uTexture, uv2).rgb;
    float h = first.r + second.r;
    float hx = first.g + second.g;
    float hz = first.b + second.b;
    vec3 n = normalize(vec3((h - hx) * 2.0, 1.0, (h - hz) * 2.0));
    vec3 toEye = normalize(uCamera - vWorld);
    float facing = max(dot(n, toEye), 0.0);
    float grazing = 1.0 - facing;
    float fresnel = grazing * grazing * grazing;
    vec3 c = uTint.rgb * (0.6 + 0.35 * h);
    c = sunlit(c, vec3(0.0, 1.0, 0.0)) * 0.75;
    c = mix(c, uSkyColour, fresnel * 0.65);
    vec3 halfway = normalize(uTowardSun + toEye);
    c += uSunColour * glint(max(dot(n, halfway), 0.0)) * 0.9;
    float alpha = mix(uTint.a, 1.0, fresnel * 0.8);
    fragColour = vec4(mix(c, uFogColour, fogAmount(vWorld)), alpha);
}
