// Measures the browser game in headless Chromium (software WebGL) and prints the figures
// docs/performance.md quotes:
//   start-up: the moment the WebAssembly was instantiated, the first frame (the consent screen),
//     their ratio, the longest main-thread task from navigation to that frame, and the moments
//     the page marks on the way (Module.riverbiteTimes), each page load in a fresh context
//     (nothing cached);
//   resolution: level 12's mean frame time on a phone held sideways (844 x 390) and upright
//     (390 x 844) at device pixel ratio 1 and 3, the ratio of the two in each hold, and the
//     world's scale at each;
//   download: what a first visit transfers (the bodies the server sends, the service worker's
//     own requests included, until the worker is active with every file kept) against the
//     files' compressed size (the brotli copies), and that a second start then needs none.
//
//   node tools/web_bench.mjs [WEB_DIR] [startup] [resolution] [download]
//     (default build/web/web, every section)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serveFolder } from '../tests/browser/staticServer.mjs';
import { launchChromium } from '../tests/browser/chromium.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const sections = ['startup', 'resolution', 'download'];
const args = process.argv.slice(2);
const webDir = path.resolve(args.find((a) => !sections.includes(a)) || path.join(root, 'build', 'web', 'web'));
const wanted = args.filter((a) => sections.includes(a));
const run = (section) => wanted.length === 0 || wanted.includes(section);
const viewport = { width: 844, height: 390 };
const upright = { width: 390, height: 844 };
const startRuns = 5;

// Every body the server sends, by path: what a visit transfers.
const sent = [];
const server = await serveFolder(webDir, { onSent: (file, bytes) => sent.push([file, bytes]) });
const browser = await launchChromium();

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

async function startUp() {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.addInitScript(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) window.longTasks.push([entry.startTime, entry.duration]);
        }).observe({ type: 'longtask', buffered: true });
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.riverbiteTimes.firstFrame, null, { timeout: 60000 });
    await page.waitForTimeout(200);  // let the observer report the last tasks
    const result = await page.evaluate(() => {
        const times = Module.riverbiteTimes;
        const before = window.longTasks.filter(([start]) => start < times.firstFrame);
        return {
            times: { ...times },
            wasmInstantiated: times.wasmInstantiated,
            firstFrame: times.firstFrame,
            longestTask: Math.max(0, ...before.map(([, duration]) => duration)),
            longTasks: before,
        };
    });
    await context.close();
    return result;
}

async function levelFrameMs(density, hold = viewport) {
    const context = await browser.newContext({ viewport: hold, deviceScaleFactor: density, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.riverbiteFrames() >= 3, null, { timeout: 60000 });
    await page.evaluate(() => Module.riverbite({ do: 'load', scene: 12 }));
    await page.waitForTimeout(3000);  // the level loaded and the world's scale settled
    const measured = await page.evaluate(async () => {
        const firstFrame = Module.riverbiteFrames();
        const start = performance.now();
        await new Promise((done) => setTimeout(done, 5000));
        return {
            ms: (performance.now() - start) / (Module.riverbiteFrames() - firstFrame),
            scale: Module._riverbite_world_scale(),
            buffer: [canvas.width, canvas.height],
        };
    });
    await context.close();
    return measured;
}

// A first visit: from navigation until the worker is active and keeps every file, then a second
// start, which must transfer nothing but the worker's own update check.
async function firstVisit() {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    sent.length = 0;
    await page.goto(server.url);
    const kept = () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration || !registration.active || registration.active.state !== 'activated') return false;
        const cache = await caches.open('riverbite-' + Module.riverbiteBuild);
        return (await cache.keys()).length >= 8;
    });
    for (let waited = 0; !(await kept()); waited += 200) {
        if (waited > 60000) throw new Error('the service worker kept nothing in a minute');
        await page.waitForTimeout(200);
    }
    await page.waitForTimeout(500);
    const first = sent.splice(0);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.riverbiteFrames() >= 3, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    const second = sent.splice(0);
    await context.close();
    return { first, second };
}

// Every file the build wrote, the game's own pages among them, as brotli sends it.
function filesCompressed() {
    const copies = fs.readdirSync(webDir).filter((name) => name.endsWith('.br'));
    return copies.reduce((sum, name) => sum + fs.statSync(path.join(webDir, name)).size, 0);
}

if (run('startup')) {
    // A freshly started browser launches its graphics process with the first WebGL context any
    // page asks for: about half a second on this machine, on a blank page just the same. A
    // phone's browser has it running already, so a blank page makes the browser's first context
    // before the game is measured.
    {
        const context = await browser.newContext();
        const page = await context.newPage();
        const ms = await page.evaluate(() => {
            const start = performance.now();
            document.createElement('canvas').getContext('webgl2');
            return performance.now() - start;
        });
        console.log(`the browser's first WebGL context (a blank page): ${ms.toFixed(0)} ms`);
        await context.close();
    }

    const starts = [];
    for (let i = 0; i < startRuns; ++i) starts.push(await startUp());
    const ratios = starts.map((s) => s.firstFrame / s.wasmInstantiated);
    console.log(`start-up (${startRuns} page loads, ms since navigation, median):`);
    console.log(`  wasm instantiated ${median(starts.map((s) => s.wasmInstantiated)).toFixed(0)}, ` +
        `first consent frame ${median(starts.map((s) => s.firstFrame)).toFixed(0)}, ` +
        `ratio ${median(ratios).toFixed(2)} (per load: ${ratios.map((r) => r.toFixed(2)).join(' ')})`);
    console.log(`  longest main-thread task before the first frame: ${median(starts.map((s) => s.longestTask)).toFixed(0)} ms ` +
        `(per load: ${starts.map((s) => s.longestTask.toFixed(0)).join(' ')})`);

    // Where the time before the first frame went: each moment the page marks, in the order of a
    // start, as the median over the loads.
    const moments = Object.keys(starts[0].times).sort((a, b) => starts[0].times[a] - starts[0].times[b]);
    console.log('  moments (median ms): ' +
        moments.map((name) => `${name} ${median(starts.map((s) => s.times[name] ?? NaN)).toFixed(0)}`).join(', '));
    console.log('  long tasks of the first load (start ms + duration): ' +
        starts[0].longTasks.map(([start, duration]) => `${start.toFixed(0)}+${duration.toFixed(0)}`).join(' '));
}

if (run('resolution')) {
    for (const [name, hold] of [['sideways', viewport], ['upright', upright]]) {
        const one = await levelFrameMs(1, hold);
        const three = await levelFrameMs(3, hold);
        console.log(`level 12 ${name}, ${hold.width} x ${hold.height}:`);
        console.log(`  ratio 1: ${one.ms.toFixed(1)} ms a frame (buffer ${one.buffer.join(' x ')}, world scale ${one.scale.toFixed(2)})`);
        console.log(`  ratio 3: ${three.ms.toFixed(1)} ms a frame (buffer ${three.buffer.join(' x ')}, world scale ${three.scale.toFixed(2)})`);
        console.log(`  ratio 3 / ratio 1: ${(three.ms / one.ms).toFixed(2)}`);
    }
}

if (run('download')) {
    const { first, second } = await firstVisit();
    const files = filesCompressed();
    const total = (list) => list.reduce((sum, [, bytes]) => sum + bytes, 0);
    console.log(`first visit: ${total(first)} body bytes in ${first.length} requests for ${files} bytes of files ` +
        `(brotli): ${(total(first) / files).toFixed(3)} of the files`);
    console.log(`  ${first.map(([file, bytes]) => `${file} ${bytes}`).join(', ')}`);
    console.log(`second start: ${total(second)} body bytes (${second.map(([file]) => file).join(', ') || 'none'})`);
}

await browser.close();
await server.close();
