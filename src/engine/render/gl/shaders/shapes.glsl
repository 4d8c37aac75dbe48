// Shared by the interface's fragment shaders (after their version line): a rounded rectangle
// (half size params.yz, corner radius params.w) lit from above, or a ring (radius params.y,
// half thickness params.z), as their mode (params.x: 2 or 3) says; `offset` is the pixel's
// from the quad's centre.
vec4 shape(vec2 offset, vec4 colour, vec4 params) {
    bool box = params.x < 2.5;
    vec2 q = abs(offset) - params.yz + params.w;
    float boxDistance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - params.w;
    float ringDistance = abs(length(offset) - params.y) - params.z;
    float shade = box ? 1.0 - 0.12 * (offset.y / max(params.z, 1.0)) : 1.0;
    float d = box ? boxDistance : ringDistance;
    return vec4(colour.rgb * shade, colour.a * clamp(0.5 - d, 0.0, 1.0));
}
