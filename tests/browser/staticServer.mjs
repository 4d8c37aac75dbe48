// A small static file server for the browser game: serves one folder on 127.0.0.1 (or on every
// address of the machine, for a phone on the same network), on a port the system picks unless
// one is given, to GET and HEAD requests only. Paths never leave the folder. Where the build
// wrote a brotli (.br) or gzip (.gz) copy beside a file and the browser takes that encoding,
// the copy is sent, as a production server would; a copy older than its file is stale (the
// file was rebuilt without the copies being written again) and the file itself is sent instead.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
};

const encodings = [['br', '.br'], ['gzip', '.gz']];

// The file to send for `file` (last changed at `changedMs`) given the request's
// Accept-Encoding: [path, encoding or null].
function pickEncoding(file, changedMs, accepted, done) {
    const wanted = encodings.filter(([name]) => accepted.includes(name));
    const next = (i) => {
        if (i >= wanted.length) {
            done(file, null);
            return;
        }
        fs.stat(file + wanted[i][1], (error, stats) => {
            if (!error && stats.isFile() && stats.mtimeMs >= changedMs) {
                done(file + wanted[i][1], wanted[i][0]);
            } else {
                next(i + 1);
            }
        });
    };
    next(0);
}

// options: { host: '127.0.0.1' | '0.0.0.0', port: 0, onSent: (path, bytes, encoding) => {} }
// (onSent is told of every body sent: how many bytes, in which encoding or null)
export function serveFolder(folder, options = {}) {
    const base = path.resolve(folder);
    const host = options.host || '127.0.0.1';
    const server = http.createServer((request, response) => {
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405).end();
            return;
        }
        let relative;
        try {
            relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        if (relative.endsWith('/')) relative += 'index.html';
        const file = path.resolve(base, '.' + relative);
        if (file !== base && !file.startsWith(base + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.stat(file, (error, stats) => {
            if (error || !stats.isFile()) {
                response.writeHead(404).end();
                return;
            }
            const accepted = String(request.headers['accept-encoding'] || '');
            pickEncoding(file, stats.mtimeMs, accepted, (sent, encoding) => {
                fs.stat(sent, (sentError, sentStats) => {
                    if (sentError) {
                        response.writeHead(500).end();
                        return;
                    }
                    const headers = {
                        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Content-Length': sentStats.size,
                        'Cache-Control': 'no-store',
                        Vary: 'Accept-Encoding',
                    };
                    if (encoding) headers['Content-Encoding'] = encoding;
                    response.writeHead(200, headers);
                    if (request.method === 'HEAD') {
                        response.end();
                        return;
                    }
                    const stream = fs.createReadStream(sent);
                    if (options.onSent) {
                        let bytes = 0;
                        stream.on('data', (chunk) => { bytes += chunk.length; });
                        stream.on('end', () => options.onSent(relative, bytes, encoding));
                    }
                    stream.pipe(response);
                });
            });
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(options.port || 0, host, () => {
            const { port } = server.address();
            resolve({
                url: `http://127.0.0.1:${port}/`,
                port,
                close: () => new Promise((done) => {
                    server.close(done);
                    server.closeAllConnections();
                }),
            });
        });
    });
}
