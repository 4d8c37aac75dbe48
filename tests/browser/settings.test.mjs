// The browser game's settings and outbound links on a phone, by finger: the settings chosen in
// the Settings panel are there after a reload and take effect (the stick on the right for a
// left hand), and the menu has no Quit, since the browser closes its pages; the privacy policy both Privacy Policy buttons open is a page of the game's own,
// there with the network gone; and no button leads to an error page: each link button opens a
// page that loads, or opens nothing and says so. Screenshots of the panel and the pages go to
// the shot folder.
//
//   node --test tests/browser/settings.test.mjs
//
// RIVERBITE_WEB_DIR names the built page's folder (default build/web/web); RIVERBITE_SHOT_DIR
// where the screenshots go (default build/web/browser-shots). Touches are real touch events
// through the DevTools protocol (Input.dispatchTouchEvent).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serveFolder } from './staticServer.mjs';
import { launchChromium } from './chromium.mjs';


const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const webDir = path.resolve(process.env.RIVERBITE_WEB_DIR || path.join(root, 'build', 'web', 'web'));
const shotDir = path.resolve(process.env.RIVERBITE_SHOT_DIR || path.join(root, 'build', 'web', 'browser-shots'));

const notThere = "That page isn't available yet";

let server;
let browser;

before(async () => {
    for (const file of ['index.html', 'riverbite.js', 'riverbite.wasm', 'riverbite.data', 'sw.js', 'privacy.html']) {
        assert.ok(fs.existsSync(path.join(webDir, file)), `${file} is missing from ${webDir}: build riverbite_web_page first`);
    }
    fs.mkdirSync(shotDir, { recursive: true });
    server = await serveFolder(webDir);
    browser = await launchChromium();
});

after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

// A phone: its own storage, touch, three times the density.
async function phone(viewport = { width: 390, height: 844 }) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const cdp = await context.newCDPSession(page);
    const game = async (command) => {
        const answer = await page.evaluate((c) => Module.riverbite(c), command);
        assert.ok(answer.ok, `${JSON.stringify(command)} -> ${JSON.stringify(answer)}`);
        return answer.value;
    };
    const waitForFrames = async (count) => {
        await page.waitForFunction((n) => window.Module && Module.riverbiteFrames() >= n, count, { timeout: 90000 });
    };
    // A frame or two more, for what a tap did to show.
    const settle = async () => {
        const frames = await page.evaluate(() => Module.riverbiteFrames());
        await waitForFrames(frames + 2);
    };
    const finger = (type, x, y) =>
        cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    // A finger on the middle of an interface object; the game's rectangles are in the canvas's
    // pixels, which are at most two a CSS pixel on this denser screen.
    const tap = async (object) => {
        const rect = await game({ do: 'rect', object });
        const r = await page.evaluate(() => canvas.width / canvas.getBoundingClientRect().width);
        await finger('touchStart', rect.centre[0] / r, rect.centre[1] / r);
        await finger('touchEnd', rect.centre[0] / r, rect.centre[1] / r);
        await settle();
    };
    const waitShown = (object) => page.waitForFunction(
        (o) => Module.riverbite({ do: 'alpha', object: o }).value === 1, object, { timeout: 20000 });
    const serviceWorkerReady = () => page.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.ready;
        return registration.active && registration.active.state === 'activated' &&
            (await caches.keys()).some((name) => name.startsWith('riverbite-'));
    }, null, { timeout: 30000 });
    return { context, page, errors, game, waitForFrames, tap, waitShown, settle, serviceWorkerReady };
}

function valueOf(inspected) {
    return inspected.components.find((c) => c.type === 'Label').fields.text;
}

test('the settings chosen by finger are there after a reload and take effect', async () => {
    const p = await phone();
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        await p.tap('ConsentAcceptButton');
        await p.waitShown('MainMenuPanel');
        // A page is closed by the browser: no Quit, and Escape on the main menu asks nothing.
        assert.equal(await p.game({ do: 'active', object: 'QuitButton' }), false);
        await p.page.keyboard.press('Escape');
        await p.settle();
        assert.equal(await p.game({ do: 'alpha', object: 'QuitPanel' }), 0);
        await p.tap('SettingsButton');
        await p.waitShown('SettingsPanel');
        const savedBefore = await p.page.evaluate(() => Module.riverbitePersisted());
        for (const row of ['MusicOffSetting', 'LeftHandedSetting', 'SteeringModeSetting']) await p.tap(row);
        await p.page.screenshot({ path: path.join(shotDir, 'settings-upright.png') });
        await p.tap('SettingsBackButton');
        assert.equal(await p.game({ do: 'alpha', object: 'SettingsPanel' }), 0);
        // The settings reach the browser's storage shortly after the frame that wrote them.
        // (the consent's own save counted already: wait for the taps' saves to come after it).
        await p.page.waitForFunction((n) => Module.riverbitePersisted() > n && !Module.riverbiteStore.busy,
            savedBefore, { timeout: 10000 });
        await p.page.waitForTimeout(500);

        await p.page.reload();
        await p.waitForFrames(3);
        await p.waitShown('MainMenuPanel');
        for (const [key, value] of [['MusicOff', 1], ['LeftHanded', 1], ['SteeringMode', 1], ['EffectsOff', null]]) {
            assert.equal(await p.game({ do: 'pref', key }), value, key);
        }
        await p.tap('SettingsButton');
        assert.equal(valueOf(await p.game({ do: 'inspect', object: 'MusicOffSettingValue' })), 'Off');
        assert.equal(valueOf(await p.game({ do: 'inspect', object: 'SteeringModeSettingValue' })), 'Point');
        await p.tap('SettingsBackButton');

        // Left-handed: in a level the stick is on the right and Nitro on the left.
        await p.game({ do: 'load', scene: 1 });
        await p.waitShown('GamePlayPanel');
        await p.settle();
        const width = await p.page.evaluate(() => canvas.width);
        const stick = await p.game({ do: 'rect', object: 'Joystick' });
        const nitro = await p.game({ do: 'rect', object: 'NitroButton' });
        assert.ok(stick.centre[0] > width / 2, 'the stick on the right');
        assert.ok(nitro.centre[0] < width / 2, 'Nitro on the left');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});

test('the privacy policy opens from both Privacy Policy buttons, with the network gone', async () => {
    const p = await phone();
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        await p.serviceWorkerReady();
        await p.context.setOffline(true);
        await p.page.reload();
        await p.waitForFrames(3);
        await p.waitShown('gdprscene');

        // Each button opens the policy in a tab of its own, at its own part of it.
        for (const [button, place, show] of [
            ['ConsentPolicyButton', 'consent', async () => {}],
            ['PrivacyDialogPolicyButton', 'dialog', async () => {
                await p.tap('ConsentAcceptButton');
                await p.waitShown('MainMenuPanel');
                await p.tap('PrivacyButton');
            }],
        ]) {
            await show();
            const opened = p.context.waitForEvent('page', { timeout: 10000 });
            await p.tap(button);
            const policy = await opened;
            await policy.waitForLoadState('load');
            assert.equal(new URL(policy.url()).pathname, '/privacy.html', button);
            assert.equal(new URL(policy.url()).hash, `#${place}`, button);
            assert.equal(await policy.title(), 'Riverbite: Privacy Policy', `${button}: the page, not an error`);
            assert.ok(await policy.locator(`#${place}`).isVisible(), `${button}: its part of the page`);
            await policy.screenshot({ path: path.join(shotDir, `privacy-${place}-offline.png`) });
            await policy.close();
        }
        assert.equal((await p.game({ do: 'state' })).scene, 0, 'the game stays where it was');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});

test('no button leads to an error page: each link opens a page that loads, or says it is not there', async () => {
    const p = await phone({ width: 844, height: 390 });
    const opened = [];
    p.context.on('page', (page) => opened.push(page));
    try {
        await p.page.goto(server.url);
        await p.waitForFrames(3);
        await p.tap('ConsentAcceptButton');
        await p.waitShown('MainMenuPanel');

        const buttons = ['RateButton', 'MoreButton', 'FollowButton', 'PromotedMarshButton', 'PromotedDeltaButton',
            'PromotedReefButton', 'PromotedDuneButton', 'PromotedLagoonButton', 'PrivacyButton',
            'PrivacyDialogPolicyButton'];
        const saidNotThere = [];
        for (const button of buttons) {
            const before = opened.length;
            await p.game({ do: 'state' });  // what was said before
            await p.tap(button);
            await p.page.waitForTimeout(300);
            if (opened.length > before) {
                // A page that loads, not an error page; then back to the game, as a player does.
                const page = opened[opened.length - 1];
                await page.waitForLoadState('load');
                assert.ok(!page.url().startsWith('chrome-error:'), `${button}: ${page.url()}`);
                assert.equal(await page.title(), 'Riverbite: Privacy Policy', button);
                await page.close();
                await p.page.bringToFront();
                continue;
            }
            const { notice, warnings } = await p.game({ do: 'state' });
            if (warnings.some((line) => line.startsWith('not opening')) && notice === notThere) {
                saidNotThere.push(button);
            } else if (button !== 'PrivacyButton') {  // which opens the game's own dialog
                assert.fail(`${button} opened nothing and said nothing`);
            }
        }
        // The shipped store and social addresses are placeholders: they open nothing and say so.
        assert.deepEqual(saidNotThere, buttons.slice(0, 8));
        await p.page.screenshot({ path: path.join(shotDir, 'link-not-there.png') });

        // And in a level: the won panel's Rate Us.
        await p.game({ do: 'load', scene: 1 });
        await p.waitShown('GamePlayPanel');
        await p.game({ do: 'set', object: 'InterfaceCamera', component: 'GamePlay', field: 'TotalEnmyes', value: 0 });
        await p.waitShown('LaveledSuccess');
        await p.page.waitForTimeout(600);
        const before = opened.length;
        await p.tap('SuccessRateButton');
        assert.equal(opened.length, before);
        assert.equal((await p.game({ do: 'state' })).notice, notThere);

        assert.equal(opened.length, 1, 'only the privacy policy opened a page');
        assert.deepEqual(p.errors, []);
    } finally {
        await p.context.close();
    }
});
