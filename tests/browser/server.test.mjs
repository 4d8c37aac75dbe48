// The static server the browser tests and `scripts/play --web` share: it sends the build's
// compressed copy of a file only while that copy is fresh, and never a path outside its folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { serveFolder } from './staticServer.mjs';

test('a fresh compressed copy is sent, a stale one is not, and paths stay inside', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'riverbite-server-'));
    fs.writeFileSync(path.join(folder, 'game.js'), 'new build');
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
            ['..%2f..%2fetc%2fpasswd', 'br', 403, null],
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
