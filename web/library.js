// Linked into the page's JavaScript. SDL built from source needs two helpers that emscripten's
// own SDL port would add; the rest is the page's side of storage and messages (web/page.js).
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');

mergeInto(LibraryManager.library, {
  fc_sync_data: function () {
    Module.fcSyncData();
  },
  fc_show_message: function (text, fatal) {
    Module.fcShowMessage(UTF8ToString(text), fatal !== 0);
  },
});
