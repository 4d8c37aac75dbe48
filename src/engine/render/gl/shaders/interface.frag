#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    int mode = int(vParams.x + 0.5);
    if (mode == 0) {
        fragColour = texture(uTexture, vUv) * vColour;
    } else if (mode == 1) {
        float d = texture(uTexture, vUv).a;
        float w = max(fwidth(d) * 0.7, 0.004);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float edge = smoothstep(0.5 - vParams.y - w, 0.5 - vParams.y + w, d);
        float alpha = max(fill, edge * 0.7) * vColour.a;
        fragColour = vec4(vColour.rgb * fill, alpha);
    } else if (mode == 2) {
        vec2 halfSize = vParams.yz;
        float r = vParams.w;
        vec2 q = abs(vUv) - halfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float shade = 1.0 - 0.12 * (vUv.y / max(halfSize.y, 1.0));
        fragColour = vec4(vColour.rgb * shade, vColour.a * clamp(0.5 - d, 0.0, 1.0));
    } else {
        float d = abs(length(vUv) - vParams.y) - vParams.z;
        fragColour = vec4(vColour.rgb, vColour.a * clamp(0.5 - d, 0.0, 1.0));
    }
}
