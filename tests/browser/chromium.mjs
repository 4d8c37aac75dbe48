// The system's Chromium, started the way every browser test and benchmark wants it: headless,
// with WebGL2 on the CPU (this machine has no GPU, a phone has one). Never a downloaded browser.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export const chromiumPath = process.env.RIVERBITE_CHROMIUM || '/usr/bin/chromium';

export function launchChromium() {
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
    // Chromium's sandbox refuses to start as root (CI runs as root); elsewhere keep it.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return chromium.launch({ executablePath: chromiumPath, headless: true, args });
}
