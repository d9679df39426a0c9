// JavaScript the program links (emcc --js-library). SDL's Web Audio backend calls two of
// Emscripten's own helpers that only its downloaded port would pull in: the program asks for
// them here.
mergeInto(LibraryManager.library, {
  td_web_link_sdl_audio__deps: ["$autoResumeAudioContext", "$dynCall"],
  td_web_link_sdl_audio: function () {},
});
