'use strict';
// Run in the page before its own scripts (an init script): when the page first paints anything
// (its loading backdrop), when the game first draws, how long
// each animation frame's work takes, and the main thread's long tasks. Read as window.__fcBench.
(() => {
  const B = window.__fcBench = { firstPaint: null, firstDraw: null, frames: [], longTasks: [] };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    if (B.frames.length < 200000) B.frames.push([start, performance.now() - start]);
  });
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const f of ['drawArrays', 'drawElements']) {
      const draw = C.prototype[f];
      C.prototype[f] = function (...args) {
        if (B.firstDraw === null) B.firstDraw = performance.now();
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
