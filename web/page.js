'use strict';
// The page around the game: its storage, sound, leaving, messages and offline copy.
(function () {
  const canvas = document.getElementById('canvas');
  const box = document.getElementById('message');
  const dataDir = '/data';

  function showMessage(text, fatal) {
    box.textContent = text;
    box.className = fatal ? 'fatal' : '';
    box.style.display = 'block';
    (fatal ? console.error : console.warn)(text);
  }

  // The data folder lives in memory and is copied to the page's storage after each save.
  // Copies are asynchronous and saves come in bursts (a level end saves three times), so one
  // copy runs at a time and the saves made meanwhile share a single copy after it.
  let copying = false;
  let again = false;
  function syncData() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, (err) => {
      copying = false;
      if (err) showMessage('Progress cannot be saved: this browser refuses to store it (' + err + ').', false);
      if (again) {
        again = false;
        syncData();
      }
    });
  }

  // The saved progress is loaded before the game starts.
  function mountData() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('fc-data');
    FS.syncfs(true, (err) => {
      if (err) showMessage('Saved progress cannot be read: ' + err + '. The game starts afresh.', false);
      removeRunDependency('fc-data');
    });
  }

  // Browsers keep sound off until the player's first input.
  function resumeSound() {
    const sdl = window.Module.SDL2;
    const ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['pointerup', 'touchend', 'keydown'])
    window.addEventListener(type, resumeSound, { capture: true });

  // A hidden or closed page stops its animation frames: pause and save now.
  function left() {
    if (window.Module._fc_page_left) window.Module._fc_page_left();
    if (window.FS && FS.mount && window.Module.calledRun) syncData();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') left();
  });
  window.addEventListener('pagehide', left);

  window.addEventListener('error', (e) => showMessage('The game stopped: ' + e.message, true));

  window.Module = {
    canvas: canvas,
    arguments: ['--content', '/content', '--data-dir', dataDir],
    preRun: [mountData],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    fcSyncData: syncData,
    fcShowMessage: showMessage,
    onAbort: (what) => showMessage('The game stopped: ' + what, true),
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js');
})();
