// The game's hooks into the page (linked with --js-library).
mergeInto(LibraryManager.library, {
  // The canvas's drawn pixels per CSS pixel: the page's choice (shell.js caps and adapts it so a
  // frame holds on a phone's high pixel ratio), read by SDL whenever the canvas is sized.
  emscripten_get_device_pixel_ratio: function() {
    if (typeof Module['drawRatio'] === 'function') {
      return Module['drawRatio']();
    }
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },

  // Copies the saved files to the browser's storage after a write; see shell.js.
  stairblade_persist_files: function() {
    if (typeof Module['persistFiles'] === 'function') {
      Module['persistFiles']();
    }
  },

  // The first frame is on the canvas: the page takes its loading screen away.
  stairblade_first_frame: function() {
    if (typeof Module['onFirstFrame'] === 'function') {
      Module['onFirstFrame']();
    }
  },

  // The window loop has ended (a scripted run's frames are done, or the game quit).
  stairblade_finished__sig: 'vi',
  stairblade_finished: function(code) {
    if (typeof Module['onFinished'] === 'function') {
      Module['onFinished'](code);
    }
  },
});
