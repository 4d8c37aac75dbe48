// The lit shader: textured, vertex-coloured meshes in the sun, fading into the fog.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec4 uUvTransform;
uniform vec4 uTint;
uniform float uLit;
uniform float uFogFadesAlpha;
out vec4 fragColour;
void main() {
    vec4 tex = texture(uTexture, vUv * uUvTransform.xy + uUvTransform.zw);
    vec3 base = mix(vec3(1.0), tex.rgb, vColour.a) * vColour.rgb * uTint.rgb;
    float alpha = uTint.a * mix(1.0, tex.a, vColour.a);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 c = mix(base, sunlit(base, n), uLit);
    float fog = fogAmount(vWorld);
    fragColour = vec4(mix(c, uFogColour, fog), alpha * mix(1.0, 1.0 - fog, uFogFadesAlpha));
}
