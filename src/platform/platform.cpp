#include "platform/platform.h"

#include <ctime>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

// What is the same everywhere: the date (but for the name of the
// thread-safe local-time call) and the removal of a file beside the run.
namespace formtext {

struct FileRemoval::Thread {
  std::thread thread;
};

FileRemoval::FileRemoval(std::string path) : path_(std::move(path)) {
  try {
    thread_ = std::make_unique<Thread>();
    thread_->thread = std::thread([this] { removeFile(path_.c_str()); });
  } catch (const std::system_error&) {
    thread_.reset();  // no thread to be had: removed now
    removeFile(path_.c_str());
  } catch (const std::bad_alloc&) {
    thread_.reset();
    removeFile(path_.c_str());
  }
}

FileRemoval::~FileRemoval() { wait(); }

bool FileRemoval::wait() {
  if (!thread_) return false;
  thread_->thread.join();
  thread_.reset();
  return true;
}

bool localDate(CivilDate& date) {
  std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return false;
  std::tm parts{};
#ifdef _WIN32
  if (localtime_s(&parts, &now) != 0) return false;
#else
  if (localtime_r(&now, &parts) == nullptr) return false;
#endif
  date.year = parts.tm_year + 1900;
  date.month = parts.tm_mon + 1;
  date.day = parts.tm_mday;
  return true;
}

}  // namespace formtext
