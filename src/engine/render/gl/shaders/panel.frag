// The interface's rounded rectangles and rings, in runs of their own: most of the interface's
// pixels are theirs (panels, bars, buttons), and they need no texture.
in vec2 vUv;
in vec4 vColour;
in vec4 vParams;
out vec4 fragColour;
void main() { fragColour = shape(vUv, vColour, vParams); }
