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

  // The saved progress is read from IndexedDB while the game's code compiles and its content
  // unpacks; the game starts once it is in. Without IndexedDB (some private modes and web
  // views) the game plays from an empty folder in memory.
  let dataIn = false;
  let dataAwaited = false;
  function mountData() {
    FS.mkdir(dataDir);
    let db = null;
    try {
      db = window.indexedDB;
    } catch (e) { /* a browser that refuses even the question */ }
    if (!db) {
      dataIn = true;
      return cannotSave();
    }
    FS.mount(IDBFS, {}, dataDir);
    FS.syncfs(true, (err) => {
      if (err) cannotSave();
      dataIn = true;
      readFirstPictures();
      if (dataAwaited) removeRunDependency('fc-data');
    });
  }
  // Run once the code is ready: only a read still going holds the game back.
  function awaitData() {
    if (dataIn) return;
    dataAwaited = true;
    addRunDependency('fc-data');
    prepareContext();  // while the browser reads it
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

  // The game's code compiles off the page's thread as its bytes arrive, from the moment this
  // script runs (index.html has already asked for them), not once the game's JavaScript is in.
  function compileGame() {
    return fetch(FILES['fruitcascade.wasm'], { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(response.status + ' for ' + response.url);
      // A server that does not name the type gets it compiled from the whole download.
      const streams = typeof WebAssembly.compileStreaming === 'function' &&
                      /^application\/wasm/.test(response.headers.get('Content-Type') || '');
      return streams ? WebAssembly.compileStreaming(response)
                     : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
  }
  const compiled = compileGame();
  compiled.catch(() => {});  // said when the game asks for it (instantiateWasm)
  function instantiateWasm(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => receive(instance, module)))
      .catch((e) => stopped('no ' + FILES['fruitcascade.wasm'] + ': ' + ((e && e.message) || e)));
    return {};
  }

  // The first screen's pictures (the loading screen and the banner on it) are read into images
  // once the content is unpacked and the saved progress is in, and the game starts when they
  // are: its first frame draws them instead of waiting frames for them, and reading them
  // earlier would only slow the saved progress's reading. tests/web/phone.test.js keeps the
  // list true.
  const FIRST_PICTURES = ['ui/loading_bg', 'ui/logo', 'ui/loading_dot', 'ui/panel_inner', 'ui/coin']
    .map((name) => '/content/pictures/' + name + '.svg');
  let picturesRead = false;
  function readFirstPictures() {
    if (picturesRead || !dataIn || !FIRST_PICTURES.every((file) => FS.analyzePath(file).exists))
      return;
    picturesRead = true;
    addRunDependency('fc-pictures');
    const read = FIRST_PICTURES.map((file) => Module.fcReadPicture(file, FS.readFile(file)).settled);
    // A picture the browser never settles holds nothing up for long.
    const late = new Promise((resolve) => setTimeout(resolve, 5000));
    Promise.race([Promise.all(read), late]).then(() => removeRunDependency('fc-pictures'));
    prepareContext();  // while the browser reads them
  }

  window.Module = {
    canvas: canvas,
    instantiateWasm: instantiateWasm,
    // The leaderboard is the site's own server; a page served without one shows its boards
    // offline.
    arguments: ['--content', '/content', '--data-dir', dataDir]
      .concat(/^https?:$/.test(location.protocol) ? ['--server', location.origin] : []),
    locateFile: (name, prefix) => prefix + (FILES[name] || name),
    preInit: [mountData],
    preRun: [awaitData],
    // The content is unpacked file by file, each a step the game waits for.
    monitorRunDependencies: readFirstPictures,
    postRun: [started],
    print: (text) => TEST_BUILD && console.log(text),
    printErr: (text) => TEST_BUILD && console.warn(text),
    fcSyncData: syncData,
    fcShowMessage: showMessage,
    fcPixelRatio: () => Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO),
    onAbort: stopped,
  };

  // The game's WebGL context, made before the game starts, with its extensions on: the game's
  // own request gets this one (a canvas keeps its first context, so the type and attributes
  // are the game's: WebGL 1, opaque).
  let contextMade = false;
  function prepareContext() {
    if (contextMade) return;
    contextMade = true;
    const gl = canvas.getContext('webgl', { alpha: false });
    for (const name of (gl && gl.getSupportedExtensions()) || [])
      if (!/lose_context|debug/.test(name)) gl.getExtension(name);
  }

  // The game repaints only what changed, over what the canvas kept of the frame before. It
  // draws flat pictures in order: no depth buffer and no multisampling, whose buffers at a
  // phone's size cost the context's creation and every frame.
  const getContext = canvas.getContext.bind(canvas);
  const drawing = { preserveDrawingBuffer: true, antialias: false, depth: false, stencil: false };
  canvas.getContext = (type, attributes) => {
    if (!/^webgl/.test(type)) return getContext(type, attributes);
    const gl = getContext(type, { ...attributes, ...drawing });
    if (gl) showOnFirstDraw(gl);
    return gl;
  };
  // The canvas shows from the frame with the game's first drawing: it replaces the page's
  // loading backdrop (index.html) with the game's loading screen in one frame.
  function showOnFirstDraw(gl) {
    const draws = ['drawArrays', 'drawElements'];
    if (draws.some((name) => Object.prototype.hasOwnProperty.call(gl, name))) return;
    for (const name of draws) {
      gl[name] = (...args) => {
        for (const own of draws) delete gl[own];
        document.body.classList.add('drawn');
        return gl[name](...args);
      };
    }
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js');
})();
