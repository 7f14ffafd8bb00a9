// The game's SVG pictures drawn by the browser (platform/web/Pictures.cpp): its renderer is
// native code, many times faster than rasterising in WebAssembly, and it reads each picture off
// the game's frames. A picture is read once (an image made from its text) and drawn at any size
// through one canvas kept for reading pixels back.
mergeInto(LibraryManager.library, {
  // Plain values only: the library is written into the page as text.
  $fcPictures: { images: {}, canvas: null },

  // A picture read into an image, once, by its file's name; the game is told when it is in (or
  // cannot be), and so is whoever waits for `settled`.
  $fcPictureRead__deps: ['$fcPictures'],
  // The page reads the first screen's pictures with it while the game starts (web/page.js).
  $fcPictureRead__postset: 'Module.fcReadPicture = fcPictureRead;',
  $fcPictureRead: function (name, bytes) {
    let entry = fcPictures.images[name];
    if (entry) return entry;
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
    const image = new Image();
    entry = { image: image, state: 0, settled: null };
    fcPictures.images[name] = entry;
    // Either way the game is told: a resting game wakes and draws, or falls back to its own.
    entry.settled = new Promise(function (resolve) {
      const settle = function (state) {
        entry.state = state;
        URL.revokeObjectURL(url);
        if (Module.calledRun) _fc_wake();
        resolve();
      };
      image.onload = function () { settle(1); };
      image.onerror = function () { settle(-1); };
    });
    image.src = url;
    return entry;
  },

  fc_picture_state__deps: ['$fcPictureRead'],
  fc_picture_state: function (file, svg, size) {
    const name = UTF8ToString(file);
    const known = fcPictures.images[name];
    return (known || fcPictureRead(name, HEAPU8.slice(svg, svg + size))).state;
  },

  // The picture on the canvas, at that size; the canvas's 2D context.
  $fcPictureOnCanvas__deps: ['$fcPictures'],
  $fcPictureOnCanvas: function (file, width, height) {
    if (!fcPictures.canvas) fcPictures.canvas = document.createElement('canvas');
    const canvas = fcPictures.canvas;
    canvas.width = width;  // also clears it
    canvas.height = height;
    const g = canvas.getContext('2d', { willReadFrequently: true });
    g.drawImage(fcPictures.images[UTF8ToString(file)].image, 0, 0, width, height);
    return g;
  },

  fc_picture_draw__deps: ['$fcPictureOnCanvas'],
  fc_picture_draw: function (file, width, height, rgba) {
    const g = fcPictureOnCanvas(file, width, height);
    HEAPU8.set(g.getImageData(0, 0, width, height).data, rgba);
  },

  // Into the game's GL texture bound now: the browser copies the canvas itself.
  fc_picture_upload__deps: ['$fcPictureOnCanvas', '$GL'],
  fc_picture_upload: function (file, width, height) {
    const gl = GL.currentContext && GL.currentContext.GLctx;
    if (!gl) return 0;
    const g = fcPictureOnCanvas(file, width, height);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, g.canvas);
    return 1;
  },
});
