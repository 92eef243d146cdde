#pragma once

// The layouts as the program's own table gives them, in its order, and how
// each measured program is told to open one. The pictures are read by the
// program's reader from the measured program's resources, so a changed
// table or picture changes what the benchmark watches for.
#include <windows.h>

#include <string>
#include <vector>

#include "Process.h"
#include "forms/BitmapFile.h"

class JsonWriter;

struct MeasuredLayout {
  std::size_t index;
  std::string caption;   // its item in the tray's layout menu
  unsigned menuCommand;  // the WM_COMMAND that item sends
  int pictureResource;   // the picture its viewer shows
  BitmapFile picture;
};

class MeasuredLayouts {
 public:
  // Reads the pictures from the exe; throws RuntimeError if one is missing.
  explicit MeasuredLayouts(const std::wstring& programExe);
  ~MeasuredLayouts();
  MeasuredLayouts(const MeasuredLayouts&) = delete;
  MeasuredLayouts& operator=(const MeasuredLayouts&) = delete;

  std::size_t Count() const { return layouts_.size(); }
  const MeasuredLayout& operator[](std::size_t i) const { return layouts_[i]; }
  // The layout after `i` in the menu, the last followed by the first.
  std::size_t Next(std::size_t i) const { return (i + 1) % layouts_.size(); }

  // One JSON line naming every layout, for the report.
  void Emit() const;

 private:
  HMODULE module_;
  std::vector<MeasuredLayout> layouts_;
};

// The command that opens the layout's viewer, or ends the program.
unsigned LayoutCommand(Protocol protocol, const MeasuredLayout& layout);
unsigned ExitCommand(Protocol protocol);
