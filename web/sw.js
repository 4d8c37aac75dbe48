// Keeps the game's files for play without a network, one build at a time. The build writes in
// its VERSION (a hash of the game's files) and FILES, each with the SHA-256 of the bytes that
// build holds (tools/web_package.py); the page carries the same version and hashes.
//
// - A first visit downloads once: the page puts the big files it has just downloaded into this
//   build's cache itself, so installing fetches only what is not there yet (the page, the
//   manifest and the icons).
// - Every file a worker keeps is checked against its own build's hash, whoever fetched it. A
//   worker whose build the server does not hold whole (a deploy half done, in either order) fails
//   to install and is dropped; the old one keeps serving its own build, and the next visit tries
//   again.
// - A new worker waits until a page whose game has finished loading asks it to take over (or
//   until no page of the old one is open), checks again that its cache is whole, takes over and
//   drops the old build's cache. A page already running keeps what it has loaded: the next start
//   is the new build, never a mix of two.
'use strict';

const VERSION = 'DEVELOPMENT';
const FILES = /*CACHED_FILES*/[];
const CACHE = 'riverbite-' + VERSION;

// Every file of this build in its cache, checked against the build's hash as it arrives. Throws
// when one cannot be had whole.
async function fill() {
    const cache = await caches.open(CACHE);
    for (const file of FILES) {
        if (await cache.match(file.url)) continue;
        // The page is kept under two addresses: fetched once.
        const twin = FILES.find((other) => other !== file && other.integrity === file.integrity);
        const kept = twin && (await cache.match(twin.url));
        if (kept) {
            await cache.put(file.url, kept);
            continue;
        }
        // Revalidated with the server, so a copy in the browser's HTTP cache is used only while
        // it is current; the hash turns away any other build's bytes.
        const response = await fetch(file.url, { cache: 'no-cache', integrity: file.integrity });
        if (!response.ok) throw new Error(file.url + ': ' + response.status);
        await cache.put(file.url, response);
    }
}

// A worker that cannot gather its build is dropped by the browser; a cache it leaves empty goes
// with it (files it did check stay for its next try).
self.addEventListener('install', (event) => {
    event.waitUntil(fill().catch(async (error) => {
        const cache = await caches.open(CACHE);
        if ((await cache.keys()).length === 0) await caches.delete(CACHE);
        throw error;
    }));
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith('riverbite-') && name !== CACHE) await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// {do: 'version'}: this worker's build, answered to the page that asked.
// {do: 'takeOver'}: from a page that has all it needs in hand: a waiting worker takes over.
self.addEventListener('message', (event) => {
    const message = event.data || {};
    if (message.do === 'version' && event.source) {
        event.source.postMessage({ riverbiteWorker: VERSION });
    } else if (message.do === 'takeOver') {
        event.waitUntil(fill().then(() => self.skipWaiting()));
    }
});

// The game's own files and pages come from this build's cache (the game's page for any other
// address opened in the tab); anything else, and a file the cache somehow lacks, from the
// network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        let kept = await cache.match(request, { ignoreSearch: true });
        if (!kept && request.mode === 'navigate') kept = await cache.match('./');
        return kept || fetch(request);
    })());
});
