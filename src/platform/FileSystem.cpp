#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vantor {
namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}
std::string Errno(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

class PosixWriteHandle : public WriteHandle {
 public:
  PosixWriteHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixWriteHandle() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Write(const uint8_t* data, size_t size, std::string* error) override {
    while (size > 0) {
      ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(error, Errno("cannot write", path_));
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  bool Sync(std::string* error) override {
    return ::fsync(fd_) == 0 || Fail(error, Errno("cannot sync", path_));
  }
  bool Close(std::string* error) override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || Fail(error, Errno("cannot close", path_));
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteFileDurably(FileSystem& fs, const std::string& path, const Bytes& data, std::string* error) {
  std::string temp;
  std::unique_ptr<WriteHandle> handle;
  // A fresh name each try, so that a temporary left by a crash never blocks the next save.
  for (int attempt = 0; attempt < 100 && !handle; ++attempt) {
    temp = path + ".tmp" + std::to_string(attempt);
    if (fs.Exists(temp)) {
      fs.Remove(temp, nullptr);
      if (fs.Exists(temp)) continue;
    }
    handle = fs.OpenWrite(temp, true, error);
  }
  if (!handle) return false;
  bool ok = handle->Write(data.data(), data.size(), error) && handle->Sync(error);
  ok = handle->Close(ok ? error : nullptr) && ok;
  if (!ok || !fs.Rename(temp, path, error)) {
    fs.Remove(temp, nullptr);
    return false;
  }
  return fs.SyncDirectory(ParentFolder(path), error);
}

// --- PosixFileSystem

bool PosixFileSystem::Exists(const std::string& path) const {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool PosixFileSystem::IsDirectory(const std::string& path) const {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<Bytes> PosixFileSystem::ReadFile(const std::string& path, std::string* error, uint64_t maxBytes) const {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, Errno("cannot open", path));
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(error, "not a regular file: " + path);
    return std::nullopt;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    Fail(error, "file too large: " + path);
    return std::nullopt;
  }
  Bytes out(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != out.size()) {
    Fail(error, "file changed while reading: " + path);
    return std::nullopt;
  }
  return out;
}

std::unique_ptr<WriteHandle> PosixFileSystem::OpenWrite(const std::string& path, bool exclusive, std::string* error) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    Fail(error, Errno("cannot create", path));
    return nullptr;
  }
  return std::make_unique<PosixWriteHandle>(fd, path);
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to, std::string* error) {
  return ::rename(from.c_str(), to.c_str()) == 0 || Fail(error, Errno("cannot rename", from + " to " + to));
}

bool PosixFileSystem::Remove(const std::string& path, std::string* error) {
  return ::unlink(path.c_str()) == 0 || Fail(error, Errno("cannot remove", path));
}

bool PosixFileSystem::RemoveAll(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return !ec || Fail(error, "cannot remove " + path + ": " + ec.message());
}

bool PosixFileSystem::CreateDirectories(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return (!ec && IsDirectory(path)) || Fail(error, "cannot create folder " + path + ": " + ec.message());
}

bool PosixFileSystem::SyncDirectory(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(error, Errno("cannot open folder", path));
  bool ok = ::fsync(fd) == 0;
  std::string what = ok ? "" : Errno("cannot sync folder", path);
  ::close(fd);
  return ok || Fail(error, what);
}

std::vector<std::string> PosixFileSystem::List(const std::string& path) const {
  std::vector<std::string> out;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out.push_back(name);
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

// --- MemoryFileSystem

namespace {
class MemoryWriteHandle : public WriteHandle {
 public:
  MemoryWriteHandle(MemoryFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  bool Write(const uint8_t* data, size_t size, std::string* error) override {
    if (fs_.ShouldFail(MemoryFileSystem::Op::Write, error)) return false;
    auto& file = fs_.files[path_];
    file.insert(file.end(), data, data + size);
    return true;
  }
  bool Sync(std::string* error) override {
    if (fs_.ShouldFail(MemoryFileSystem::Op::Sync, error)) return false;
    fs_.synced[path_] = fs_.files[path_];
    return true;
  }
  bool Close(std::string* error) override { return !fs_.ShouldFail(MemoryFileSystem::Op::Close, error); }

 private:
  MemoryFileSystem& fs_;
  std::string path_;
};
}  // namespace

void MemoryFileSystem::FailNth(Op op, int n) { failures_[op].push_back(calls_[op] + n); }

bool MemoryFileSystem::ShouldFail(Op op, std::string* error) {
  int call = ++calls_[op];
  auto& list = failures_[op];
  auto it = std::find(list.begin(), list.end(), call);
  if (it == list.end()) return false;
  list.erase(it);
  return !Fail(error, "injected failure");
}

bool MemoryFileSystem::Exists(const std::string& path) const { return files.count(path) || IsDirectory(path); }

bool MemoryFileSystem::IsDirectory(const std::string& path) const {
  return std::find(folders.begin(), folders.end(), path) != folders.end();
}

std::optional<Bytes> MemoryFileSystem::ReadFile(const std::string& path, std::string* error, uint64_t maxBytes) const {
  auto it = files.find(path);
  if (it == files.end()) {
    Fail(error, "cannot open " + path + ": No such file or directory");
    return std::nullopt;
  }
  if (it->second.size() > maxBytes) {
    Fail(error, "file too large: " + path);
    return std::nullopt;
  }
  return it->second;
}

std::unique_ptr<WriteHandle> MemoryFileSystem::OpenWrite(const std::string& path, bool exclusive, std::string* error) {
  if (ShouldFail(Op::Open, error)) return nullptr;
  if (exclusive && files.count(path)) {
    Fail(error, "cannot create " + path + ": File exists");
    return nullptr;
  }
  if (!IsDirectory(ParentFolder(path))) {
    Fail(error, "cannot create " + path + ": No such file or directory");
    return nullptr;
  }
  files[path].clear();
  return std::make_unique<MemoryWriteHandle>(*this, path);
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to, std::string* error) {
  if (ShouldFail(Op::Rename, error)) return false;
  auto it = files.find(from);
  if (it == files.end()) return Fail(error, "cannot rename " + from + ": No such file or directory");
  files[to] = std::move(it->second);
  files.erase(from);
  auto s = synced.find(from);
  if (s != synced.end()) {
    synced[to] = std::move(s->second);
    synced.erase(from);
  } else {
    synced.erase(to);
  }
  return true;
}

bool MemoryFileSystem::Remove(const std::string& path, std::string* error) {
  if (ShouldFail(Op::Remove, error)) return false;
  synced.erase(path);
  return files.erase(path) == 1 || Fail(error, "cannot remove " + path + ": No such file or directory");
}

bool MemoryFileSystem::RemoveAll(const std::string& path, std::string* error) {
  if (ShouldFail(Op::Remove, error)) return false;
  std::string prefix = path + "/";
  std::erase_if(files, [&](const auto& kv) { return kv.first == path || kv.first.rfind(prefix, 0) == 0; });
  std::erase_if(synced, [&](const auto& kv) { return kv.first == path || kv.first.rfind(prefix, 0) == 0; });
  std::erase_if(folders, [&](const std::string& f) { return f == path || f.rfind(prefix, 0) == 0; });
  return true;
}

bool MemoryFileSystem::CreateDirectories(const std::string& path, std::string* /*error*/) {
  for (std::string p = path; !p.empty() && p != "/" && p != "."; p = ParentFolder(p))
    if (!IsDirectory(p)) folders.push_back(p);
  return true;
}

bool MemoryFileSystem::SyncDirectory(const std::string& /*path*/, std::string* error) {
  return !ShouldFail(Op::SyncDirectory, error);
}

std::vector<std::string> MemoryFileSystem::List(const std::string& path) const {
  std::vector<std::string> out;
  std::string prefix = path + "/";
  auto add = [&](const std::string& p) {
    if (p.rfind(prefix, 0) != 0) return;
    std::string rest = p.substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string::npos) out.push_back(rest);
  };
  for (const auto& [p, data] : files) add(p);
  for (const auto& f : folders) add(f);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace vantor
