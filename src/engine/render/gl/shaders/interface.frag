#version 300 es
precision highp float;
// Every quad of the interface in one draw, each filled as its mode says: a texture, a letter
// from the distance atlas with its outline, a rounded rectangle or a ring. A software
// rasteriser (and a phone's GPU on a divergent branch) runs every branch of a shader for every
// pixel, so the texture is read once for all modes and the shapes are worked out side by side
// and picked, rather than branched to.
in vec2 vUv;
in vec4 vColour;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    float mode = floor(vParams.x + 0.5);
    vec4 tex = texture(uTexture, vUv);

    // A letter: the distance in the atlas's alpha, an outline vParams.y wide around it.
    float w = max(fwidth(tex.a) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, tex.a);
    float edge = smoothstep(0.5 - vParams.y - w, 0.5 - vParams.y + w, tex.a);
    vec4 glyph = vec4(vColour.rgb * fill, max(fill, edge * 0.7) * vColour.a);

    // A rounded rectangle (half size vParams.yz, corner radius vParams.w) lit from above, or a
    // ring (radius vParams.y, half thickness vParams.z); vUv is the offset from the centre.
    vec2 q = abs(vUv) - vParams.yz + vParams.w;
    float box = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
    float ring = abs(length(vUv) - vParams.y) - vParams.z;
    float shade = mode == 2.0 ? 1.0 - 0.12 * (vUv.y / max(vParams.z, 1.0)) : 1.0;
    float d = mode == 2.0 ? box : ring;
    vec4 shape = vec4(vColour.rgb * shade, vColour.a * clamp(0.5 - d, 0.0, 1.0));

    fragColour = mode == 0.0 ? tex * vColour : (mode == 1.0 ? glyph : shape);
}
