// Keeps the game's files for play without a network. The build names the cache after a hash of
// every file in it (tools/web_package.py fills in VERSION and FILES), so a new build is a new
// sw.js: the browser installs it beside the running one, it fetches the new files whole into a
// cache of its own, takes over, and drops the old cache. A game already running keeps what it
// has loaded; the next start is the new build, never a mix of two.
'use strict';

const VERSION = 'DEVELOPMENT';
const FILES = /*CACHED_FILES*/[];
const CACHE = 'riverbite-' + VERSION;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        // Straight from the network: a copy in the browser's HTTP cache could be the old build.
        await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith('riverbite-') && name !== CACHE) await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// The game's own files come from the cache; anything else (and a file the cache somehow lacks)
// from the network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const kept = await cache.match(request, { ignoreSearch: true });
        return kept || fetch(request);
    })());
});
