// The browser game on a phone-sized touch screen: the page loads from a local server, draws
// its first frames, asks for consent at first launch, takes a finger tap on the accept button,
// shows the main menu, keeps the answer in the browser's storage across a reload, fits the
// canvas to the screen when the phone turns, plays a level with a gamepad, keeps a won level's
// best run in the browser's storage across a reload and plays a golden run back on the phone.
// Screenshots of each step are written for a person to look at.
//
//   node --test tests/browser/menu.test.mjs
//
// RIVERBITE_WEB_DIR names the folder with index.html and riverbite.{js,wasm,data} (default
// build/web/web); RIVERBITE_SHOT_DIR where the screenshots go (default build/web/browser-shots).
// It drives the system's Chromium (/usr/bin/chromium) through playwright-core; it never
// downloads a browser.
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

// A landscape phone: 800 x 400 CSS pixels at twice the density.
const phone = { width: 800, height: 400 };
const density = 2;

let server;
let browser;
let context;
let page;
const pageErrors = [];

before(async () => {
    for (const file of ['index.html', 'riverbite.js', 'riverbite.wasm', 'riverbite.data']) {
        assert.ok(fs.existsSync(path.join(webDir, file)), `${file} is missing from ${webDir}: build riverbite_web first`);
    }
    assert.ok(fs.existsSync(chromiumPath), `no browser at ${chromiumPath}: run scripts/setup`);
    fs.mkdirSync(shotDir, { recursive: true });
    server = await serveFolder(webDir);
    browser = await launchChromium();
    context = await browser.newContext({
        viewport: phone,
        deviceScaleFactor: density,
        hasTouch: true,
        isMobile: true,
    });
    page = await context.newPage();
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error') pageErrors.push(message.text());
    });
});

after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

// One scenario-runner command in the page; returns its value, failing the test on an error.
async function game(command) {
    const answer = await page.evaluate((c) => Module.riverbite(c), command);
    assert.ok(answer.ok, `${JSON.stringify(command)} -> ${JSON.stringify(answer)}`);
    return answer.value;
}

async function waitForFrames(count) {
    await page.waitForFunction((n) => window.Module && Module.riverbiteFrames() >= n, count, { timeout: 90000 });
}

async function waitForPanel(name) {
    await page.waitForFunction(
        (panel) => Module.riverbite({ do: 'alpha', object: panel }).value === 1, name, { timeout: 20000 });
}

// The button, among those shown, whose tap calls `method`.
async function buttonCalling(method) {
    const names = await game({ do: 'find', component: 'Button' });
    for (const name of names) {
        const object = await game({ do: 'inspect', object: name });
        const button = object.components.find((c) => c.type === 'Button');
        if (button.fields.onClick.some((binding) => binding.method === method)) return name;
    }
    assert.fail(`no button calls ${method}`);
}

// A finger tap on the middle of an interface object, in CSS pixels as the page sees them.
async function tap(objectName) {
    const rect = await game({ do: 'rect', object: objectName });
    const ratio = await page.evaluate(() => window.devicePixelRatio);
    await page.touchscreen.tap(rect.centre[0] / ratio, rect.centre[1] / ratio);
}

async function screenshot(name) {
    const file = path.join(shotDir, name);
    await page.screenshot({ path: file });
    return file;
}

test('the first launch asks for consent, and a tap on accept opens the main menu', async () => {
    await page.goto(server.url);
    await waitForFrames(3);
    const state = await page.evaluate(() => Module.riverbiteState());
    assert.equal(state.scene, 0, 'the game starts in the menu');
    assert.equal(await game({ do: 'alpha', object: 'gdprscene' }), 1, 'consent is asked at first launch');
    assert.equal(await game({ do: 'alpha', object: 'MainMenuPanel' }), 0);
    await screenshot('1-consent.png');

    await tap(await buttonCalling('IACCEPT'));
    await waitForPanel('MainMenuPanel');
    assert.equal(await game({ do: 'alpha', object: 'gdprscene' }), 0);
    assert.equal(await game({ do: 'pref', key: 'GDPR' }), 1, 'the answer is stored');
    // The settings file reaches the browser's storage shortly after the frame that wrote it.
    await page.waitForFunction(() => Module.riverbitePersisted() > 0, null, { timeout: 10000 });
    await screenshot('2-main-menu.png');
    // The game's sound reaches the page's Web Audio output. (A phone's browser holds it until
    // the first tap; headless Chromium lets it run from the start, so that wait is not tested.)
    await page.waitForFunction(() => AL.currentCtx && AL.currentCtx.audioCtx.state === 'running', null,
        { timeout: 5000 });
    assert.deepEqual(pageErrors, []);
});

test('the consent answer survives a reload of the page', async () => {
    await page.reload();
    await waitForFrames(3);
    assert.equal(await game({ do: 'alpha', object: 'MainMenuPanel' }), 1, 'no consent screen the second time');
    assert.equal(await game({ do: 'alpha', object: 'gdprscene' }), 0);
    assert.deepEqual(pageErrors, []);
});

test('the canvas fills the screen in landscape and in portrait', async () => {
    for (const size of [phone, { width: phone.height, height: phone.width }]) {
        await page.setViewportSize(size);
        const frames = await page.evaluate(() => Module.riverbiteFrames());
        await waitForFrames(frames + 3);
        const drawn = await page.evaluate(() => [canvas.width, canvas.height]);
        assert.deepEqual(drawn, [size.width * density, size.height * density]);
        // The interface is laid out for the same size: the main menu panel spans the screen.
        const rect = await game({ do: 'rect', object: 'MainMenuPanel' });
        assert.deepEqual(rect.max, [size.width * density, size.height * density]);
        await screenshot(`3-menu-${size.width}x${size.height}.png`);
    }
    assert.deepEqual(pageErrors, []);
});

// A gamepad in the browser's standard layout, as the Gamepad API reports one: the page reads
// it once a frame, so what the test sets in the fake pad reaches the game on the next frames.
test('a gamepad pauses and resumes a level with Start, steers with its stick and fires nitro', async () => {
    await page.evaluate(() => {
        const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
        window.testPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
            axes: [0, 0, 0, 0], buttons };
        Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [window.testPad] });
    });
    await game({ do: 'load', scene: 1 });
    const frames = async (n) => waitForFrames((await page.evaluate(() => Module.riverbiteFrames())) + n);
    const press = async (index) => {
        await page.evaluate((i) => { testPad.buttons[i] = { pressed: true, touched: true, value: 1 }; }, index);
        await frames(2);
        await page.evaluate((i) => { testPad.buttons[i] = { pressed: false, touched: false, value: 0 }; }, index);
        await frames(2);
    };
    const timeScale = async () => (await game({ do: 'state' })).timeScale;

    await press(9);  // Start
    assert.equal(await timeScale(), 0);
    assert.equal(await game({ do: 'alpha', object: 'PausedPanel' }), 1);
    await press(9);
    assert.equal(await timeScale(), 1);

    await page.evaluate(() => { testPad.axes = [0, -1, 0, 0]; });  // the left stick pushed up
    await frames(2);
    assert.equal(await game({ do: 'get', object: 'Joystick', component: 'Joystick', field: 'held' }), true);
    await page.evaluate(() => { testPad.axes = [0.05, 0.1, 0, 0]; });  // back to rest, worn a little
    await frames(2);
    assert.equal(await game({ do: 'get', object: 'Joystick', component: 'Joystick', field: 'held' }), false);

    await press(0);  // South
    assert.equal(await game({ do: 'flag', name: 'IsNitrosOn' }), true);
    assert.deepEqual(pageErrors, []);
});

test('a won level is kept as the best run in the browser\'s storage', async () => {
    const stored = await page.evaluate(() => Module.riverbiteStore.filesDone);
    await game({ do: 'load', scene: 2 });
    await game({ do: 'set', object: 'InterfaceCamera', component: 'GamePlay', field: 'TotalEnmyes', value: 0 });
    await waitForPanel('LaveledSuccess');
    // The run is kept once the panel is up and game time has stopped: give it a few frames.
    await page.waitForFunction(() => Module.riverbite({ do: 'bestrun', mode: 0, scene: 2 }).value !== null,
        null, { timeout: 5000 }).catch(() => {});
    const best = await game({ do: 'bestrun', mode: 0, scene: 2 });
    assert.ok(best && best.levelMs > 0, `a best run: ${JSON.stringify(best)}`);
    // The run's file goes to the browser's storage in a write of its own.
    await page.waitForFunction((n) => Module.riverbiteStore.filesDone > n, stored, { timeout: 10000 });
    await page.reload();
    // The game's first frames come before its saved data is read from the storage.
    await page.waitForFunction(() => Module.riverbiteStore && Module.riverbiteStore.read, null, { timeout: 20000 });
    await waitForFrames(3);
    assert.deepEqual(await game({ do: 'bestrun', mode: 0, scene: 2 }), best, 'kept across the reload');
    assert.deepEqual(pageErrors, []);
});

test('a golden run plays back on the phone to its end, and a tap skips the next', async () => {
    const golden = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'golden', 'level01.json'), 'utf8'));
    const replay = async () => (await game({ do: 'state' })).replay;
    await page.setViewportSize(phone);  // held sideways, as the run was played
    await game({ do: 'replay', watch: true, run: golden.run });
    await page.waitForFunction(() => (Module.riverbite({ do: 'state' }).value.replay || {}).frame > 120, null,
        { timeout: 30000 });
    await screenshot('5-replay.png');
    await page.waitForFunction(() => Module.riverbite({ do: 'state' }).value.replay === null, null,
        { timeout: 60000 });
    assert.equal((await game({ do: 'state' })).notice, '', 'it kept to its run');

    await game({ do: 'replay', watch: true, run: golden.run });
    assert.ok(await replay());
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    const frames = await page.evaluate(() => Module.riverbiteFrames());
    await waitForFrames(frames + 2);
    assert.equal(await replay(), null, 'a tap ends it');
    assert.deepEqual(pageErrors, []);
});
