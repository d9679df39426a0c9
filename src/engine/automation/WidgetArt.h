#pragma once

namespace engine {

// The widget scene's own sprites: plain, neutral shapes (panels, bars, a toggle, a button, a few
// world markers) named "widget_*", so the scene shows the toolkit without any game's art.
// Registered in the shared sprite library.
void RegisterWidgetArt();

}  // namespace engine
