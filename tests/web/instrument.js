'use strict';
// Run in the page before its own scripts (an init script): when the page first paints anything
// (its loading backdrop), when the game first draws, how long each animation frame's work takes,
// when frames that drew ended, when touches were released, and the main thread's long tasks.
// Read as window.__fcBench.
(() => {
  const B = window.__fcBench = {
    firstPaint: null, firstDraw: null, frames: [], longTasks: [], drawn: [], releases: [],
  };
  let drew = false;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    drew = false;
    cb(t);
    const end = performance.now();
    if (B.frames.length < 200000) B.frames.push([start, end - start]);
    if (drew && B.drawn.length < 200000) B.drawn.push(end);  // when a frame that drew ended
  });
  for (const type of ['touchend', 'pointerup'])
    window.addEventListener(type, () => B.releases.push(performance.now()), true);
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const f of ['drawArrays', 'drawElements']) {
      const draw = C.prototype[f];
      C.prototype[f] = function (...args) {
        if (B.firstDraw === null) B.firstDraw = performance.now();
        drew = true;
        return draw.apply(this, args);
      };
    }
  }
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) B.longTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries())
      if (e.name === 'first-contentful-paint') B.firstPaint = e.startTime;
  }).observe({ type: 'paint', buffered: true });
})();
