#pragma once

#include <span>

// What a form stores: the values its window is built from each time it loads.
// Forms differ in these tables, not in code.

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2 };

enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

// A rectangle in twips; forms give their client area, controls their bounds.
struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
};

// One menu control in the stored order. A control marked as a submenu opens a
// top-level menu; the controls after it, up to the next submenu, are its items.
struct MenuControlProperties {
  const char* name;
  const wchar_t* caption;
  bool submenu;
};

// The command a menu control's item sends in WM_COMMAND, and back: numbered
// from 1, since 0 would mean "no item".
constexpr unsigned MenuCommand(int control) { return static_cast<unsigned>(control) + 1; }
constexpr int MenuControl(unsigned command) { return static_cast<int>(command) - 1; }

struct PictureBoxProperties {
  TwipsRect bounds;
  int tabIndex;
  int pictureResource;  // a stored bitmap file, drawn unscaled from the top-left
};

struct FormProperties {
  const wchar_t* caption;
  BorderStyle borderStyle = BorderStyle::Sizable;
  bool minButton = true;
  bool maxButton = true;
  TwipsRect client{};
  StartUpPosition startUpPosition = StartUpPosition::WindowsDefault;
  int iconResource = 0;
  int pictureResource = 0;  // background picture; 0 for none
  const PictureBoxProperties* picture1 = nullptr;
  std::span<const MenuControlProperties> menus{};
};
