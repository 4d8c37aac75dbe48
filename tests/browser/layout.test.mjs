// Every screen of the browser game on phones held either way and a desktop window, in the real
// browser: each shown button is at least 48 CSS px both ways, each text line at least 12 CSS px
// tall, no two buttons a finger can reach overlap, nothing to read or tap lies outside the
// safe area, and the stick is 70 CSS px in radius; the Settings panel and the left-handed level
// among them. One phone also gets a notch (the page's
// --safe-* properties stand in for env(safe-area-inset-*)). Screenshots of each screen go to
// the shot folder; with RIVERBITE_LAYOUT_SHOTS set, the 390 x 844 phone's both ways go there too
// (docs/screenshots/phone is where the committed ones live).
//
//   node --test tests/browser/layout.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serveFolder } from './staticServer.mjs';
import { chromiumPath, launchChromium } from './chromium.mjs';


const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const webDir = path.resolve(process.env.RIVERBITE_WEB_DIR || path.join(root, 'build', 'web', 'web'));
const shotDir = path.resolve(process.env.RIVERBITE_SHOT_DIR || path.join(root, 'build', 'web', 'browser-shots'));
const keptShotDir = process.env.RIVERBITE_LAYOUT_SHOTS ? path.resolve(process.env.RIVERBITE_LAYOUT_SHOTS) : null;

// Each viewport both ways. The 390 x 844 phone has a notch and a home indicator.
const viewports = [
    { name: '360x640', width: 360, height: 640, dpr: 2 },
    { name: '390x844', width: 390, height: 844, dpr: 3, notch: true, kept: true },
    { name: '1280x720', width: 1280, height: 720, dpr: 1, desktop: true },
];
const thumbCss = 48;
const textCss = 12;
const stickRadiusCss = 70;

let server;
let browser;

before(async () => {
    for (const file of ['index.html', 'riverbite.js', 'riverbite.wasm', 'riverbite.data']) {
        assert.ok(fs.existsSync(path.join(webDir, file)), `${file} is missing from ${webDir}: build riverbite_web first`);
    }
    assert.ok(fs.existsSync(chromiumPath), `no browser at ${chromiumPath}: run scripts/setup`);
    fs.mkdirSync(shotDir, { recursive: true });
    if (keptShotDir) fs.mkdirSync(keptShotDir, { recursive: true });
    server = await serveFolder(webDir);
    browser = await launchChromium();
});

after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

// The screens, each reached the way the game gets there, through the runner's commands. `roots`
// are the objects under which everything the screen shows lies.
const call = (object, component, method) => ({ do: 'call', object, component, method });
const intoMenu = [{ do: 'setpref', key: 'GDPR', value: 1 }, { do: 'load', scene: 0 }];
const swimIn = (scene) => [{ do: 'load', scene }, { do: 'seconds', t: 5 },
    { do: 'setflag', name: 'Enterwater', value: true }, call('Crocodile', 'Crocodile', 'Joystickpressed')];
const win = (scene) => [...swimIn(scene),
    { do: 'set', object: 'InterfaceCamera', component: 'GamePlay', field: 'TotalEnmyes', value: 0 },
    { do: 'seconds', t: 3.3 }];
const wonLevels = [[1, 'PPOne', 12400, 88], [2, 'PPTwo', 47000, 42], [3, 'PPThree', 95000, 12]].flatMap(
    ([slot, key, ms, health]) => [{ do: 'setpref', key, value: slot },
        { do: 'setpref', key: `BestTimeMs${slot}`, value: ms }, { do: 'setpref', key: `BestHealth${slot}`, value: health }]);
const screens = [
    { name: 'consent', panel: 'gdprscene', roots: ['gdprscene'], steps: [{ do: 'setpref', key: 'GDPR', value: 0 }, { do: 'load', scene: 0 }] },
    { name: 'rejection', panel: 'gdprrejectscene', roots: ['gdprrejectscene'],
      steps: [{ do: 'setpref', key: 'GDPR', value: 0 }, { do: 'load', scene: 0 }, { do: 'frames', n: 1 },
          call('MenuController', 'CONSENTCALL', 'RejectGdpr')] },
    { name: 'main-menu', panel: 'MainMenuPanel', roots: ['MainMenuPanel'], steps: intoMenu },
    { name: 'modes', panel: 'ModesSelectionPanel', roots: ['ModesSelectionPanel'],
      steps: [...intoMenu, call('MenuController', 'MainMenu', 'Play')] },
    { name: 'levels', panel: 'BrownLevelSelectionPanelPanel', roots: ['BrownLevelSelectionPanelPanel'],
      steps: [...intoMenu, call('MenuController', 'MainMenu', 'BrownModeButton')] },
    // Three levels won, with one, two and three stars.
    { name: 'levels-won', panel: 'BrownLevelSelectionPanelPanel', roots: ['BrownLevelSelectionPanelPanel'],
      steps: [...wonLevels, ...intoMenu, call('MenuController', 'MainMenu', 'BrownModeButton')] },
    { name: 'settings', panel: 'SettingsPanel', roots: ['MainMenuPanel', 'SettingsPanel'],
      steps: [...intoMenu, call('SettingsPanel', 'PanelToggle', 'Show')] },
    { name: 'level', panel: 'GamePlayPanel', roots: ['InterfaceCamera'],
      steps: [{ do: 'setpref', key: 'LeftHanded', value: 0 }, { do: 'load', scene: 1 }], stick: true },
    { name: 'level-left-handed', panel: 'GamePlayPanel', roots: ['InterfaceCamera'],
      steps: [{ do: 'setpref', key: 'LeftHanded', value: 1 }, { do: 'load', scene: 1 }], stick: true },
    { name: 'paused-settings', panel: 'SettingsPanel', roots: ['InterfaceCamera'],
      steps: [{ do: 'load', scene: 1 }, call('InterfaceCamera', 'GamePlay', 'PauseButton'),
          call('SettingsPanel', 'PanelToggle', 'Show')] },
    { name: 'paused', panel: 'PausedPanel', roots: ['InterfaceCamera'],
      steps: [{ do: 'load', scene: 1 }, call('InterfaceCamera', 'GamePlay', 'PauseButton')] },
    { name: 'failed', panel: 'LaveledFailed', roots: ['InterfaceCamera'],
      steps: [...swimIn(4), { do: 'setflag', name: 'palyerhealth', value: 0.001 }, { do: 'seconds', t: 3.3 }] },
    { name: 'won', panel: 'LaveledSuccess', roots: ['InterfaceCamera'], steps: win(1) },
    { name: 'end-of-game', panel: 'EndOfGamePanel', roots: ['EndOfGamePanel'], steps: win(12) },
];

// Everything shown under the roots, measured in the page in one go: buttons with their
// rectangles and whether a finger on their middle reaches them, labels with their line height
// and rectangle, and the stick's circle.
function measure(roots) {
    const run = (command) => {
        const answer = Module.riverbite(command);
        if (!answer.ok) throw new Error(JSON.stringify(command) + ' -> ' + answer.error);
        return answer.value;
    };
    const found = { buttons: [], labels: [], stick: null };
    const visit = (name) => {
        const object = run({ do: 'inspect', object: name });
        if (!object.active) return;
        const panel = object.components.find((c) => c.type === 'Panel' && c.enabled);
        if (panel && panel.fields.alpha <= 0) return;
        const has = (type) => object.components.some((c) => c.type === type && c.enabled);
        if (has('Button') && has('Sprite')) {
            const rect = run({ do: 'rect', object: name });
            const hit = run({ do: 'hit', x: rect.centre[0], y: rect.centre[1] });
            found.buttons.push({ name, rect, reachable: hit.button === name });
        }
        if (has('Label')) found.labels.push({ name, fontPx: object.fontPx, rect: run({ do: 'rect', object: name }) });
        if (has('Joystick')) found.stick = run({ do: 'rect', object: name });
        for (const child of object.children) visit(child);
    };
    for (const root of roots) visit(root);
    return found;
}

function inside(rect, area) {
    const slack = 0.5;
    return rect.min[0] >= area.left - slack && rect.min[1] >= area.top - slack &&
        rect.max[0] <= area.right + slack && rect.max[1] <= area.bottom + slack;
}

function overlap(a, b) {
    return Math.min(a.max[0], b.max[0]) - Math.max(a.min[0], b.min[0]) > 0.5 &&
        Math.min(a.max[1], b.max[1]) - Math.max(a.min[1], b.min[1]) > 0.5;
}

for (const viewport of viewports) {
    test(`every screen fits a thumb on ${viewport.name}, held either way`, async () => {
        const context = await browser.newContext({
            viewport: { width: viewport.width, height: viewport.height },
            deviceScaleFactor: viewport.dpr,
            hasTouch: !viewport.desktop,
            isMobile: !viewport.desktop,
        });
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(String(error)));
        await page.goto(server.url);
        await page.waitForFunction(() => window.Module && Module.riverbiteFrames() >= 3, null, { timeout: 90000 });
        // Insets in CSS px, as a notched phone reports them upright and sideways.
        const notch = (upright) => (upright ? { left: 0, top: 47, right: 0, bottom: 34 } : { left: 47, top: 0, right: 47, bottom: 21 });
        const failures = [];
        for (const upright of [viewport.height > viewport.width, viewport.height <= viewport.width]) {
            const long = Math.max(viewport.width, viewport.height);
            const short = Math.min(viewport.width, viewport.height);
            const size = upright ? { width: short, height: long } : { width: long, height: short };
            const held = upright ? 'upright' : 'sideways';
            await page.setViewportSize(size);
            const insetsCss = viewport.notch ? notch(upright) : { left: 0, top: 0, right: 0, bottom: 0 };
            await page.evaluate((i) => {
                for (const edge of ['left', 'top', 'right', 'bottom']) {
                    document.documentElement.style.setProperty(`--safe-${edge}`, `${i[edge]}px`);
                }
            }, insetsCss);
            for (const screen of screens) {
                const where = `${screen.name} on ${size.width}x${size.height} ${held}`;
                for (const step of screen.steps) {
                    const answer = await page.evaluate((c) => Module.riverbite(c), step);
                    assert.ok(answer.ok, `${where}: ${JSON.stringify(step)} -> ${JSON.stringify(answer)}`);
                }
                // Let the page's own frames fit the canvas and the layout to the screen.
                const frames = await page.evaluate(() => Module.riverbiteFrames());
                await page.waitForFunction((n) => Module.riverbiteFrames() >= n, frames + 2, { timeout: 30000 });
                const shown = await page.evaluate((p) => Module.riverbite({ do: 'alpha', object: p }).value, screen.panel);
                assert.equal(shown, 1, `${where}: ${screen.panel} is shown`);
                // The game draws at most two device pixels a point (its auto quality).
                const dpr = Math.min(viewport.dpr, 2);
                const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
                assert.deepEqual(canvas, [size.width * dpr, size.height * dpr], `${where}: the canvas fills the screen`);
                const safe = {
                    left: insetsCss.left * dpr, top: insetsCss.top * dpr,
                    right: canvas[0] - insetsCss.right * dpr, bottom: canvas[1] - insetsCss.bottom * dpr,
                };
                const found = await page.evaluate(measure, screen.roots);
                if (found.buttons.length === 0) failures.push(`${where}: no button`);
                for (const b of found.buttons) {
                    const w = (b.rect.max[0] - b.rect.min[0]) / dpr;
                    const h = (b.rect.max[1] - b.rect.min[1]) / dpr;
                    if (w < thumbCss - 0.01 || h < thumbCss - 0.01) failures.push(`${where}: ${b.name} is ${w.toFixed(1)} x ${h.toFixed(1)} CSS px`);
                    if (!inside(b.rect, safe)) failures.push(`${where}: ${b.name} lies outside the safe area`);
                }
                const reachable = found.buttons.filter((b) => b.reachable);
                for (let i = 0; i < reachable.length; i++) {
                    for (let j = i + 1; j < reachable.length; j++) {
                        if (overlap(reachable[i].rect, reachable[j].rect)) failures.push(`${where}: ${reachable[i].name} overlaps ${reachable[j].name}`);
                    }
                }
                for (const l of found.labels) {
                    if (l.fontPx / dpr < textCss - 0.01) failures.push(`${where}: ${l.name} is ${(l.fontPx / dpr).toFixed(1)} CSS px tall`);
                    if (!inside(l.rect, safe)) failures.push(`${where}: ${l.name} lies outside the safe area`);
                }
                if (screen.stick) {
                    if (!found.stick) failures.push(`${where}: no stick`);
                    else {
                        if (Math.abs(found.stick.radius / dpr - stickRadiusCss) > 0.01) failures.push(`${where}: the stick is ${found.stick.radius / dpr} CSS px`);
                        if (!inside(found.stick, safe)) failures.push(`${where}: the stick lies outside the safe area`);
                    }
                }
                const shot = `layout-${viewport.name}-${held}-${screen.name}.png`;
                await page.screenshot({ path: path.join(shotDir, shot) });
                if (keptShotDir && viewport.kept) fs.copyFileSync(path.join(shotDir, shot), path.join(keptShotDir, `${held}-${screen.name}.png`));
            }
        }
        assert.deepEqual(failures, []);
        assert.deepEqual(errors, []);
        await context.close();
    });
}
