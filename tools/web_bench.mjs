// Measures the browser game in headless Chromium (software WebGL) and prints the figures
// docs/performance.md quotes:
//   start-up: the moment the WebAssembly was instantiated, the first frame (the consent screen),
//     their ratio, the longest main-thread task from navigation to that frame, and the moments
//     the page marks on the way (Module.riverbiteTimes), each page load in a fresh context
//     (nothing cached);
//   resolution: level 12's mean frame time on an 844 x 390 phone at device pixel ratio 1 and 3,
//     their ratio, and the world's scale at each.
//
//   node tools/web_bench.mjs [WEB_DIR]     (default build/web/web)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serveFolder } from '../tests/browser/staticServer.mjs';
import { launchChromium } from '../tests/browser/chromium.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const webDir = path.resolve(process.argv[2] || path.join(root, 'build', 'web', 'web'));
const viewport = { width: 844, height: 390 };
const startRuns = 5;

const server = await serveFolder(webDir);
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

async function levelFrameMs(density) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: density, hasTouch: true, isMobile: true });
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

// A freshly started browser launches its graphics process with the first WebGL context any
// page asks for: about half a second on this machine, on a blank page just the same. A phone's
// browser has it running already, so a blank page makes the browser's first context before the
// game is measured.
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

const one = await levelFrameMs(1);
const three = await levelFrameMs(3);
console.log(`level 12 on ${viewport.width} x ${viewport.height}:`);
console.log(`  ratio 1: ${one.ms.toFixed(1)} ms a frame (buffer ${one.buffer.join(' x ')}, world scale ${one.scale.toFixed(2)})`);
console.log(`  ratio 3: ${three.ms.toFixed(1)} ms a frame (buffer ${three.buffer.join(' x ')}, world scale ${three.scale.toFixed(2)})`);
console.log(`  ratio 3 / ratio 1: ${(three.ms / one.ms).toFixed(2)}`);

await browser.close();
await server.close();
