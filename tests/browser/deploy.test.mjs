// One build at a time: a deploy that puts a new build on the server in the wrong order (the
// service worker first and the game's files after, or the other way round) never has a visitor
// run files of two builds, and the new build takes over whole once it is all there. A first
// visit downloads each file once.
//
//   node --test tests/browser/deploy.test.mjs
//
// Build A is the built page (RIVERBITE_WEB_DIR, default build/web/web); build B is the same with
// a different game: its data and its WebAssembly each carry a few bytes more (a trailing custom
// section, which the browser skips), and its page and worker are packed again for it
// (tools/web_package.py). The server serves a folder that the test rewrites as a deploy would.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serveFolder } from './staticServer.mjs';
import { launchChromium } from './chromium.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const builtDir = path.resolve(process.env.RIVERBITE_WEB_DIR || path.join(root, 'build', 'web', 'web'));
const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';

const workerFiles = ['sw.js', 'sw.js.br', 'sw.js.gz'];
let work;
let buildA;
let buildB;
let served;
let server;
let browser;
const sent = [];

function copyFolder(from, to, keep = () => true) {
    fs.mkdirSync(to, { recursive: true });
    for (const name of fs.readdirSync(from)) {
        if (keep(name)) fs.copyFileSync(path.join(from, name), path.join(to, name));
    }
}

function versionOf(folder) {
    return /const VERSION = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];
}

before(async () => {
    assert.ok(fs.existsSync(path.join(builtDir, 'sw.js')), `no build in ${builtDir}: build riverbite_web_page first`);
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'riverbite-deploy-'));
    buildA = path.join(work, 'a');
    buildB = path.join(work, 'b');
    served = path.join(work, 'served');
    copyFolder(builtDir, buildA);
    copyFolder(builtDir, buildB, (name) => !name.endsWith('.br') && !name.endsWith('.gz'));
    fs.appendFileSync(path.join(buildB, 'riverbite.data'), Buffer.from('build B'));
    // A custom section named "build": id 0, its size, the name's length and the name, one byte.
    fs.appendFileSync(path.join(buildB, 'riverbite.wasm'), Buffer.from([0, 7, 5, 98, 117, 105, 108, 100, 66]));
    execFileSync(python, [path.join(root, 'tools', 'web_package.py'), 'page', path.join(root, 'web'), buildB]);
    assert.notEqual(versionOf(buildA), versionOf(buildB));
    server = await serveFolder(served, { onSent: (file) => sent.push(file) });
    browser = await launchChromium();
});

after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
    if (work) fs.rmSync(work, { recursive: true, force: true });
});

// What a visitor's page runs and what keeps it: the page's build, the build of the worker in
// charge of it (null for none), and the builds cached.
async function visitorState(page) {
    return page.evaluate(async () => {
        const controller = navigator.serviceWorker.controller;
        const worker = controller ? await new Promise((done) => {
            navigator.serviceWorker.addEventListener('message', function answer(event) {
                if (!event.data || !event.data.riverbiteWorker) return;
                navigator.serviceWorker.removeEventListener('message', answer);
                done(event.data.riverbiteWorker);
            });
            controller.postMessage({ do: 'version' });
        }) : null;
        return {
            page: Module.riverbiteBuild,
            worker,
            caches: (await caches.keys()).filter((name) => name.startsWith('riverbite-')).sort(),
        };
    });
}

async function start(page, reload) {
    if (reload) {
        await page.reload();
    } else {
        await page.goto(server.url);
    }
    await page.waitForFunction(() => window.Module && Module.riverbiteFrames() >= 3, null, { timeout: 60000 });
}

// Until the visitor's worker of `version` is in charge of the page (after a start) and every
// file of its build is kept.
async function settled(page, version) {
    for (let waited = 0; ; waited += 250) {
        const ready = await page.evaluate(async (v) => {
            const registration = await navigator.serviceWorker.getRegistration();
            if (!registration || !registration.active) return false;
            const cache = await caches.open('riverbite-' + v);
            return (await cache.keys()).length >= 8 && !registration.installing && !registration.waiting;
        }, version);
        if (ready) return;
        assert.ok(waited < 30000, `the worker of ${version} never settled`);
        await page.waitForTimeout(250);
    }
}

// A worker update that finds the server half deployed is refused: nothing changes for the page.
async function tryUpdate(page) {
    await page.evaluate(async () => {
        await Module.riverbiteRegistration;  // the page has asked for its worker
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration) return;  // the first worker was refused: none to update
        try {
            await registration.update();
        } catch (error) {
            // an update whose files do not match is refused, as it should be
        }
        const worker = registration.installing;
        if (worker) {
            await new Promise((done) => {
                worker.addEventListener('statechange', () => {
                    if (worker.state === 'installed' || worker.state === 'redundant') done();
                });
            });
        }
    });
    await page.waitForTimeout(500);
}

test('a first visit downloads every file once, and a second start none', async () => {
    fs.rmSync(served, { recursive: true, force: true });
    copyFolder(buildA, served);
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    const page = await context.newPage();
    try {
        sent.length = 0;
        await start(page, false);
        await settled(page, versionOf(buildA));
        const first = sent.splice(0);
        for (const file of ['/riverbite.wasm', '/riverbite.data', '/riverbite.js', '/sw.js', '/manifest.webmanifest']) {
            assert.equal(first.filter((f) => f === file).length, 1, `${file} sent once: ${first.join(' ')}`);
        }
        assert.ok(first.filter((f) => f === '/index.html').length <= 2, 'the page twice at most (the worker keeps it too)');
        await start(page, true);
        assert.deepEqual(sent.filter((f) => f !== '/sw.js'), [], 'the second start comes from the worker');
    } finally {
        await context.close();
    }
});

test('the worker uploaded before the game: the old build runs whole until the new one is all there', async () => {
    const a = versionOf(buildA);
    const b = versionOf(buildB);
    fs.rmSync(served, { recursive: true, force: true });
    copyFolder(buildA, served);
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    const page = await context.newPage();
    try {
        await start(page, false);
        await settled(page, a);

        // B's worker on the server, A's game still there: B's worker cannot gather its files.
        copyFolder(buildB, served, (name) => workerFiles.includes(name));
        await tryUpdate(page);
        await start(page, true);
        assert.deepEqual(await visitorState(page), { page: a, worker: a, caches: [`riverbite-${a}`] },
            'the refused worker never took over');

        // The rest of B arrives: its worker installs, takes over from a loaded page, and the next
        // start is B whole, with A's cache gone.
        copyFolder(buildB, served);
        await tryUpdate(page);
        await settled(page, b);
        await start(page, true);
        assert.deepEqual(await visitorState(page), { page: b, worker: b, caches: [`riverbite-${b}`] });
    } finally {
        await context.close();
    }
});

test('the game uploaded before the worker: each visitor runs one build, and the new worker follows', async () => {
    const a = versionOf(buildA);
    const b = versionOf(buildB);
    fs.rmSync(served, { recursive: true, force: true });
    copyFolder(buildA, served);
    const returning = await browser.newContext({ viewport: { width: 844, height: 390 } });
    const newcomer = await browser.newContext({ viewport: { width: 844, height: 390 } });
    try {
        const old = await returning.newPage();
        await start(old, false);
        await settled(old, a);

        // B's game on the server, A's worker still there.
        copyFolder(buildB, served, (name) => !workerFiles.includes(name));
        await tryUpdate(old);
        await start(old, true);
        assert.deepEqual(await visitorState(old), { page: a, worker: a, caches: [`riverbite-${a}`] },
            'a returning visitor keeps playing A from its worker');

        // A newcomer gets B's page and game from the server; A's worker, which would keep A's
        // files, finds B's there and is not installed.
        const fresh = await newcomer.newPage();
        await start(fresh, false);
        await tryUpdate(fresh);
        const first = await visitorState(fresh);
        assert.equal(first.page, b);
        assert.equal(first.worker, null, 'no worker of another build serves the newcomer');
        assert.ok(!first.caches.includes(`riverbite-${a}`));

        // B's worker arrives: both visitors end on B whole.
        copyFolder(buildB, served, (name) => workerFiles.includes(name));
        for (const page of [old, fresh]) {
            await start(page, true);
            await tryUpdate(page);
            await settled(page, b);
            await start(page, true);
            assert.deepEqual(await visitorState(page), { page: b, worker: b, caches: [`riverbite-${b}`] });
        }
    } finally {
        await returning.close();
        await newcomer.close();
    }
});

test('a page whose files are of another build never starts them, and says the game is updating', async () => {
    fs.rmSync(served, { recursive: true, force: true });
    copyFolder(buildB, served);
    copyFolder(buildA, served, (name) => name.startsWith('index.html'));
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    const page = await context.newPage();
    try {
        await page.goto(server.url);
        await page.waitForFunction(() => document.getElementById('status').textContent.includes('updated'),
            null, { timeout: 30000 });
        assert.equal(await page.evaluate(() => Module.riverbiteFrames()), 0);
        assert.equal(await page.evaluate(() => Module.calledRun || false), false, 'the game never ran');
    } finally {
        await context.close();
    }
});
