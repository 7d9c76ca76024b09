// Test helper for Windows: holds a file open without any sharing for a
// while, as a virus scanner or an indexer does, so that the tests can see
// formtext wait for it. Usage: hold_file FILE MILLISECONDS READY_FILE
// [write]. READY_FILE is made once FILE is held; with "write", others may
// read and write FILE meanwhile, but not remove or replace it.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  const DWORD sharing = argc == 5 ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
  HANDLE held = CreateFileA(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  HANDLE ready = CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
  Sleep(static_cast<DWORD>(std::atoi(argv[2])));
  CloseHandle(held);
  return 0;
}
