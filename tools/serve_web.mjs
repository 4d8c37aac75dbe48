// Serves the built browser game (scripts/play --web): node tools/serve_web.mjs DIR [--lan]
// [--port N]. Only this machine can reach it unless --lan is given; then a phone on the same
// network can open it at one of the addresses printed.
import os from 'node:os';

import { serveFolder } from '../tests/browser/staticServer.mjs';

const args = process.argv.slice(2);
const folder = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
if (!folder) {
    console.error('usage: node tools/serve_web.mjs DIR [--lan] [--port N]');
    process.exit(2);
}
const lan = args.includes('--lan');
const portAt = args.indexOf('--port');
const port = portAt >= 0 ? Number(args[portAt + 1]) : 8080;
if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('serve_web: --port takes a number from 0 to 65535');
    process.exit(2);
}

const server = await serveFolder(folder, { host: lan ? '0.0.0.0' : '127.0.0.1', port });
console.log(`Riverbite is at ${server.url}`);
if (lan) {
    for (const addresses of Object.values(os.networkInterfaces())) {
        for (const a of addresses || []) {
            if (a.family === 'IPv4' && !a.internal) console.log(`  on the network: http://${a.address}:${server.port}/`);
        }
    }
}
console.log('Ctrl+C stops it.');
