/*
 * Checks that a file's identity stays the same through changes to its metadata or name and differs
 * once its content is rewritten, extended or replaced. A table pairs each change with the verdict
 * expected of it. For each row that runs, the loop writes the same six bytes, opens the file and
 * keeps its first identity, makes the change while the file is still open, then reads the identity
 * again through the open file and through the path. The helpers make the changes that need system
 * calls or differ by platform.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace formtext {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller's next step.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What a virus scanner that restores the access time does, on Windows
// through the handle as such a scanner would.
void touchAccess(const fs::path& path) {
#ifdef _WIN32
  // Sharing is granted in full because the test still holds the file open when this runs.
  const HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  EXPECT_TRUE(SetFileTime(handle, nullptr, &now, nullptr));
  CloseHandle(handle);
#else
  // The first entry is the access time, the second the write time, which must stay as it is since
  // the identity includes it.
  const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
#endif
}

// What a backup that clears the archive bit does; elsewhere a mode.
void clearArchiveBit(const fs::path& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(path.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_ARCHIVE}));
#else
  fs::permissions(path, fs::perms::group_write, fs::perm_options::remove);
#endif
}

// Wine renames no file that this process holds open.
bool underWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// The identity of the input, read from the open file and from its name,
// stays through what changes no byte, and moves with what does.
TEST(FileIdentityTest, FollowsTheBytesNotTheMetadata) {
  const fs::path dir =
      fs::temp_directory_path() / ("formtext-identity-" + std::to_string(processId()));
  fs::create_directories(dir);
  const fs::path file = dir / "input.txt", away = dir / "away.txt", link = dir / "link.txt";
  const std::string path = file.string();
  const struct {
    const char* name;
    std::function<void()> change;
    bool same;
    bool renames = false;
  } table[] = {
      {"access time", [&] { touchAccess(file); }, true},
      {"archive bit or mode", [&] { clearArchiveBit(file); }, true},
      {"read-only",
       [&] {
         fs::permissions(file,
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       true},
      {"second name", [&] { fs::create_hard_link(file, link); }, true},
      {"renamed away and back",
       [&] {
         fs::rename(file, away);
         fs::rename(away, file);
       },
       true, true},
      {"grown", [&] { std::ofstream(file, std::ios::binary | std::ios::app) << "more"; }, false},
      {"rewritten, the same size, later",
       [&] {
         writeBytes(file, "hq\nhX\n");
         // Both texts are six bytes long, so size cannot tell them apart; two seconds forward
         // keeps a coarse file clock from hiding the rewrite.
         fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
       },
       false},
      {"replaced",
       [&] {
         writeBytes(away, "hq\nhq\n");
         fs::rename(away, file);
       },
       false, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    if (row.renames && underWine()) continue;
    fs::remove(link);
    // The read-only row leaves the file unwritable, and writeBytes would then fail without a word.
    if (fs::exists(file)) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    writeBytes(file, "hq\nhq\n");
    FileIdentity seen, now, named;
    std::FILE* open = openRegularFile(path.c_str(), seen);
    ASSERT_NE(open, nullptr);
    row.change();
    ASSERT_TRUE(identityOf(open, now));
    ASSERT_TRUE(identityAt(path.c_str(), named));
    std::fclose(open);
    // Both readings must match: after "replaced" the open file is still the old one, and only the
    // name leads to the new.
    EXPECT_EQ(now == seen && named == seen, row.same);
  }
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace formtext
