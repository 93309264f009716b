#pragma once
// Chosen before the QApplication is made, by both programs.

// In a Wayland session with no platform chosen (QT_QPA_PLATFORM unset, no -platform
// argument), runs on X11 (XWayland): native Wayland lets no program place its windows, keep
// them on top, raise them or take the focus. Says so once in the diagnostic log. True when
// it chose X11.
bool UsarX11EnWayland(int argc, char** argv);
