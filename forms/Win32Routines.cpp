#include "Win32Routines.h"

#include <string>

#include "RuntimeError.h"

FARPROC Win32Routines::Address(Win32Routine routine) {
  const std::size_t i = Index(routine);
  if (addresses_[i]) return addresses_[i];

  const Win32RoutineName& name = names_[i];
  // Only the system directory: a DLL of the same name planted beside the
  // program, or in the current directory, must never be the one loaded.
  UniqueLibrary library(LoadLibraryExW(name.library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!library) RaiseLastError(std::string("load library for ") + name.entry);
  FARPROC address = GetProcAddress(library.Get(), name.entry);
  if (!address) RaiseLastError(std::string("find ") + name.entry);

  libraries_[i] = std::move(library);
  addresses_[i] = address;
  return address;
}

void Win32Routines::Replace(Win32Routine routine, FARPROC replacement) {
  addresses_[Index(routine)] = replacement;
}
