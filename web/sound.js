// Linked into the page's JavaScript: the game's sound in Web Audio (platform/web/Sound.cpp).
// Each clip is handed over once as an AudioBuffer and each voice is an AudioBufferSourceNode
// through its own GainNode, the sum through the mixer's soft limit, so all mixing runs on the
// browser's audio thread and the page's main thread has none. The page suspends the context
// while it is hidden (web/page.js).
mergeInto(LibraryManager.library, {
  // Filled in by fc_sound_open: a library's objects are written out as source, Maps as {}.
  $fcSound: {},

  // The context and its graph, made once, after the player's first input.
  $fcSoundContext__deps: ['$fcSound', '$fcSoundPlay'],
  $fcSoundContext: function () {
    if (fcSound.context) return fcSound.context;
    const context = new fcSound.Context();
    const limit = context.createWaveShaper();
    limit.curve = fcSound.curve;
    limit.connect(context.destination);
    fcSound.input = context.createGain();
    fcSound.input.gain.value = 1 / fcSound.range;  // the curve spans [-range, range]
    fcSound.input.connect(limit);
    fcSound.context = context;
    Module.fcAudioContext = context;
    if (document.visibilityState === 'hidden') context.suspend();
    const waiting = fcSound.waiting;
    fcSound.waiting = new Map();
    waiting.forEach((v, voice) => fcSoundPlay(voice, v.clip, v.seconds, v.loop, v.gain));
    return context;
  },

  // A voice on its source node; the context is there.
  $fcSoundPlay__deps: ['$fcSound'],
  $fcSoundPlay: function (voice, clip, seconds, loop, gain) {
    const context = fcSound.context;
    const v = { source: context.createBufferSource(), gain: context.createGain() };
    v.gain.gain.value = gain;
    v.gain.connect(fcSound.input);
    v.source.buffer = fcSound.clips.get(clip);
    v.source.loop = loop !== 0;
    v.source.connect(v.gain);
    v.source.onended = () => {
      if (fcSound.voices.get(voice) !== v) return;
      fcSound.voices.delete(voice);
      v.gain.disconnect();
    };
    fcSound.voices.set(voice, v);
    v.source.start(0, seconds);
  },

  fc_sound_open__deps: ['$fcSound', '$fcSoundContext'],
  fc_sound_open: function (curve, points, range) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioBuffer) return 0;
    Object.assign(fcSound, {
      Context: Context, curve: HEAPF32.slice(curve >> 2, (curve >> 2) + points), range: range,
      context: null, clips: new Map(), voices: new Map(), waiting: new Map(), nextClip: 1,
    });
    // A new context costs up to 150 ms on a phone, and a browser keeps it silent until the
    // player's first input anyway: it is made then, in a task of its own once the frame that
    // answers that input has run, so it never holds up an answer. Voices wait for it.
    const inputs = ['pointerup', 'touchend', 'keydown'];
    const first = () => {
      for (const type of inputs) window.removeEventListener(type, first, true);
      requestAnimationFrame(() => setTimeout(fcSoundContext, 0));
    };
    for (const type of inputs) window.addEventListener(type, first, true);
    return 1;
  },

  fc_sound_clip__deps: ['$fcSound'],
  fc_sound_clip: function (samples, rate) {
    const id = fcSound.nextClip++;
    const length = Math.max(1, samples);
    fcSound.clips.set(id, new AudioBuffer({ length: length, numberOfChannels: 1, sampleRate: rate }));
    return id;
  },

  fc_sound_fill__deps: ['$fcSound'],
  fc_sound_fill: function (clip, levels, count, offset) {
    fcSound.clips.get(clip).copyToChannel(HEAPF32.subarray(levels >> 2, (levels >> 2) + count),
                                          0, offset);
  },

  fc_sound_forget__deps: ['$fcSound'],
  fc_sound_forget: function (clip) {
    fcSound.clips.delete(clip);
  },

  fc_sound_stop__deps: ['$fcSound'],
  fc_sound_stop: function (voice) {
    fcSound.waiting.delete(voice);
    const v = fcSound.voices.get(voice);
    if (!v) return;
    fcSound.voices.delete(voice);
    v.source.onended = null;
    v.source.stop();
    v.gain.disconnect();
  },

  fc_sound_start__deps: ['$fcSound', '$fcSoundPlay', 'fc_sound_stop'],
  fc_sound_start: function (voice, clip, seconds, loop, gain) {
    _fc_sound_stop(voice);
    // Before the context a voice waits, as a silent context would hold it at its start.
    if (!fcSound.context) {
      fcSound.waiting.set(voice, { clip: clip, seconds: seconds, loop: loop, gain: gain });
      return;
    }
    fcSoundPlay(voice, clip, seconds, loop, gain);
  },

  fc_sound_set__deps: ['$fcSound'],
  fc_sound_set: function (voice, loop, gain) {
    const w = fcSound.waiting.get(voice);
    if (w) Object.assign(w, { loop: loop, gain: gain });
    const v = fcSound.voices.get(voice);
    if (!v) return;
    v.source.loop = loop !== 0;
    v.gain.gain.value = gain;
  },
});
