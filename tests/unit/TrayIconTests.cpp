// The tray icon: the record Form1 keeps, the 88 bytes the shell receives,
// and when the icon is added and removed over a whole run.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "tray/Form1.h"

namespace {

// The tip expected in the record, compared byte for byte at offset 24.
constexpr char kTip[] = "Korvasi Layout Viewer - https://www.korvasi.example ";

// Ends a run as the user would: a right press on the icon, then "Exit".
void ExitThroughTheMenu(TestPlatform& platform, HWND form1) {
  // The choice is queued before the press, so the Exit menu is answered with "Exit".
  platform.choices.push_back(L"Exit");
  // The icon's callback message is WM_MOUSEMOVE, with the mouse event carried in lParam. Posting
  // it means it is handled by the run loop after the shell hook returns.
  PostMessageW(form1, WM_MOUSEMOVE, 0, WM_RBUTTONDOWN);
}

class TrayIconRun : public ProgramTest {
 protected:
  // Runs the program from start-up; once the icon is added, `then` runs with
  // Form1's window, and the program is ended through "Exit".
  int RunProgram(std::function<void(HWND)> then = {}) {
    // Reacts only to NIM_ADD. The recorder runs a copy of this hook, so clearing it here does not
    // cut short the running call.
    Record().onShellCall = [this, then](const ShellCall& call) {
      if (call.message != NIM_ADD) return;
      HWND form1 = WindowOf(call);
      // Cleared before `then` runs, so a hook that `then` installs stays in place for the delete.
      Record().onShellCall = {};
      if (then) then(form1);
      ExitThroughTheMenu(platform, form1);
    };
    // Returns the program's exit code.
    return runtime.Run<Form1>(kForm1Properties);
  }
};

TEST_F(TrayIconRun, AddsTheIconOnceAndRemovesItOnceWithTheSameWindowAndId) {
  HWND form1 = nullptr;
  // Starts true, so a run that never deletes the icon fails the check below.
  bool windowAliveAtDelete = true;
  EXPECT_EQ(RunProgram([&](HWND window) {
              form1 = window;
              Record().onShellCall = [&](const ShellCall& call) {
                // Whether Form1's window still exists at the moment of the delete.
                if (call.message == NIM_DELETE) windowAliveAtDelete = IsWindow(form1);
              };
            }),
            0);

  ASSERT_EQ(Record().shellCalls.size(), 2u);
  const ShellCall& add = Record().shellCalls[0];
  const ShellCall& remove = Record().shellCalls[1];
  EXPECT_EQ(add.message, DWORD{NIM_ADD});
  EXPECT_EQ(remove.message, DWORD{NIM_DELETE});
  // The delete sends what the add stored, after Form1's window is gone.
  EXPECT_EQ(add.bytes, remove.bytes);
  EXPECT_FALSE(windowAliveAtDelete);
  EXPECT_NE(form1, nullptr);
  EXPECT_TRUE(platform.errors.empty());
}

TEST_F(TrayIconRun, TheCallFormIsTheEightyEightByteAnsiRecord) {
  HWND form1 = nullptr;
  HICON formIcon = nullptr;
  RunProgram([&](HWND window) {
    form1 = window;
    formIcon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
  });
  ASSERT_FALSE(Record().shellCalls.empty());
  const unsigned char* bytes = Record().shellCalls[0].bytes.data();

  struct Field {
    const char* name;
    int offset;
    std::int32_t expected;
  };
  // Each field is four bytes at its offset in the 88-byte ANSI record.
  const Field fields[] = {
      {"cbSize", 0, 88},
      {"hWnd", 4, static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(form1))},
      {"uID", 8, 1},
      {"uFlags", 12, NIF_MESSAGE | NIF_ICON | NIF_TIP},
      {"uCallbackMessage", 16, WM_MOUSEMOVE},
      {"hIcon", 20, static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(formIcon))},
  };
  for (const Field& field : fields)
    EXPECT_EQ(ReadInt32(bytes + field.offset), field.expected) << field.name;
  EXPECT_NE(formIcon, nullptr);

  // szTip: the text, one NUL, then spaces to the 64th byte.
  const std::size_t textLength = std::strlen(kTip);
  // szTip starts at byte 24 and runs 64 bytes, to byte 88.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 24), textLength), kTip);
  EXPECT_EQ(bytes[24 + textLength], 0);
  // With the 52-character tip, the NUL is at byte 76 and bytes 77 to 87 are spaces.
  for (std::size_t i = 24 + textLength + 1; i < 88; ++i) EXPECT_EQ(bytes[i], ' ') << "byte " << i;
}

TEST_F(TrayIconRun, StartUpCompletesAndHidesForm1WhenTheShellRefusesTheIcon) {
  Record().shellAnswer = FALSE;
  bool loaded = false;
  bool visible = true;
  // The pop-up comes from the Exit press queued on NIM_ADD, so it shows Form1's state after
  // start-up.
  platform.onPopup = [&](const Popup& popup) {
    loaded = IsWindow(popup.owner);
    visible = IsWindowVisible(popup.owner);
  };
  // This hook never clears itself; the later delete call does not match NIM_ADD and does nothing.
  Record().onShellCall = [this](const ShellCall& call) {
    if (call.message == NIM_ADD) ExitThroughTheMenu(platform, WindowOf(call));
  };
  EXPECT_EQ(runtime.Run<Form1>(kForm1Properties), 0);
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(visible);
  EXPECT_TRUE(platform.errors.empty());
}

TEST_F(TrayIconRun, ARestartedTaskbarGetsTheIconAgain) {
  RunProgram(
      [](HWND form1) { SendMessageW(form1, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0); });
  // The first add, the add again after TaskbarCreated, then the delete.
  ASSERT_EQ(Record().shellCalls.size(), 3u);
  EXPECT_EQ(Record().shellCalls[1].message, DWORD{NIM_ADD});
  EXPECT_EQ(Record().shellCalls[1].bytes, Record().shellCalls[0].bytes);
  EXPECT_EQ(Record().shellCalls[2].message, DWORD{NIM_DELETE});
}

TEST_F(ProgramTest, RemovingWithoutAnEarlierAddSendsAZeroRecordAndReportsNothing) {
  Form1& form1 = runtime.DefaultInstance<Form1>(kForm1Properties);
  form1.RemoveTrayIcon();
  form1.RemoveTrayIcon();  // a second removal of an icon that is gone

  ASSERT_EQ(Record().shellCalls.size(), 2u);
  for (const ShellCall& call : Record().shellCalls) {
    EXPECT_EQ(call.message, DWORD{NIM_DELETE});
    // cbSize, hWnd and uID are all zero, as nothing was ever stored.
    for (int offset : {0, 4, 8}) EXPECT_EQ(ReadInt32(&call.bytes[offset]), 0) << offset;
  }
  EXPECT_TRUE(platform.errors.empty());
}

struct TipCase {
  const char* label;
  std::wstring text;
  std::size_t nulAt;  // 64: no NUL
};

TEST(TrayIconData, StoresTheTipWithOneNulThenSpacesAndCutsAtSixtyFourCharacters) {
  const TipCase cases[] = {
      {"the program's tooltip", L"Korvasi Layout Viewer - https://www.korvasi.example ", 52},
      {"63 characters: the NUL is the last", std::wstring(63, L'x'), 63},
      {"64 characters: no room for the NUL", std::wstring(64, L'y'), 64},
      {"longer: cut after the 64th", std::wstring(70, L'z'), 64},
      {"empty", L"", 0},
  };
  for (const TipCase& c : cases) {
    // Zero-initialised, so the tip starts with no characters in it.
    TrayIconData data{};
    StoreTip(data, c.text.c_str());
    const NotifyIconCallForm form = ToCallForm(data);
    for (std::size_t i = 0; i < 64; ++i) {
      // With 63 characters, positions 0 to 62 hold the text and 63 the NUL. With 70, the first 64
      // are kept and there is no NUL.
      const wchar_t expected = i < c.nulAt ? c.text[i] : (i == c.nulAt ? L'\0' : L' ');
      EXPECT_EQ(data.szTip[i], expected) << c.label << ", character " << i;
      // The call form holds each wide character narrowed to a char.
      EXPECT_EQ(form.szTip[i], static_cast<char>(expected)) << c.label << ", byte " << i;
    }
  }
}

TEST(TrayIconData, TheRecordComesBackUnchangedFromTheCallForm) {
  // In order: cbSize, hWnd, uID, uFlags, uCallbackMessage, hIcon, then the tip.
  TrayIconData held{88, 0x1234, 1, NIF_MESSAGE | NIF_ICON | NIF_TIP, WM_MOUSEMOVE, 0x5678, {}};
  StoreTip(held, L"Korvasi Layout Viewer - https://www.korvasi.example ");
  TrayIconData back{};
  FromCallForm(ToCallForm(held), back);
  // The whole struct is compared, so every tip character must come back unchanged as well as every
  // field.
  EXPECT_EQ(std::memcmp(&held, &back, sizeof held), 0);
}

}  // namespace
