// Runs inside the program's module before main: the data folder on the browser's storage, the
// sound unlocked by the first touch, and what the page may ask of the running program.

// Settings and usage events live in /ventage-data, kept in IndexedDB. It is read before main
// starts; what the frames write is written back whenever the loop goes idle (ventagePersist,
// called by engine/backend/web/web_loop.cpp) and when the page is hidden. Storage that is
// refused or full leaves the folder in memory for this visit, and the page says so once.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/ventage-data';
  var storage = 'reading';
  ENV['VENTAGE_DATA_DIR'] = dir;
  FS.mkdir(dir);

  function refused(why) {
    if (storage === 'refused') return;
    storage = 'refused';
    console.warn('Ventage: settings are kept in memory for this visit: ' + why);
    if (Module['ventageNotice'])
      Module['ventageNotice']('This browser does not keep Ventage\u2019s settings (its storage is full or refused): they last until the page is closed.');
  }

  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    refused(e && e.message || String(e));
    return;
  }
  addRunDependency('ventage-data');
  FS.syncfs(true, function (err) {
    if (err) refused(err.message || String(err));
    else storage = 'ok';
    removeRunDependency('ventage-data');
  });

  var syncing = false, again = false;
  Module['ventagePersist'] = function () {
    if (storage !== 'ok') return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) { refused(err.message || String(err)); return; }
      if (again) { again = false; Module['ventagePersist'](); }
    });
  };
  Module['ventageStorage'] = function () { return storage; };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['ventagePersist']();
  });
  window.addEventListener('pagehide', function () { Module['ventagePersist'](); });
});

// Browsers start sound only from a user's gesture, and a touch counts once it ends
// (touchstart does not): resume SDL's audio context on each such event until it runs. SDL asks
// for emscripten's helper, which listens to touchstart and once only; this one stands in for it.
var autoResumeAudioContext = function () {};
(function () {
  function unlock() {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, {capture: true, passive: true});
  });
})();

// What the page and its tests may ask: the program's state and where an object is.
Module['ventage'] = {
  state: function () { return runtimeInitialized ? JSON.parse(UTF8ToString(Module['_ventage_state']())) : null; },
  rect: function (name) {
    var parts = Module['ccall']('ventage_rect', 'string', ['string'], [name]).split(' ').map(Number);
    return parts.length === 4 ? {x: parts[0], y: parts[1], width: parts[2], height: parts[3]} : null;
  },
  audio: function () {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    return ctx ? {state: ctx.state, time: ctx.currentTime} : null;
  },
};
