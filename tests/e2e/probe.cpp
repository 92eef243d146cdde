// Looks at the running program from outside, as another process in the same
// Wine prefix: its top-level windows, its pop-up menus, its processes. It only
// reads; the tests drive the program with real X input.
//
// Usage: probe <command> [args]   one command, one JSON line on stdout
//        probe serve              one command a line on stdin, one JSON line each
//
// Commands:
//   windows            top-level windows of the program's form class
//   menus              visible pop-up menu windows
//   processes NAME     running processes whose image name is NAME
//   alive PID          whether the process PID still runs
//   colors             the system colours the viewer paints with
//   screen             the screen size Windows sees
//   titlebar HWND      what each column of the title bar's middle row is for
//   textmask FONT BOLD TEXT
//                      TEXT as the menu or status (tooltip) font draws it,
//                      as rows of '#' and '.'
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Bool(bool value) { return value ? "true" : "false"; }

std::string Rect(const RECT& r) {
  std::ostringstream out;
  out << "[" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "]";
  return out.str();
}

std::string ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return Utf8(name);
}

std::string TitleOf(HWND window) {
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  return Utf8(title);
}

RECT ClientOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&client, origin.x, origin.y);
  return client;
}

// The fields every window report shares.
std::string Describe(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  std::ostringstream out;
  out << "\"hwnd\":" << reinterpret_cast<std::uintptr_t>(window)
      << ",\"class\":" << Quote(ClassOf(window)) << ",\"title\":" << Quote(TitleOf(window))
      << ",\"visible\":" << Bool(IsWindowVisible(window)) << ",\"window\":" << Rect(outer)
      << ",\"client\":" << Rect(ClientOnScreen(window)) << ",\"style\":" << static_cast<DWORD>(style)
      << ",\"exstyle\":" << static_cast<DWORD>(exStyle)
      << ",\"topmost\":" << Bool(exStyle & WS_EX_TOPMOST)
      << ",\"minbox\":" << Bool(style & WS_MINIMIZEBOX)
      << ",\"maxbox\":" << Bool(style & WS_MAXIMIZEBOX)
      << ",\"sysmenu\":" << Bool(style & WS_SYSMENU)
      << ",\"thickframe\":" << Bool(style & WS_THICKFRAME)
      << ",\"clientedge\":" << Bool(exStyle & WS_EX_CLIENTEDGE) << ",\"pid\":" << pid;
  return out.str();
}

struct Collected {
  std::wstring className;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectByClass(HWND window, LPARAM param) {
  auto* collected = reinterpret_cast<Collected*>(param);
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  if (collected->className == name) collected->windows.push_back(window);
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
  std::string out = "{\"windows\":[";
  bool first = true;
  for (HWND window : TopLevel(L"KorvasiForm")) {
    if (!first) out += ",";
    first = false;
    out += '{';
    out += Describe(window);
    out += ",\"children\":[";
    bool firstChild = true;
    for (HWND child : Children(window, L"KorvasiPictureBox")) {
      if (!firstChild) out += ",";
      firstChild = false;
      out += '{';
      out += Describe(child);
      out += '}';
    }
    out += "]}";
  }
  return out + "]}";
}

std::string Menus() {
  std::string out = "{\"menus\":[";
  bool first = true;
  for (HWND window : TopLevel(L"#32768")) {
    if (!IsWindowVisible(window)) continue;
    if (!first) out += ",";
    first = false;
    out += '{';
    out += Describe(window);
    out += '}';
  }
  return out + "]}";
}

std::string Processes(const std::string& name) {
  std::string out = "{\"pids\":[";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return "{\"error\":\"snapshot\"}";
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool first = true;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, Wide(name).c_str()) != 0) continue;
    if (!first) out += ",";
    first = false;
    out += std::to_string(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return out + "]}";
}

std::string Alive(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
  if (!process) return "{\"alive\":false}";
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return "{\"alive\":" + Bool(running) + "}";
}

std::string Colour(int index) {
  const COLORREF c = GetSysColor(index);
  std::ostringstream out;
  out << "[" << static_cast<int>(GetRValue(c)) << "," << static_cast<int>(GetGValue(c)) << ","
      << static_cast<int>(GetBValue(c)) << "]";
  return out.str();
}

std::string Colors() {
  return "{\"btnface\":" + Colour(COLOR_BTNFACE) + ",\"menu\":" + Colour(COLOR_MENU) +
         ",\"menutext\":" + Colour(COLOR_MENUTEXT) + ",\"highlight\":" + Colour(COLOR_HIGHLIGHT) +
         "}";
}

std::string Screen() {
  return "{\"width\":" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) +
         ",\"height\":" + std::to_string(GetSystemMetrics(SM_CYSCREEN)) +
         ",\"menuheight\":" + std::to_string(GetSystemMetrics(SM_CYMENU)) + "}";
}

// Runs of equal hit-test codes along the middle row of the caption: where the
// close box is, and whether there is a minimise or maximise box at all.
std::string TitleBar(HWND window) {
  RECT outer{};
  if (!GetWindowRect(window, &outer)) return "{\"error\":\"no such window\"}";
  const int y = outer.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  std::ostringstream out;
  out << "{\"y\":" << y << ",\"runs\":[";
  LRESULT runCode = 0;
  int runStart = outer.left;
  for (int x = outer.left; x < outer.right; ++x) {
    DWORD_PTR code = 0;
    if (!SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000,
                             &code))
      return "{\"error\":\"hit test\"}";
    if (x == outer.left) {
      runCode = static_cast<LRESULT>(code);
    } else if (static_cast<LRESULT>(code) != runCode) {
      out << "[" << runCode << "," << runStart << "," << x << "],";
      runCode = static_cast<LRESULT>(code);
      runStart = x;
    }
  }
  out << "[" << runCode << "," << runStart << "," << outer.right << "]]}";
  return out.str();
}

// Draws black on white into a bitmap of its own, with the font menus use,
// so the tests can look for the same ink in a screenshot of a menu.
std::string TextMask(const std::string& kind, bool bold, const std::wstring& text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return "{\"error\":\"metrics\"}";
  LOGFONTW font = kind == "status" ? metrics.lfStatusFont : metrics.lfMenuFont;
  if (bold) font.lfWeight = FW_BOLD;
  HFONT handle = CreateFontIndirectW(&font);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, handle);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, size.cx, size.cy};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();

  std::string out = "{\"width\":" + std::to_string(size.cx) +
                    ",\"height\":" + std::to_string(size.cy) + ",\"rows\":[";
  const auto* pixels = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < size.cy; ++y) {
    if (y) out += ",";
    std::string row;
    for (int x = 0; x < size.cx; ++x) {
      const unsigned char* p = pixels + (static_cast<size_t>(y) * size.cx + x) * 4;
      row += (p[0] + p[1] + p[2]) < 3 * 128 ? '#' : '.';
    }
    out += Quote(row);
  }
  SelectObject(dc, oldBitmap);
  SelectObject(dc, oldFont);
  DeleteObject(bitmap);
  DeleteObject(handle);
  DeleteDC(dc);
  return out + "]}";
}

std::string Run(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "windows") return Windows();
  if (command == "menus") return Menus();
  if (command == "colors") return Colors();
  if (command == "screen") return Screen();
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
  return "{\"error\":" + Quote("unknown command: " + command) + "}";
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
