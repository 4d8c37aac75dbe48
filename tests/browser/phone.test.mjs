// The browser game as a phone keeps it: a new player's whole first run by finger in portrait
// (consent, menu, mode, level 1 hunted with the stick and won, on to level 2), a second start
// with no network from what the service worker kept, and a browser whose storage refuses the
// game (the notice shows, the game plays on).
//
//   node --test tests/browser/phone.test.mjs
//
// RIVERBITE_WEB_DIR names the built page's folder (default build/web/web). Touches are real
// touch events through the DevTools protocol (Input.dispatchTouchEvent).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serveFolder } from './staticServer.mjs';
import { launchChromium } from './chromium.mjs';


const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const webDir = path.resolve(process.env.RIVERBITE_WEB_DIR || path.join(root, 'build', 'web', 'web'));

const portrait = { width: 390, height: 844 };
const notice = "progress can't be saved in this browser";

let server;
let browser;

before(async () => {
    for (const file of ['index.html', 'riverbite.js', 'riverbite.wasm', 'riverbite.data', 'sw.js']) {
        assert.ok(fs.existsSync(path.join(webDir, file)), `${file} is missing from ${webDir}: build riverbite_web_page first`);
    }
    server = await serveFolder(webDir);
    browser = await launchChromium();
});

after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

// A phone: its own storage, touch, twice the density.
async function phone(viewport = portrait) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const cdp = await context.newCDPSession(page);
    const game = async (command) => {
        const answer = await page.evaluate((c) => Module.riverbite(c), command);
        assert.ok(answer.ok, `${JSON.stringify(command)} -> ${JSON.stringify(answer)}`);
        return answer.value;
    };
    const waitForFrames = (count) =>
        page.waitForFunction((n) => window.Module && Module.riverbiteFrames() >= n, count, { timeout: 60000 });
    // One finger, in CSS pixels; the game's rectangles are in device pixels.
    const finger = async (type, x, y) => {
        const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1 }];
        await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    };
    const ratio = () => page.evaluate(() => window.devicePixelRatio);
    const tap = async (object) => {
        const rect = await game({ do: 'rect', object });
        const r = await ratio();
        await finger('touchStart', rect.centre[0] / r, rect.centre[1] / r);
        await finger('touchEnd', rect.centre[0] / r, rect.centre[1] / r);
    };
    const shown = async (object) => (await game({ do: 'alpha', object })) === 1;
    const waitShown = (object, timeout = 20000) => page.waitForFunction(
        (o) => Module.riverbite({ do: 'alpha', object: o }).value === 1, object, { timeout });
    return { context, page, errors, game, waitForFrames, finger, ratio, tap, shown, waitShown };
}

function text(inspected) {
    const label = inspected.components.find((c) => c.type === 'Label');
    return label ? label.fields.text : undefined;
}

test('a first run by finger in portrait: consent, menu, mode, level 1 won, level 2', async () => {
    const p = await phone();
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        assert.ok(await p.shown('gdprscene'), 'consent is asked at first launch');
        await p.tap('ConsentAcceptButton');
        await p.waitShown('MainMenuPanel');
        await p.tap('PlayButton');
        await p.waitShown('ModesSelectionPanel');
        await p.tap('BrownModeButton');
        await p.waitShown('BrownLevelSelectionPanelPanel');
        await p.tap('BrownLevel1Button');
        await p.page.waitForFunction(() => Module.riverbiteState().scene === 1, null, { timeout: 20000 });
        await p.waitShown('GamePlayPanel');

        // Hunt with the thumb on the stick: look where the nearest human is, push the stick
        // that way for a moment, look again. The looking is done in the page in one go,
        // so the crocodile does not stand idle while the test thinks.
        const started = Date.now();
        let caught = false;
        let holding = false;
        while (!caught && Date.now() - started < 180000) {
            const aim = await p.page.evaluate(() => {
                const run = (command) => Module.riverbite(command).value;
                const height = canvas.height;
                const r = window.devicePixelRatio;
                const stick = run({ do: 'inspect', object: 'Joystick' }).components
                    .find((c) => c.type === 'Joystick').fields;
                const croc = run({ do: 'position', object: 'Crocodile' });
                const heading = run({ do: 'inspect', object: 'Crocodile' }).eulerAngles[1];
                let best = null;
                for (const name of run({ do: 'find', tag: 'Enemy' })) {
                    const at = run({ do: 'position', object: name });
                    const d = Math.hypot(at[0] - croc[0], at[2] - croc[2]);
                    if (!best || d < best.d) best = { at, d };
                }
                if (!best) return null;
                const wanted = Math.atan2(best.at[0] - croc[0], best.at[2] - croc[2]) * 180 / Math.PI;
                const turn = ((wanted - heading) % 360 + 540) % 360 - 180;
                // Sideways to turn, forward the more the human lies ahead, and held back when it
                // is close and to the side, or the crocodile would circle round it (walking at
                // 5 m/s, turning at 120 degrees a second at full deflection).
                const x = Math.max(-1, Math.min(1, turn / 35));
                let y = 1;
                const side = Math.sin(Math.min(Math.abs(turn), 90) * Math.PI / 180);
                if (side > 0.05) {
                    const circle = best.d / (2 * side);
                    y = Math.min(1, 0.7 * circle * (120 * Math.PI / 180) * Math.abs(x) / 5);
                }
                if (Math.abs(turn) > 100) y = Math.min(y, 0.15);
                const length = Math.hypot(x, y);
                const centre = [stick.centre[0] * height / r, (height - stick.centre[1] * height) / r];
                const radius = stick.radius * height / r;
                return {
                    centre,
                    push: [centre[0] + x / length * radius, centre[1] - y / length * radius],
                    time: run({ do: 'state' }).time,
                };
            });
            assert.ok(aim, 'the level ran out of humans');
            assert.ok(!(await p.shown('LaveledFailed')), 'the crocodile starved before it caught anyone');
            // The thumb stays on the stick and moves to the new push, held for 0.3 s of game
            // time, however fast this machine draws the frames.
            if (!holding) await p.finger('touchStart', aim.centre[0], aim.centre[1]);
            holding = true;
            await p.finger('touchMove', aim.push[0], aim.push[1]);
            await p.page.waitForFunction((t) => Module.riverbiteState().timeScale === 0 ||
                Module.riverbiteState().time >= t + 0.3, aim.time, { timeout: 20000 });
            caught = text(await p.game({ do: 'inspect', object: 'EnemyesLabel' })) !== '1';
        }
        if (holding) await p.finger('touchEnd', 0, 0);
        assert.ok(caught, 'no human caught in three minutes of steering');
        await p.waitShown('LaveledSuccess', 30000);
        assert.equal(await p.game({ do: 'pref', key: 'PPOne' }), 1, 'the win is kept');
        // The won panel's buttons take no taps for their first 0.4 s.
        await p.page.waitForTimeout(600);
        await p.tap('SuccessNextButton');
        await p.page.waitForFunction(() => Module.riverbiteState().scene === 2, null, { timeout: 20000 });
        await p.waitShown('GamePlayPanel');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});

test('with the network gone, a second start comes from what the service worker kept', async () => {
    const p = await phone();
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        await p.page.waitForFunction(async () => {
            const registration = await navigator.serviceWorker.ready;
            return registration.active && registration.active.state === 'activated' &&
                (await caches.keys()).some((name) => name.startsWith('riverbite-'));
        }, null, { timeout: 30000 });
        await p.tap('ConsentAcceptButton');
        await p.waitShown('MainMenuPanel');
        await p.page.waitForFunction(() => Module.riverbitePersisted() > 0, null, { timeout: 10000 });

        await p.context.setOffline(true);
        await p.page.reload();
        await p.waitForFrames(3);
        await p.waitShown('MainMenuPanel').catch(() => {});  // a slow machine takes a few more
        assert.ok(await p.shown('MainMenuPanel'), 'the game started offline, with the consent kept');
        assert.equal((await p.game({ do: 'state' })).notice, '');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});

test('paused, the page rests: a few frames a second, drawn only when the picture changes', async () => {
    const p = await phone({ width: 844, height: 390 });
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        await p.game({ do: 'setpref', key: 'GDPR', value: 1 });
        await p.game({ do: 'load', scene: 2 });
        await p.waitShown('GamePlayPanel');
        await p.tap('PauseButton');
        await p.waitShown('PausedPanel');
        await p.page.waitForTimeout(500);
        const count = () => p.page.evaluate(() => [Module.riverbiteFrames(), Module._riverbite_drawn_frames()]);
        const before = await count();
        await p.page.waitForTimeout(2000);
        const rested = await count();
        assert.ok(rested[0] - before[0] <= 25, `${rested[0] - before[0]} frames in 2 s at rest`);
        assert.equal(rested[1] - before[1], 0, 'an unchanged picture is not drawn again');
        assert.equal((await p.game({ do: 'state' })).timeScale, 0, 'game time stays stopped');
        await p.page.keyboard.press('ArrowDown');
        await p.page.waitForTimeout(300);
        const moved = await count();
        assert.ok(moved[1] > rested[1], 'the focus moving is drawn at once');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});

test('a level survives losing the graphics, and pauses itself when the page is frozen', async () => {
    const p = await phone({ width: 844, height: 390 });
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        await p.game({ do: 'load', scene: 1 });
        await p.waitShown('GamePlayPanel');
        const before = await p.game({ do: 'state' });

        // As a phone does to a page in the background: the context goes, then comes back.
        await p.page.evaluate(() => {
            window.loseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
            window.loseContext.loseContext();
        });
        await p.page.waitForTimeout(300);
        await p.page.evaluate(() => window.loseContext.restoreContext());
        await p.page.waitForFunction(() => Module._riverbite_restored_contexts() === 1, null, { timeout: 10000 });
        const frames = await p.page.evaluate(() => Module.riverbiteFrames());
        await p.waitForFrames(frames + 3);
        const after = await p.game({ do: 'state' });
        assert.equal(after.scene, 1, 'still in the level');
        assert.ok(after.time > before.time, 'the level went on');
        assert.ok(await p.shown('GamePlayPanel'));

        // A frozen page pauses the level through its own Pause button's handler.
        assert.equal(after.timeScale, 1);
        await p.page.evaluate(() => document.dispatchEvent(new Event('freeze')));
        await p.page.waitForFunction(() => Module.riverbiteState().timeScale === 0, null, { timeout: 5000 });
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});

test('a browser that refuses storage: the game says so once and plays on', async () => {
    const p = await phone({ width: 844, height: 390 });
    try {
        // As in a private window that has IndexedDB turned off: opening it throws.
        await p.page.addInitScript(() => {
            IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
        });
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        assert.equal((await p.game({ do: 'state' })).notice, notice);
        assert.ok(await p.shown('gdprscene'));
        await p.tap('ConsentAcceptButton');
        await p.waitShown('MainMenuPanel');
        await p.tap('PlayButton');
        await p.waitShown('ModesSelectionPanel');
        assert.equal(await p.game({ do: 'pref', key: 'GDPR' }), 1, 'the answer holds for this visit');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});

// Two tabs of the game share one storage: a save merges with what the other stored.
test('two tabs keep each other\'s progress, and storage cleared mid-run is written again', async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    try {
        const open = async () => {
            const page = await context.newPage();
            const errors = [];
            page.on('pageerror', (error) => errors.push(String(error)));
            await page.goto(server.url);
            await page.waitForFunction(() => window.Module && Module.riverbiteFrames() >= 3, null, { timeout: 60000 });
            const run = async (command) => {
                const answer = await page.evaluate((c) => Module.riverbite(c), command);
                assert.ok(answer.ok, `${JSON.stringify(command)} -> ${JSON.stringify(answer)}`);
                return answer.value;
            };
            // A setting changed, then written to the browser's storage.
            const save = async (key, value) => {
                const before = await page.evaluate(() => Module.riverbitePersisted());
                await run({ do: 'setpref', key, value });
                await page.waitForFunction((n) => Module.riverbitePersisted() > n && !Module.riverbiteStore.busy,
                    before, { timeout: 10000 });
            };
            return { page, errors, run, save };
        };
        // Both read the storage while it was empty.
        const first = await open();
        const second = await open();
        await first.save('PPOne', 1);   // a win in the first tab
        await second.save('PPOne', 0);  // the second never saw it: its 0 does not undo the win
        await second.save('GDPR', 1);   // and what it saves does not replace the first's file
        await first.save('PPTwo', 2);
        const third = await open();
        assert.deepEqual(await third.run({ do: 'prefs' }), { GDPR: 1, PPOne: 1, PPTwo: 2 });

        // The player clears the site's storage while the first tab plays on.
        const cdp = await context.newCDPSession(first.page);
        await cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
        await first.run({ do: 'state' });  // drops the warnings so far
        await first.save('PPThree', 3);
        await first.save('PPFour', 4);
        const reopened = (await first.run({ do: 'state' })).warnings
            .filter((line) => line.includes('storage was cleared'));
        assert.equal(reopened.length, 1, 'said once');
        assert.equal((await first.run({ do: 'state' })).notice, '', 'nothing was lost, nothing to tell');
        const fourth = await open();
        assert.deepEqual(await fourth.run({ do: 'prefs' }),
            { GDPR: 1, PPOne: 1, PPTwo: 2, PPThree: 3, PPFour: 4 }, 'everything the tab held, written anew');
        for (const tab of [first, second, third, fourth]) assert.deepEqual(tab.errors, []);
    } finally {
        await context.close();
    }
});

test('a write the storage refuses mid-run says so in the browser\'s words', async () => {
    const p = await phone({ width: 844, height: 390 });
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        await p.page.evaluate(() => {
            IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
        });
        await p.game({ do: 'setpref', key: 'GDPR', value: 1 });
        await p.page.waitForFunction(() => Module.riverbiteState().notice !== '', null, { timeout: 10000 });
        assert.equal((await p.game({ do: 'state' })).notice, notice);
        assert.equal(await p.game({ do: 'pref', key: 'GDPR' }), 1, 'the answer holds for this visit');
        // The page's runner reads a line as the desktop's does: a NUL byte is the line's fault.
        const answer = await p.page.evaluate(() => Module.riverbiteLine('{"do":"load","scene":2}\u0000garbage'));
        assert.equal(answer.ok, false);
        assert.match(answer.error, /NUL byte/);
        assert.equal((await p.game({ do: 'state' })).scene, 0, 'and nothing of it was carried out');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});
