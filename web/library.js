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
  // A request to the page's own origin (platform/web/Http.cpp). The token goes only in the
  // Authorization header; no cookies, no cached answers, and no answer after 15 s is none.
  fc_fetch: function (id, method, url, token, body, size, contentType) {
    const verb = UTF8ToString(method);
    const bearer = UTF8ToString(token);
    const headers = { 'Content-Type': UTF8ToString(contentType) };
    if (bearer) headers.Authorization = 'Bearer ' + bearer;
    const init = { method: verb, headers: headers, credentials: 'omit', cache: 'no-store',
                   signal: AbortSignal.timeout(15000) };
    if (verb !== 'GET' && verb !== 'HEAD') init.body = HEAPU8.slice(body, body + size);
    const answer = (status, bytes) => {
      const at = Module._fc_fetch_buffer(id, bytes.length);
      if (at) HEAPU8.set(bytes, at);  // the heap may have grown: HEAPU8 is read afresh
      Module._fc_fetch_answer(id, status);
    };
    fetch(UTF8ToString(url), init)
      .then((r) => r.arrayBuffer().then((b) => [r.status, new Uint8Array(b)]))
      .then(([status, bytes]) => answer(status, bytes),
            (e) => answer(0, new TextEncoder().encode(String((e && e.message) || e))));
  },
});
