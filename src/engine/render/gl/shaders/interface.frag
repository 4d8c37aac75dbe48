// The interface's textured quads and letters, and its shapes where they share a draw with
// those. A software rasteriser (and a phone's GPU on a divergent branch) runs every branch of a
// shader for every pixel, so the texture is read once for all modes and the fills are worked
// out side by side and picked, rather than branched to. Runs of shapes alone are drawn with
// panel.frag, which reads no texture.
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

    fragColour = mode == 0.0 ? tex * vColour : (mode == 1.0 ? glyph : shape(vUv, vColour, vParams));
}
