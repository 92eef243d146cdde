#include "Win32Routines.h"

#include <string>

#include "RuntimeError.h"

FARPROC Win32Routines::Address(Win32Routine routine) {
  const std::size_t i = Index(routine);
  if (addresses_[i]) return addresses_[i];

  const Win32RoutineName& name = names_[i];
  UniqueLibrary library(LoadFromSystemDirectory(name.library));
  if (!library) RaiseLastError(std::string("load library for ") + name.entry);
  FARPROC address = platform_.FindRoutine(library.Get(), name.entry);
  if (!address) RaiseLastError(std::string("find ") + name.entry);

  libraries_[i] = std::move(library);
  addresses_[i] = address;
  return address;
}

// Only the system directory: a DLL of the same name planted beside the
// program, or in the current directory, must never be the one loaded.
HMODULE Win32Routines::LoadFromSystemDirectory(const wchar_t* library) {
  if (HMODULE module = platform_.LoadLibraryFile(library, LOAD_LIBRARY_SEARCH_SYSTEM32))
    return module;
  // Windows 7 without the update that brought the flag refuses it; there the
  // library's full path does the same, and the altered search path keeps its
  // own dependencies to the system directory too.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  wchar_t directory[MAX_PATH];
  const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(directory, length) + L"\\" + library;
  return platform_.LoadLibraryFile(path.c_str(), LOAD_WITH_ALTERED_SEARCH_PATH);
}
