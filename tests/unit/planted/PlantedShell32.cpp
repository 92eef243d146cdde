// A stand-in shell32.dll placed beside a test program, as an attacker would
// plant one. Its Shell_NotifyIconA answers with a value the real one never
// gives, so a test can tell which copy was called.
#include <windows.h>

// Exported by the .def file under its plain name, as the system's is.
extern "C" BOOL WINAPI Shell_NotifyIconA(DWORD, void*) {
  SetLastError(0x5EED);
  return 0x5EED;
}
