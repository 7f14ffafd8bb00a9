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
    // How it was drawn: whole, or in strips (and whether the last strip is in).
    entry = { image: image, state: 0, whole: 0, strips: 0, stripsDone: false, settled: null };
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

  // Rows [y, y + rows) of the picture drawn at width x height, on the canvas; its 2D context.
  // A part is drawn from the matching part of the image (a source rectangle), which costs
  // about its share of the whole, and its rows are those of the whole picture: no seams.
  $fcPictureOnCanvas__deps: ['$fcPictures'],
  $fcPictureOnCanvas: function (file, width, height, y, rows) {
    if (!fcPictures.canvas) fcPictures.canvas = document.createElement('canvas');
    const canvas = fcPictures.canvas;
    canvas.width = width;  // also clears it
    canvas.height = rows;
    const g = canvas.getContext('2d', { willReadFrequently: true });
    const entry = fcPictures.images[UTF8ToString(file)], image = entry.image;
    if (y === 0 && rows === height) {
      g.drawImage(image, 0, 0, width, height);
      ++entry.whole;
    } else {
      const sy = image.naturalHeight / height;
      g.drawImage(image, 0, y * sy, image.naturalWidth, rows * sy, 0, 0, width, rows);
      ++entry.strips;
      entry.stripsDone = y + rows === height;
    }
    return g;
  },

  fc_picture_draw__deps: ['$fcPictureOnCanvas'],
  fc_picture_draw: function (file, width, height, rgba) {
    const g = fcPictureOnCanvas(file, width, height, 0, height);
    HEAPU8.set(g.getImageData(0, 0, width, height).data, rgba);
  },

  // Into the game's GL texture bound now: the browser copies the canvas itself.
  fc_picture_upload__deps: ['$fcPictureOnCanvas', '$GL'],
  fc_picture_upload: function (file, width, height) {
    const gl = GL.currentContext && GL.currentContext.GLctx;
    if (!gl) return 0;
    const g = fcPictureOnCanvas(file, width, height, 0, height);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, g.canvas);
    return 1;
  },

  // Some rows of it into the same rows of the texture bound now: a big picture a strip a frame.
  fc_picture_upload_rows__deps: ['$fcPictureOnCanvas', '$GL'],
  fc_picture_upload_rows: function (file, width, height, y, rows) {
    const gl = GL.currentContext && GL.currentContext.GLctx;
    if (!gl) return 0;
    const g = fcPictureOnCanvas(file, width, height, y, rows);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, y, gl.RGBA, gl.UNSIGNED_BYTE, g.canvas);
    return 1;
  },
});
