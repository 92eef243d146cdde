#pragma once

// How the benchmark drives the minimal tray+viewer program, as the tray menu
// drives the program: WM_COMMAND to its hidden window, with the resource
// number of a picture to show that picture, or this command to end.
inline constexpr unsigned kMinimalExitCommand = 1;
