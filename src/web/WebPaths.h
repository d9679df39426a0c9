#pragma once

namespace web {

// Folders of the page's virtual file system, laid out by the page before the game starts
// (src/web/page/shell.js): the packaged assets and fonts, and the saved data, which lives in the
// browser's IndexedDB.
inline constexpr const char* kAssetsDir = "/assets";
inline constexpr const char* kFontsDir = "/fonts";
inline constexpr const char* kSaveDir = "/save";

inline const char* FontsDir() { return kFontsDir; }

}  // namespace web
