'use strict';
// The page around the game: checks for WebGL2, downloads the game with a progress bar, keeps the
// saved progress in IndexedDB, starts sound on the first tap (browsers hold it until a gesture),
// silences it while the page is hidden, chooses how many pixels the canvas draws, and installs
// the service worker that lets the game start offline. The game's own log is kept in
// window.stairblade.log, off the console; its error lines go to the console.
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progressFill = document.getElementById('progress-fill');
  const progressText = document.getElementById('progress-text');
  const state = {log: [], finished: null, firstFrameMs: null, saves: 0, saveFailures: 0};
  window.stairblade = state;

  function showProblem(text) {
    loading.hidden = true;
    canvas.hidden = true;
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
  }

  function hasWebGl2() {
    try {
      const probe = document.createElement('canvas');
      const gl = probe.getContext('webgl2');
      const lose = gl && gl.getExtension('WEBGL_lose_context');
      if (lose) {
        lose.loseContext();
      }
      return !!gl;
    } catch (e) {
      return false;
    }
  }

  // After the player quits there is no window to close: a tap starts the game again.
  function showEnded() {
    document.getElementById('problem-title').textContent = 'Thanks for playing';
    showProblem('Tap to play again.');
    document.getElementById('problem').addEventListener('click', () => location.reload());
  }

  if (!hasWebGl2()) {
    showProblem('This browser does not offer WebGL2, which the game draws with. Open it in an ' +
                'up-to-date Chrome, Firefox, Safari or Edge, and check that hardware ' +
                'acceleration (graphics) is switched on in the browser\'s settings.');
    return;
  }

  // --- the command line, from the address: only the options a player or a test may set ---
  const params = new URLSearchParams(location.search);
  const args = [];
  const allowed = {
    autoplay: /^(head|body|miss)$/,
    scene: /^[A-Za-z0-9_]{1,64}$/,
    seed: /^[0-9]{1,20}$/,
    frames: /^[0-9]{1,9}$/,
    'report-fields': /^[A-Za-z0-9_.,]{1,400}$/,
  };
  for (const [name, pattern] of Object.entries(allowed)) {
    const value = params.get(name);
    if (value === null || !pattern.test(value)) {
      continue;
    }
    if (name === 'autoplay') {
      args.push('--autoplay=' + value);
    } else {
      args.push('--' + name, value);
    }
  }

  // The run report of the moment (as --report writes it at the end), for tests and the curious.
  // Null until the game draws.
  state.report = () => {
    if (state.firstFrameMs === null) {
      return null;
    }
    Module._stairblade_write_report();
    return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/tmp/report.json')));
  };

  // --- drawn pixels per CSS pixel ---
  // The device's ratio, at most 2 and at most about a million pixels, so text stays sharp on a
  // phone while a frame holds; lowered (not below 1) while the frames run slow, as a
  // software-drawn or weak GPU needs. SDL reads it through emscripten_get_device_pixel_ratio.
  const kMaxRatio = 2;
  const kPixelBudget = 1.0e6;
  const kSlowFrameMs = 20;
  let ratioLimit = kMaxRatio;  // lowered while frames run slow
  // Worked out whenever SDL sizes the canvas (at the start, and at each resize or rotation).
  function drawRatio() {
    const device = window.devicePixelRatio || 1;
    const cssPixels = Math.max(1, window.innerWidth * window.innerHeight);
    return Math.max(1, Math.min(device, ratioLimit, Math.sqrt(kPixelBudget / cssPixels)));
  }
  let intervals = [];
  let slowWindows = 0;
  let lastFrame = 0;
  function watchFrames(now) {
    if (lastFrame > 0 && document.visibilityState === 'visible') {
      intervals.push(now - lastFrame);
    }
    lastFrame = now;
    if (intervals.length >= 60) {
      intervals.sort((a, b) => a - b);
      const median = intervals[intervals.length >> 1];
      intervals = [];
      slowWindows = median > kSlowFrameMs ? slowWindows + 1 : 0;
      const ratio = drawRatio();
      if (slowWindows >= 2 && ratio > 1) {
        ratioLimit = Math.max(1, ratio * 0.8);
        slowWindows = 0;
        window.dispatchEvent(new Event('resize'));  // SDL sizes the canvas again
      }
    }
    requestAnimationFrame(watchFrames);
  }
  document.addEventListener('visibilitychange', () => {
    lastFrame = 0;
  });

  // --- sound: Web Audio starts only after a gesture; silent while the page is hidden ---
  // The game holds its sound output until the page's first gesture opens it (a browser warns
  // of audio made before one); later gestures resume output that a browser held anyway.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Recorded = function (options) {
      const context = options ? new NativeAudioContext(options) : new NativeAudioContext();
      audioContexts.push(context);
      return context;
    };
    Recorded.prototype = NativeAudioContext.prototype;
    window.AudioContext = Recorded;
    window.webkitAudioContext = Recorded;
  }
  state.audioContexts = () => audioContexts.slice();
  state.soundStates = () => audioContexts.map((context) => context.state);
  function resumeSound() {
    if (document.visibilityState !== 'visible') {
      return;
    }
    if (state.firstFrameMs !== null) {
      Module._stairblade_allow_sound();
    }
    for (const context of audioContexts) {
      if (context.state === 'suspended') {
        context.resume().catch(() => {});
      }
    }
  }
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    document.addEventListener(type, resumeSound, {capture: true, passive: true});
  }
  document.addEventListener('visibilitychange', () => {
    for (const context of audioContexts) {
      if (document.visibilityState === 'hidden' && context.state === 'running') {
        context.suspend().catch(() => {});
      }
    }
    // Back in front, the game resumes its output itself; a gesture resumes it otherwise.
  });

  // --- no page gestures over the game ---
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart']) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  document.addEventListener('touchmove', (event) => event.preventDefault(), {passive: false});
  document.addEventListener('dblclick', (event) => event.preventDefault());

  // --- saved progress ---
  let syncing = false;
  let syncAgain = false;
  state.saving = () => syncing || syncAgain;
  function persistFiles() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        // The files stay in memory as they are; the next write copies them all again.
        state.saveFailures++;
        console.warn('Stairblade: the progress could not be stored in this browser (' + error +
                     '); it is kept in this page and stored again after the next change');
      } else {
        state.saves++;
      }
      if (syncAgain) {
        syncAgain = false;
        persistFiles();
      }
    });
  }
  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir('/save');
    FS.mount(FS.filesystems.IDBFS, {}, '/save');
    Module.addRunDependency('saved-progress');
    FS.syncfs(true, (error) => {
      if (error) {
        console.warn('Stairblade: the stored progress could not be read (' + error +
                     '); this visit starts from the beginning and stores nothing over it');
        // Writing now would replace what the browser holds with an empty start.
        Module.persistFiles = () => {};
      }
      Module.removeRunDependency('saved-progress');
    });
  }

  // --- download, with progress ---
  function setProgress(fraction, text) {
    progressFill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    progressText.textContent = text;
  }
  async function download(url, size, onBytes) {
    const response = await fetch(url);
    if (!response.ok) {
      throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    }
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      onBytes(whole.length);
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) {
        break;
      }
      parts.push(value);
      received += value.length;
      onBytes(received);
    }
    const whole = new Uint8Array(received);
    let offset = 0;
    for (const part of parts) {
      whole.set(part, offset);
      offset += part.length;
    }
    return whole;
  }

  async function start() {
    const build = await (await fetch('build.json')).json();
    const total = build.wasm + build.data;
    let wasmBytes = 0;
    let dataBytes = 0;
    const shown = () => setProgress((wasmBytes + dataBytes) / total,
                                    'Loading… ' + Math.round((wasmBytes + dataBytes) / 1e4) / 1e2 +
                                        ' of ' + Math.round(total / 1e4) / 1e2 + ' MB');
    const [wasm, data] = await Promise.all([
      download('stairblade.wasm', build.wasm, (n) => { wasmBytes = n; shown(); }),
      download('stairblade.data', build.data, (n) => { dataBytes = n; shown(); }),
    ]);
    setProgress(1, 'Starting…');
    window.Module = {
      canvas: canvas,
      arguments: args,
      wasmBinary: wasm.buffer,
      // The data file, already downloaded above, handed to the file packager's loader.
      getPreloadedPackage: () => data.buffer,
      preRun: [mountSaves],
      drawRatio: drawRatio,
      persistFiles: persistFiles,
      print: (line) => state.log.push(line),
      printErr: (line) => {
        state.log.push(line);
        if (line.startsWith('error: ')) {
          console.error('Stairblade: ' + line.slice(7));
        }
      },
      onFirstFrame: () => {
        state.firstFrameMs = performance.now();
        loading.hidden = true;
        document.body.classList.add('playing');
        // A tap while the game loaded counts: the browser lets sound start from then on.
        if (navigator.userActivation && navigator.userActivation.hasBeenActive) {
          resumeSound();
        }
        canvas.focus();
        requestAnimationFrame(watchFrames);
      },
      onFinished: (code) => {
        state.finished = code;
        if (!params.has('frames')) {
          showEnded();  // the player quit (QUIT, or Esc on the title screen)
        }
      },
      onAbort: (what) => showProblem('The game stopped: ' + what + '. Reload the page to play ' +
                                     'again; the stored progress is kept.'),
    };
    const script = document.createElement('script');
    script.src = 'stairblade.js';
    script.onerror = () => showProblem('The game could not be downloaded. Check the connection ' +
                                       'and reload the page.');
    document.body.appendChild(script);
  }

  start().catch((error) => showProblem('The game could not be downloaded (' + error.message +
                                       '). Check the connection and reload the page.'));

  // --- offline and installable ---
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch(() => {});
    });
  }
})();
