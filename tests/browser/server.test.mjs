// The static server the browser tests and `scripts/play --web` share: it sends the build's
// compressed copy of a file only while that copy is fresh, never a path outside its folder,
// and no request (a hostile path, a file a rebuild replaces while it is being sent) stops it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { serveFolder } from './staticServer.mjs';

function makeFolder() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'riverbite-server-'));
    fs.writeFileSync(path.join(folder, 'game.js'), 'new build');
    fs.mkdirSync(path.join(folder, 'assets'));
    return folder;
}

// The status of a request sent byte for byte as given, with nothing normalised on the way
// (fetch would resolve "..", for one).
function rawStatus(port, target) {
    return new Promise((resolve, reject) => {
        const socket = net.connect(port, '127.0.0.1', () => {
            socket.write(`GET ${target} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n`, 'latin1');
        });
        let reply = '';
        socket.setEncoding('latin1');
        socket.on('data', (chunk) => { reply += chunk; });
        socket.on('end', () => resolve(Number(reply.split(' ')[1])));
        socket.on('error', reject);
    });
}

// One GET: its status, and for a 200 whether the body was as long as the server said.
function get(port, name) {
    return new Promise((resolve) => {
        const request = http.get({ port, host: '127.0.0.1', path: `/${name}`, agent: false }, (response) => {
            let bytes = 0;
            response.on('data', (chunk) => { bytes += chunk.length; });
            response.on('end', () => resolve({
                status: response.statusCode,
                whole: bytes === Number(response.headers['content-length']),
            }));
            response.on('aborted', () => resolve({ status: response.statusCode, cut: true }));
            response.on('error', () => resolve({ status: response.statusCode, cut: true }));
        });
        request.on('error', (error) => resolve({ error: String(error) }));
    });
}

test('a fresh compressed copy is sent, a stale one is not, and paths stay inside', async () => {
    const folder = makeFolder();
    fs.writeFileSync(path.join(folder, 'game.js.br'), 'brotli of it');
    fs.writeFileSync(path.join(folder, 'game.js.gz'), 'gzip of an old build');
    const old = new Date(Date.now() - 60000);
    fs.utimesSync(path.join(folder, 'game.js.gz'), old, old);
    const server = await serveFolder(folder);
    try {
        const fetchWith = async (name, encoding) => {
            const response = await fetch(new URL(name, server.url), {
                headers: { 'Accept-Encoding': encoding },
            });
            return { status: response.status, encoding: response.headers.get('content-encoding') };
        };
        const cases = [
            ['game.js', 'br, gzip', 200, 'br'],
            ['game.js', 'gzip', 200, null],  // its gzip copy is older than the file
            ['game.js', 'identity', 200, null],
            ['missing.js', 'br', 404, null],
        ];
        for (const [name, accepted, status, encoding] of cases) {
            const answer = await fetchWith(name, accepted);
            assert.equal(answer.status, status, `${name} (${accepted})`);
            if (status === 200) assert.equal(answer.encoding, encoding, `${name} (${accepted})`);
        }
    } finally {
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

test('a bad path is a 400, a missing file a 404, and the server keeps serving', async () => {
    const folder = makeFolder();
    const server = await serveFolder(folder);
    try {
        const cases = [
            ['/%00', 400],
            ['/game.js%00.png', 400],
            ['/..%2f..%2fetc%2fpasswd', 400],
            ['/assets%2F..%2Fgame.js', 400],
            ['/%5c..%5cgame.js', 400],
            ['/a\\..\\game.js', 400],
            ['/../../etc/passwd', 400],
            ['/assets/../game.js', 400],
            ['/%2e%2e/%2e%2e/etc/passwd', 400],
            ['/./game.js', 400],
            ['/%E0%A4%A', 400],  // an escape cut short
            ['/' + 'a'.repeat(2000), 400],
            ['/' + 'a'.repeat(20000), 431],  // past what node reads of a request's head
            ['/missing.js', 404],
            ['/assets', 404],  // a folder
            ['/game.js?v=2', 200],
        ];
        for (const [target, status] of cases) {
            assert.equal(await rawStatus(server.port, target), status, target.slice(0, 60));
            assert.equal(await rawStatus(server.port, '/game.js'), 200, `still serving after ${target.slice(0, 60)}`);
        }
    } finally {
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

test('a file a rebuild replaces while it is asked for is whole or missing, and serving goes on', async () => {
    const folder = makeFolder();
    const file = path.join(folder, 'game.wasm');
    fs.writeFileSync(file, Buffer.alloc(256 * 1024, 1));
    const server = await serveFolder(folder);
    // Another process replaces the file as builds do: removed and written again, written to a
    // temporary and renamed over it, and written again in place.
    const rebuild = spawn(process.execPath, ['-e', `
        const fs = require('fs');
        const file = ${JSON.stringify(file)};
        const until = Date.now() + 3000;
        for (let i = 0; Date.now() < until; i++) {
            const bytes = Buffer.alloc(64 * 1024 * (1 + i % 8), i % 251);
            try {
                if (i % 3 === 0) { fs.rmSync(file, { force: true }); fs.writeFileSync(file, bytes); }
                if (i % 3 === 1) { fs.writeFileSync(file + '.tmp', bytes); fs.renameSync(file + '.tmp', file); }
                if (i % 3 === 2) fs.writeFileSync(file, bytes);
            } catch {}
        }
    `], { stdio: 'ignore' });
    const rebuilt = new Promise((resolve) => rebuild.on('exit', resolve));
    try {
        const seen = { 200: 0, 404: 0, cut: 0 };
        let running = true;
        rebuilt.then(() => { running = false; });
        while (running) {
            const answers = await Promise.all([1, 2, 3, 4].map(() => get(server.port, 'game.wasm')));
            for (const answer of answers) {
                assert.equal(answer.error, undefined, 'the server answered');
                if (answer.cut) {
                    seen.cut++;  // cut short on disk while it was sent: that response ends early
                } else {
                    assert.ok(answer.status === 200 || answer.status === 404, `status ${answer.status}`);
                    if (answer.status === 200) assert.ok(answer.whole, 'a 200 sends as many bytes as it says');
                    seen[answer.status]++;
                }
            }
        }
        assert.ok(seen[200] > 0, `some requests were served: ${JSON.stringify(seen)}`);
        assert.equal((await get(server.port, 'game.wasm')).status, 200, 'still serving');
        assert.equal((await get(server.port, 'game.js')).status, 200, 'still serving');
    } finally {
        rebuild.kill();
        await rebuilt;
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});
