// Linked into the page's JavaScript. SDL built from source needs two helpers that emscripten's
// own SDL port would add; the rest is the page's side of storage and messages (web/page.js) and
// the leaderboard's requests.
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');

mergeInto(LibraryManager.library, {
  fc_sync_data: function () {
    Module.fcSyncData();
  },
  fc_show_message: function (text, fatal) {
    Module.fcShowMessage(UTF8ToString(text), fatal !== 0);
  },
  // SDL sizes the canvas by this ratio: the page's, capped (web/page.js).
  emscripten_get_device_pixel_ratio: function () {
    return Module.fcPixelRatio();
  },
  // A request to the page's own origin (platform/web/Http.cpp). The token goes only in the
  // Authorization header; no cookies, no cached answers, and no answer after 15 s is none.
  // Whatever fails, even synchronously, comes back as an answer with no status, never a throw.
  fc_fetch: function (id, method, url, token, body, size, contentType) {
    const verb = UTF8ToString(method);
    const bearer = UTF8ToString(token);
    const headers = { 'Content-Type': UTF8ToString(contentType) };
    if (bearer) headers.Authorization = 'Bearer ' + bearer;
    const target = UTF8ToString(url);
    const payload = verb === 'GET' || verb === 'HEAD' ? undefined : HEAPU8.slice(body, body + size);
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), 15000);
    const answer = (status, bytes) => {
      clearTimeout(timer);
      const at = Module._fc_fetch_buffer(id, bytes.length);
      if (at) HEAPU8.set(bytes, at);  // the heap may have grown: HEAPU8 is read afresh
      Module._fc_fetch_answer(id, status);
    };
    Promise.resolve()
      .then(() => fetch(target, { method: verb, headers: headers, body: payload, credentials: 'omit',
                                  cache: 'no-store', signal: stop.signal }))
      .then((r) => r.arrayBuffer().then((b) => [r.status, new Uint8Array(b)]))
      .then(([status, bytes]) => answer(status, bytes),
            (e) => answer(0, new TextEncoder().encode(String((e && e.message) || e))));
  },
});
