// A small static file server for the browser game: serves one folder on 127.0.0.1 (or on every
// address of the machine, for a phone on the same network), on a port the system picks unless
// one is given, to GET and HEAD requests only. Where the build wrote a brotli (.br) or gzip
// (.gz) copy beside a file and the browser takes that encoding, the copy is sent, as a
// production server would; a copy older than its file is stale (the file was rebuilt without
// the copies being written again) and the file itself is sent instead.
//
// No request stops it. A path it will not look up is a 400: one that does not decode, holds a
// NUL byte, a backslash, an encoded slash or a "." or ".." segment, or is longer than
// kMaxPathBytes; so no path leaves the folder. A file is opened once and everything after that
// (is it a file, how large, the bytes sent) is read from what was opened, so a file removed or
// written again by a rebuild mid-request is a 404 or the whole of one version, never a crash; a
// file cut short while it is being sent ends that response early, and the server goes on.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream';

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

// Far longer than any file name of the build.
export const kMaxPathBytes = 1024;

// The decoded path of a request, or null for one this server does not look up.
export function requestedPath(url) {
    const raw = String(url).split(/[?#]/)[0];
    if (!raw.startsWith('/') || Buffer.byteLength(raw) > kMaxPathBytes) return null;
    if (/%2f|%5c/i.test(raw)) return null;
    let decoded;
    try {
        decoded = decodeURIComponent(raw);
    } catch {
        return null;
    }
    if (decoded.includes('\0') || decoded.includes('\\')) return null;
    if (decoded.split('/').some((segment) => segment === '.' || segment === '..')) return null;
    return decoded.endsWith('/') ? decoded + 'index.html' : decoded;
}

// Opens `file` if it is a regular file: done(fd, stats), or done(null) when it is not (or not
// there).
function openFile(file, done) {
    fs.open(file, 'r', (error, fd) => {
        if (error) {
            done(null);
            return;
        }
        fs.fstat(fd, (statError, stats) => {
            if (statError || !stats.isFile()) {
                fs.close(fd, () => {});
                done(null);
                return;
            }
            done(fd, stats);
        });
    });
}

// The copy to send of a file last changed at `changedMs`, given the request's Accept-Encoding:
// done(fd, stats, encoding) for a fresh compressed copy, done(null) for none.
function openEncoded(file, changedMs, accepted, done) {
    const wanted = encodings.filter(([name]) => accepted.includes(name));
    const next = (i) => {
        if (i >= wanted.length) {
            done(null);
            return;
        }
        openFile(file + wanted[i][1], (fd, stats) => {
            if (fd !== null && stats.mtimeMs >= changedMs) {
                done(fd, stats, wanted[i][0]);
                return;
            }
            if (fd !== null) fs.close(fd, () => {});
            next(i + 1);
        });
    };
    next(0);
}

// Sends the open file `fd`; sent(bytes) once its whole body has gone out.
function send(request, response, file, fd, stats, encoding, sent) {
    const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stats.size,
        'Cache-Control': 'no-store',
        Vary: 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    response.writeHead(200, headers);
    if (request.method === 'HEAD' || stats.size === 0) {
        fs.close(fd, () => {});
        response.end();
        if (request.method !== 'HEAD') sent(0);
        return;
    }
    const bytes = fs.createReadStream(null, { fd, start: 0, end: stats.size - 1 });
    let count = 0;
    bytes.on('data', (chunk) => { count += chunk.length; });
    pipeline(bytes, response, (error) => {
        // Cut short on disk, or the reader went away: this response ends, nothing else does.
        if (error || count < stats.size) {
            response.destroy();
        } else {
            sent(count);
        }
    });
}

function answer(request, response, base, onSent) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405).end();
        return;
    }
    const relative = requestedPath(request.url);
    const file = relative === null ? null : path.join(base, relative);
    if (file === null || (file !== base && !file.startsWith(base + path.sep))) {
        response.writeHead(400).end();
        return;
    }
    openFile(file, (fd, stats) => {
        if (fd === null) {
            response.writeHead(404).end();
            return;
        }
        const accepted = String(request.headers['accept-encoding'] || '');
        openEncoded(file, stats.mtimeMs, accepted, (copyFd, copyStats, encoding) => {
            const sent = (bytes) => onSent(relative, bytes, encoding || null);
            if (copyFd === null) {
                send(request, response, file, fd, stats, null, sent);
            } else {
                fs.close(fd, () => {});
                send(request, response, file, copyFd, copyStats, encoding, sent);
            }
        });
    });
}

// options: { host: '127.0.0.1' | '0.0.0.0', port: 0, onSent: (path, bytes, encoding) => {} }
// (onSent is told of every body sent whole: how many bytes, in which encoding or null)
export function serveFolder(folder, options = {}) {
    const base = path.resolve(folder);
    const host = options.host || '127.0.0.1';
    const server = http.createServer((request, response) => {
        try {
            answer(request, response, base, options.onSent || (() => {}));
        } catch (error) {
            console.warn('riverbite server:', error);
            if (!response.headersSent) {
                response.writeHead(500).end();
            } else {
                response.destroy();
            }
        }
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
