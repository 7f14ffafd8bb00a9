'use strict';
// Keeps this build for offline play. web.sh writes the build's id and files in; a new build is
// a new worker, whose cache replaces the old one when it takes over. Nothing is downloaded for
// the cache: it keeps what the page fetches through the worker, and once the game runs the page
// asks it to take the rest from the browser's HTTP cache (files named by their content are kept
// there for a year, and the page itself answers 304).
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'fruitcascade-' + BUILD;
const wanted = new Set(FILES.map((f) => new URL(f, self.registration.scope).href));

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The files of the build the cache lacks.
async function fill() {
  const cache = await caches.open(CACHE);
  for (const url of wanted) {
    if (await cache.match(url)) continue;
    const response = await fetch(url);
    if (response.ok) await cache.put(url, response);
  }
}

self.addEventListener('message', (event) => {
  if (event.data === 'fill') event.waitUntil(fill());
});

// The page, under any of its names, is the scope's root.
function key(request) {
  const url = new URL(request.url);
  url.search = '';
  if (request.mode === 'navigate' && url.pathname.endsWith('/index.html'))
    url.pathname = url.pathname.slice(0, -'index.html'.length);
  return url.href;
}

// From the cache, else from the network, keeping a copy of a build file as it streams past.
async function answer(event) {
  const cache = await caches.open(CACHE);
  const url = key(event.request);
  const hit = await cache.match(url);
  if (hit) return hit;
  const response = await fetch(event.request);
  if (response.ok && wanted.has(url)) event.waitUntil(cache.put(url, response.clone()));
  return response;
}

// The leaderboard's answers (/v1/) are never kept: they go straight to the network.
self.addEventListener('fetch', (event) => {
  const api = new URL(event.request.url).pathname.startsWith('/v1/');
  if (event.request.method === 'GET' && !api) event.respondWith(answer(event));
});
