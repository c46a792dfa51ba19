'use strict';
// Keeps this build of the game, so it starts without a network after the first visit. The cache
// is named after the build (the line below is rewritten by each build): a new build is cached
// whole beside the old one, then replaces it.
const BUILD = "dev";
const CACHE = 'stairblade-' + BUILD;
const FILES = [
  './',
  'index.html',
  'style.css',
  'shell.js',
  'build.json',
  'stairblade.js',
  'stairblade.wasm',
  'stairblade.data',
  'manifest.webmanifest',
  'icons/stairblade-192.png',
  'icons/stairblade-512.png',
  'icons/stairblade.svg',
  'licences/LICENSE',
  'licences/DejaVu-fonts.txt',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((n) => n.startsWith('stairblade-') && n !== CACHE)
                                                       .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

// The build's files come from the cache; anything else (and anything missing) from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // The game's address may carry options (?scene=...): the page is the same file.
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match(request, {ignoreSearch: page}).then((hit) => hit || fetch(request))));
});
