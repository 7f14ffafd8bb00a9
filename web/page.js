'use strict';
// The page around the game: its files, storage, sound, rest, leaving, messages and offline copy.
// scripts/web.sh fills in the names of this build's files and whether it is a test build.
(function () {
  const canvas = document.getElementById('canvas');
  const fatalBox = document.getElementById('message');
  const banner = document.getElementById('banner');
  const FILES = { 'fruitcascade.wasm': '@WASM@', 'fruitcascade.data': '@DATA@' };
  const TEST_BUILD = @TEST_BUILD@;
  const START_SECONDS = 45;  // a start slower than this is a stalled download
  // The canvas has at most this many device pixels a CSS pixel, and the browser scales it up
  // to the screen: a 3x phone paints, keeps and composites 44 % of its pixels each frame, its
  // texts and edges a touch softer. At 2x and below the canvas is the screen's own.
  const MAX_PIXEL_RATIO = 2;
  const dataDir = '/data';

  // A stop: the first reason and a way to try again. A note: once, at the bottom, for a while.
  const said = new Set();
  function showMessage(text, fatal) {
    if (fatal) {
      if (!fatalBox.hidden) return;
      fatalBox.querySelector('p').textContent = text;
      fatalBox.hidden = false;
      console.error(text);
      return;
    }
    if (said.has(text)) return;
    said.add(text);
    banner.querySelector('p').textContent = text;
    banner.hidden = false;
    setTimeout(() => { banner.hidden = true; }, 12000);
    console.warn(text);
  }
  fatalBox.querySelector('button').addEventListener('click', () => location.reload());
  banner.querySelector('button').addEventListener('click', () => { banner.hidden = true; });

  // The data folder lives in memory and is copied to the page's storage after each save.
  // Copies are asynchronous and saves come in bursts (a level end saves three times), so one
  // copy runs at a time and the saves made meanwhile share a single copy after it.
  let saving = true;
  let copying = false;
  let again = false;
  function syncData() {
    if (!saving) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, (err) => {
      copying = false;
      if (err) cannotSave();
      if (again) {
        again = false;
        syncData();
      }
    });
  }
  function cannotSave() {
    saving = false;
    showMessage('This browser does not let the game store anything here: you can play, ' +
                'but your progress will not be kept.', false);
  }

  // The saved progress is loaded before the game starts. Without IndexedDB (some private
  // modes and web views) the game plays from an empty folder in memory.
  function mountData() {
    FS.mkdir(dataDir);
    let db = null;
    try {
      db = window.indexedDB;
    } catch (e) { /* a browser that refuses even the question */ }
    if (!db) return cannotSave();
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('fc-data');
    FS.syncfs(true, (err) => {
      if (err) cannotSave();
      removeRunDependency('fc-data');
    });
  }

  // Browsers keep sound off until the player's first input; a hidden page falls silent.
  const audio = () => window.Module.fcAudioContext;  // web/sound.js
  let hiddenWhilePlaying = false;
  function resumeSound() {
    const ctx = audio();
    if (ctx && ctx.state === 'suspended' && document.visibilityState === 'visible') ctx.resume();
  }
  // A resting game wakes for input, and SDL reads that input in the next frame.
  const wake = () => window.Module._fc_wake && window.Module._fc_wake();
  for (const type of ['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchend',
                      'touchmove', 'mousedown', 'mouseup', 'keydown', 'keyup', 'wheel'])
    window.addEventListener(type, wake, { capture: true, passive: true });
  window.addEventListener('resize', wake);
  for (const type of ['pointerup', 'touchend', 'keydown'])
    window.addEventListener(type, resumeSound, { capture: true });

  // A hidden or closed page stops its animation frames: silence, pause and save now.
  function left() {
    const ctx = audio();
    hiddenWhilePlaying = !!ctx && ctx.state === 'running';
    if (ctx) ctx.suspend();
    if (window.Module._fc_page_left) window.Module._fc_page_left();
    if (window.FS && FS.mount && window.Module.calledRun) syncData();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') return left();
    if (hiddenWhilePlaying) resumeSound();
    wake();
  });
  window.addEventListener('pagehide', left);

  // Before the game runs a failure is most likely a download's: say so, with a retry.
  function stopped(what) {
    showMessage(window.Module.calledRun ? 'The game stopped: ' + what
                                        : 'The game could not start (' + what + '). Check the ' +
                                          'connection and try again.', true);
  }
  window.addEventListener('error', (e) => {
    const script = e.target instanceof HTMLScriptElement;
    stopped(script ? 'no ' + e.target.src.split('/').pop() : e.message);
  }, true);
  window.addEventListener('unhandledrejection', (e) => stopped(e.reason && e.reason.message || e.reason));
  let stall = false;
  const stalled = setTimeout(() => {
    stall = !window.Module.calledRun && fatalBox.hidden;
    if (stall)
      showMessage('The game is taking too long to download. Check the connection and try again.', true);
  }, START_SECONDS * 1000);

  // Files named by their content: the worker fills its cache from them once the game runs.
  function started() {
    clearTimeout(stalled);
    if (stall) fatalBox.hidden = true;  // slow, not stalled
    if (!navigator.serviceWorker) return;
    requestAnimationFrame(() => navigator.serviceWorker.ready.then((r) => r.active.postMessage('fill')));
  }

  window.Module = {
    canvas: canvas,
    // The leaderboard is the site's own server; a page served without one shows its boards
    // offline.
    arguments: ['--content', '/content', '--data-dir', dataDir]
      .concat(/^https?:$/.test(location.protocol) ? ['--server', location.origin] : []),
    locateFile: (name, prefix) => prefix + (FILES[name] || name),
    preRun: [mountData],
    postRun: [started],
    print: (text) => TEST_BUILD && console.log(text),
    printErr: (text) => TEST_BUILD && console.warn(text),
    fcSyncData: syncData,
    fcShowMessage: showMessage,
    fcPixelRatio: () => Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO),
    onAbort: stopped,
  };

  // The game repaints only what changed, over what the canvas kept of the frame before. It
  // draws flat pictures in order: no depth buffer and no multisampling, whose buffers at a
  // phone's size cost the context's creation and every frame.
  const getContext = canvas.getContext.bind(canvas);
  const drawing = { preserveDrawingBuffer: true, antialias: false, depth: false, stencil: false };
  canvas.getContext = (type, attributes) => getContext(
    type, /^webgl/.test(type) ? { ...attributes, ...drawing } : attributes);

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js');
})();
