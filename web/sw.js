'use strict';
// Keeps this build for offline play. web.sh writes the build's id and files in; a new build is
// a new worker, whose cache replaces the old one when it takes over.
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'fruitcascade-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(event.request, { ignoreSearch: true })
      .then((hit) => hit || fetch(event.request))));
});
