// Looks at the running program from outside, as another process in the same
// Wine prefix: its top-level windows, its pop-up menus, its processes. It only
// reads; the tests drive the program with real X input. Linked with the
// program's own code, it also answers what the program's tables say and how
// its reader decodes the pictures in a program file, so the tests expect what
// the program is built from, not a copy of it.
//
// Usage: probe <command> [args]   one command, one JSON line on stdout
//        probe serve              one command a line on stdin, one JSON line each
//
// Commands:
//   windows            top-level windows of the program's form class
//   menus              visible pop-up menu windows
//   foreground         the foreground window, whoever owns it
//   processes NAME     running processes whose image name is NAME
//   alive PID          whether the process PID still runs
//   colors             the system colours the viewer paints with
//   screen             the screen size, work area, DPI and double-click time
//                      Windows sees
//   titlebar HWND      what each column of the title bar's middle row is for
//   textmask FONT BOLD TEXT
//                      TEXT as the menu or status (tooltip) font draws it,
//                      as rows of '#' and '.'
//   layouts            the layout table, row by row, sizes in pixels at this
//                      screen's DPI
//   tray               the hidden main form's title, the exit item, the tooltip
//   picture EXE ID OUT the picture resource ID of the program file EXE, as the
//                      program's reader decodes it, written to OUT as a binary
//                      PPM; paths may be in double quotes
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/Handles.h"
#include "forms/Platform.h"
#include "forms/ResourcePicture.h"
#include "forms/RuntimeError.h"
#include "forms/Screen.h"
#include "support/JsonWriter.h"
#include "tray/Form1.h"
#include "viewers/Layouts.h"

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string Error(const std::string& what) {
  JsonWriter json;
  json.BeginObject().Key("error").String(what).EndObject();
  return json.Text();
}

using UniqueGdiObject = UniqueHandle<HGDIOBJ, &DeleteObject>;
using UniqueDC = UniqueHandle<HDC, &DeleteDC>;
using UniqueKernelHandle = UniqueHandle<HANDLE, &CloseHandle>;

// Selects an object into a DC for the length of a scope.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, old_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

void Rect(JsonWriter& json, const RECT& r) {
  json.BeginArray().Int(r.left).Int(r.top).Int(r.right).Int(r.bottom).EndArray();
}

RECT ClientOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&client, origin.x, origin.y);
  return client;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// The fields every window report shares.
void Describe(JsonWriter& json, HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  json.Key("hwnd").Int(reinterpret_cast<std::uintptr_t>(window));
  json.Key("class").String(Utf8(ClassOf(window))).Key("title").String(Utf8(title));
  json.Key("visible").Bool(IsWindowVisible(window));
  json.Key("window");
  Rect(json, outer);
  json.Key("client");
  Rect(json, ClientOnScreen(window));
  json.Key("style").Int(style).Key("exstyle").Int(exStyle);
  json.Key("topmost").Bool(exStyle & WS_EX_TOPMOST);
  json.Key("minbox").Bool(style & WS_MINIMIZEBOX).Key("maxbox").Bool(style & WS_MAXIMIZEBOX);
  json.Key("sysmenu").Bool(style & WS_SYSMENU).Key("thickframe").Bool(style & WS_THICKFRAME);
  json.Key("clientedge").Bool(exStyle & WS_EX_CLIENTEDGE).Key("pid").Int(pid);
}

struct Collected {
  std::wstring className;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectByClass(HWND window, LPARAM param) {
  auto* collected = reinterpret_cast<Collected*>(param);
  if (collected->className == ClassOf(window)) collected->windows.push_back(window);
  return TRUE;
}

std::vector<HWND> TopLevel(const wchar_t* className) {
  Collected collected{className, {}};
  EnumWindows(CollectByClass, reinterpret_cast<LPARAM>(&collected));
  return collected.windows;
}

std::vector<HWND> Children(HWND parent, const wchar_t* className) {
  Collected collected{className, {}};
  EnumChildWindows(parent, CollectByClass, reinterpret_cast<LPARAM>(&collected));
  return collected.windows;
}

std::string Windows() {
  JsonWriter json;
  json.BeginObject().Key("windows").BeginArray();
  for (HWND window : TopLevel(L"KorvasiForm")) {
    json.BeginObject();
    Describe(json, window);
    json.Key("children").BeginArray();
    for (HWND child : Children(window, L"KorvasiPictureBox")) {
      json.BeginObject();
      Describe(json, child);
      json.EndObject();
    }
    json.EndArray().EndObject();
  }
  json.EndArray().EndObject();
  return json.Text();
}

std::string Menus() {
  JsonWriter json;
  json.BeginObject().Key("menus").BeginArray();
  for (HWND window : TopLevel(L"#32768")) {
    if (!IsWindowVisible(window)) continue;
    json.BeginObject();
    Describe(json, window);
    json.EndObject();
  }
  json.EndArray().EndObject();
  return json.Text();
}

std::string Foreground() {
  JsonWriter json;
  json.BeginObject().Key("foreground");
  if (HWND window = GetForegroundWindow()) {
    json.BeginObject();
    Describe(json, window);
    json.EndObject();
  } else {
    json.Raw("null");
  }
  json.EndObject();
  return json.Text();
}

std::string Processes(const std::string& name) {
  UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot.Get() == INVALID_HANDLE_VALUE) {
    snapshot.Release();
    return Error("snapshot");
  }
  JsonWriter json;
  json.BeginObject().Key("pids").BeginArray();
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  const std::wstring wanted = Wide(name);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    if (lstrcmpiW(entry.szExeFile, wanted.c_str()) == 0) json.Int(entry.th32ProcessID);
  }
  json.EndArray().EndObject();
  return json.Text();
}

std::string Alive(DWORD pid) {
  UniqueKernelHandle process(
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid));
  const bool running = process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
  JsonWriter json;
  json.BeginObject().Key("alive").Bool(running).EndObject();
  return json.Text();
}

void Colour(JsonWriter& json, const char* name, int index) {
  const COLORREF c = GetSysColor(index);
  json.Key(name).BeginArray().Int(GetRValue(c)).Int(GetGValue(c)).Int(GetBValue(c)).EndArray();
}

std::string Colors() {
  JsonWriter json;
  json.BeginObject();
  Colour(json, "btnface", COLOR_BTNFACE);
  Colour(json, "menu", COLOR_MENU);
  Colour(json, "menutext", COLOR_MENUTEXT);
  Colour(json, "highlight", COLOR_HIGHLIGHT);
  json.EndObject();
  return json.Text();
}

std::string ScreenFacts() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Platform::DotsPerInch dots = Platform::Windows().ScreenDotsPerInch();
  JsonWriter json;
  json.BeginObject();
  json.Key("width").Int(GetSystemMetrics(SM_CXSCREEN));
  json.Key("height").Int(GetSystemMetrics(SM_CYSCREEN));
  json.Key("menuheight").Int(GetSystemMetrics(SM_CYMENU));
  json.Key("edge").Int(GetSystemMetrics(SM_CXEDGE));
  json.Key("dpi").Int(dots.x);
  json.Key("doubleclick").Int(GetDoubleClickTime());
  json.Key("workarea");
  Rect(json, work);
  json.EndObject();
  return json.Text();
}

// Runs of equal hit-test codes along the middle row of the caption: where the
// close box is, and whether there is a minimise or maximise box at all.
std::string TitleBar(HWND window) {
  RECT outer{};
  if (!GetWindowRect(window, &outer)) return Error("no such window");
  const int y = outer.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  JsonWriter json;
  json.BeginObject().Key("y").Int(y).Key("runs").BeginArray();
  LRESULT runCode = 0;
  int runStart = outer.left;
  for (int x = outer.left; x < outer.right; ++x) {
    DWORD_PTR code = 0;
    if (!SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000,
                             &code))
      return Error("hit test");
    if (x == outer.left) {
      runCode = static_cast<LRESULT>(code);
    } else if (static_cast<LRESULT>(code) != runCode) {
      json.BeginArray().Int(runCode).Int(runStart).Int(x).EndArray();
      runCode = static_cast<LRESULT>(code);
      runStart = x;
    }
  }
  json.BeginArray().Int(runCode).Int(runStart).Int(outer.right).EndArray();
  json.EndArray().EndObject();
  return json.Text();
}

// Draws black on white into a bitmap of its own, with the font menus use,
// so the tests can look for the same ink in a screenshot of a menu.
std::string TextMask(const std::string& kind, bool bold, const std::wstring& text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return Error("metrics");
  LOGFONTW logFont = kind == "status" ? metrics.lfStatusFont : metrics.lfMenuFont;
  if (bold) logFont.lfWeight = FW_BOLD;
  UniqueGdiObject font(CreateFontIndirectW(&logFont));
  UniqueDC dc(CreateCompatibleDC(nullptr));
  if (!font || !dc) return Error("text mask");
  Selection fontSelected(dc.Get(), font.Get());
  SIZE size{};
  GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  UniqueGdiObject bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return Error("text mask bitmap");
  Selection bitmapSelected(dc.Get(), bitmap.Get());
  RECT all{0, 0, size.cx, size.cy};
  FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc.Get(), RGB(0, 0, 0));
  SetBkMode(dc.Get(), TRANSPARENT);
  TextOutW(dc.Get(), 0, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();

  JsonWriter json;
  json.BeginObject().Key("width").Int(size.cx).Key("height").Int(size.cy).Key("rows").BeginArray();
  const auto* pixels = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < size.cy; ++y) {
    std::string row;
    for (int x = 0; x < size.cx; ++x) {
      const unsigned char* p = pixels + (static_cast<size_t>(y) * size.cx + x) * 4;
      row += (p[0] + p[1] + p[2]) < 3 * 128 ? '#' : '.';
    }
    json.String(row);
  }
  json.EndArray().EndObject();
  return json.Text();
}

// Sizes as the program's forms convert them, at the DPI this process sees.
std::string Layouts() {
  Screen screen(Platform::Windows());
  const float twipsX = screen.TwipsPerPixelX();
  const float twipsY = screen.TwipsPerPixelY();
  JsonWriter json;
  json.BeginObject().Key("layouts").BeginArray();
  for (std::size_t i = 0; i < kLayouts.size(); ++i) {
    const Layout& layout = kLayouts[i];
    const FormProperties& viewer = layout.viewer;
    json.BeginObject();
    // The caption the menu is built with, which is the row's own.
    json.Key("caption").String(Utf8(kForm1Properties.menus[LayoutMenuItem(i)].caption));
    json.Key("title").String(Utf8(viewer.caption));
    json.Key("client")
        .BeginArray()
        .Int(TwipsToPixels(viewer.client.width, twipsX))
        .Int(TwipsToPixels(viewer.client.height, twipsY))
        .EndArray();
    json.Key("bengali").Bool(layout.requestsBengaliKeyboard);
    json.Key("background").Int(viewer.pictureResource);
    const PictureBoxProperties& box = *viewer.picture1;
    json.Key("picture").Int(box.pictureResource);
    json.Key("box")
        .BeginArray()
        .Int(TwipsToPixels(box.bounds.left, twipsX))
        .Int(TwipsToPixels(box.bounds.top, twipsY))
        .Int(TwipsToPixels(box.bounds.width, twipsX))
        .Int(TwipsToPixels(box.bounds.height, twipsY))
        .EndArray();
    json.EndObject();
  }
  json.EndArray().EndObject();
  return json.Text();
}

std::string Tray() {
  JsonWriter json;
  json.BeginObject();
  json.Key("title").String(Utf8(kForm1Properties.caption));
  json.Key("exit").String(Utf8(kForm1Properties.menus[MenuExit].caption));
  json.Key("tip").String(Utf8(kTrayTip));
  json.EndObject();
  return json.Text();
}

std::string Picture(const std::wstring& program, int id, const std::wstring& out) {
  // The file only, as resources: none of its code runs in the probe.
  UniqueLibrary module(LoadLibraryExW(program.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return Error("load " + Utf8(program) + ": error " + std::to_string(GetLastError()));
  try {
    const ResourcePicture picture = ResourcePicture::Find(module.Get(), id);
    const BitmapFile& bitmap = picture.Bitmap();
    std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(out.c_str(), L"wb"), &fclose);
    if (!file) return Error("write " + Utf8(out));
    std::fprintf(file.get(), "P6\n%d %d\n255\n", bitmap.Width(), bitmap.Height());
    std::vector<unsigned char> row(static_cast<std::size_t>(bitmap.Width()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const std::uint32_t rgb = bitmap.Rgb(x, y);
        row[x * 3] = static_cast<unsigned char>(rgb >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(rgb >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(rgb);
      }
      if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size())
        return Error("write " + Utf8(out));
    }
    JsonWriter json;
    json.BeginObject().Key("width").Int(bitmap.Width()).Key("height").Int(bitmap.Height());
    json.EndObject();
    return json.Text();
  } catch (const RuntimeError& error) {
    return Error(error.Operation() + ": error " + std::to_string(error.SystemError()));
  }
}

std::string Answer(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "windows") return Windows();
  if (command == "menus") return Menus();
  if (command == "foreground") return Foreground();
  if (command == "colors") return Colors();
  if (command == "screen") return ScreenFacts();
  if (command == "layouts") return Layouts();
  if (command == "tray") return Tray();
  if (command == "processes") {
    std::string name;
    in >> name;
    return Processes(name);
  }
  if (command == "alive") {
    unsigned long pid = 0;
    in >> pid;
    return Alive(pid);
  }
  if (command == "titlebar") {
    unsigned long handle = 0;
    in >> handle;
    return TitleBar(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)));
  }
  if (command == "textmask") {
    std::string kind;
    int bold = 0;
    in >> kind >> bold;
    std::string text;
    std::getline(in >> std::ws, text);
    return TextMask(kind, bold != 0, Wide(text));
  }
  if (command == "picture") {
    std::string program, out;
    int id = 0;
    // Windows paths: a backslash is part of the path, not an escape.
    if (!(in >> std::quoted(program, '"', '\x01') >> id >> std::quoted(out, '"', '\x01')))
      return Error("usage: picture EXE ID OUT");
    return Picture(Wide(program), id, Wide(out));
  }
  return Error("unknown command: " + command);
}

// One answer a command, an error included: the tests read a line each time.
std::string Run(const std::string& line) {
  try {
    return Answer(line);
  } catch (const RuntimeError& error) {
    return Error(error.Operation() + ": error " + std::to_string(error.SystemError()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "serve") {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      std::cout << Run(line) << std::endl;
    }
    return 0;
  }
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  std::cout << Run(line) << std::endl;
  return 0;
}
