// The land: grass blending into sand where the vertices say, in the sun and the fog.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform sampler2D uTexture2;
uniform vec4 uUvTransform;
uniform vec4 uUvTransform2;
uniform vec4 uTint;
uniform vec4 uTint2;
out vec4 fragColour;
void main() {
    vec2 grassUv = vUv * uUvTransform.xy + uUvTransform.zw;
    // Two scales of the same grass hide its repeats.
    vec3 grass = mix(texture(uTexture, grassUv).rgb, texture(uTexture, grassUv * 0.21 + 0.37).rgb, 0.45) * uTint.rgb;
    vec3 sand = texture(uTexture2, vUv * uUvTransform2.xy + uUvTransform2.zw).rgb * uTint2.rgb;
    float sandy = smoothstep(0.25, 0.75, vColour.a + (grass.g - 0.5) * 0.5);
    vec3 base = mix(grass, sand, sandy) * vColour.rgb;
    vec3 c = sunlit(base, normalize(vNormal));
    fragColour = vec4(mix(c, uFogColour, fogAmount(vWorld)), 1.0);
}
