/*
 * Gives the same file operations two homes: POSIX calls on the real disk, and maps in memory where
 * a chosen call can be made to fail. The durable write near the top uses only the interface, so it
 * runs the same steps on both: follow links, check the target, write and sync a temporary, close
 * it, rename it over the target, sync the folder. The order matters, since a rename ahead of the
 * sync could leave a name whose data never reached the disk. Error strings are optional, and a
 * null one is skipped.
 */
#include "platform/FileSystem.h"

#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vantor {
namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}
// Bounds the lookups, not the links: a chain of 39 links resolves because the fortieth lookup
// finds its end, while a chain of 40 is refused.
constexpr int kLinksFollowed = 40;

// Reads errno, so it must run before a close or another system call can overwrite the value.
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
    // One write may take fewer bytes than asked: of 10000 it may accept 4096, and the loop goes on
    // with the other 5904. A call interrupted by a signal is repeated. After a failure, part of
    // the data may already be in the file.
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
    // Cleared whatever the close returns, since the system may hand the number to another file at
    // once, and a second close from the destructor would hit that one.
    fd_ = -1;
    return ::close(fd) == 0 || Fail(error, Errno("cannot close", path_));
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

// Works on the text alone: saves/a.dat gives saves, a.dat gives a dot for the current folder, and
// /a.dat gives the root, not an empty string.
std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteTemporaryBeside(FileSystem& fs, const std::string& path, const Bytes& data, std::string* temp,
                          std::string* error) {
  std::string created;
  std::unique_ptr<WriteHandle> handle = fs.CreateTemporary(path, &created, error);
  if (!handle) return false;
  bool ok = handle->Write(data.data(), data.size(), error) && handle->Sync(error);
  // Close stands to the left of && so that it runs even after a failed write or sync. It then gets
  // a null error, which keeps the text of the first failure.
  ok = handle->Close(ok ? error : nullptr) && ok;
  if (!ok) {
    fs.Remove(created, nullptr);  // ours alone: made by the exclusive create above
    return false;
  }
  *temp = created;
  return true;
}

bool WriteFileDurably(FileSystem& fs, const std::string& path, const Bytes& data, std::string* error) {
  // Links are resolved first because a rename replaces a link itself, not the file it names. The
  // temporary then also lies in the real file's folder.
  std::optional<std::string> target = fs.FollowLinks(path, error);
  if (!target) return false;
  const FileKind kind = fs.KindOf(*target);
  // Missing passes too: the write then creates the file, even at the end of a link that names
  // nothing yet.
  if (kind != FileKind::Missing && kind != FileKind::Regular) {
    const std::string what = kind == FileKind::Directory ? "a folder" : "a device or other special file";
    return Fail(error, path + (*target == path ? " is " : " names " + *target + ", ") + what +
                           ", not a regular file; not replaced");
  }
  std::string temp;
  if (!WriteTemporaryBeside(fs, *target, data, &temp, error)) return false;
  if (!fs.Rename(temp, *target, error)) {
    fs.Remove(temp, nullptr);
    return false;
  }
  // The rename has already happened, so false here means the new contents are in place but may not
  // outlast a power cut.
  return fs.SyncDirectory(ParentFolder(*target), error);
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

FileKind PosixFileSystem::KindOf(const std::string& path) const {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  return S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
}

std::optional<std::string> PosixFileSystem::FollowLinks(const std::string& path, std::string* error) const {
  std::string at = path;
  for (int hop = 0; hop < kLinksFollowed; ++hop) {
    struct stat st;
    // A path that cannot be examined is returned as it stands, not as an error, so a link to a
    // file yet to be created resolves to that file's path. lstat is needed because stat would look
    // through the link.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string named(static_cast<size_t>(PATH_MAX), '\0');
    const ssize_t n = ::readlink(at.c_str(), named.data(), named.size());
    // readlink cuts a long name without saying so, and a completely filled buffer is therefore
    // taken as a cut one.
    if (n < 0 || static_cast<size_t>(n) >= named.size()) {
      Fail(error, Errno("cannot follow the link", at));
      return std::nullopt;
    }
    named.resize(static_cast<size_t>(n));
    // A relative link names a path from the link's own folder.
    at = named.front() == '/' ? named : ParentFolder(at) + "/" + named;
  }
  Fail(error, "cannot follow the link " + path + ": too many links (a loop?)");
  return std::nullopt;
}

std::optional<Bytes> PosixFileSystem::ReadFile(const std::string& path, std::string* error, uint64_t maxBytes) const {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, Errno("cannot open", path));
    return std::nullopt;
  }
  struct stat st;
  // Checks the open descriptor, not the path, so the file measured is the file read even if the
  // name is pointed elsewhere meanwhile.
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
  // A file larger than the memory the machine can give is a file that cannot be read, not a
  // reason to end the game: the caller goes on to the backup.
  Bytes out;
  try {
    out.resize(static_cast<size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    Fail(error, "not enough memory to read " + path);
    return std::nullopt;
  }
  size_t done = 0;
  // A read may return less than asked, so done marks where the next one goes. An error or an early
  // end of file leaves done short of the measured size, and the partial data is then given up.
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
  // Without exclusive, an existing file is emptied as soon as it is opened, before any new data is
  // written. WriteFileDurably avoids that by using a temporary.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    Fail(error, Errno("cannot create", path));
    return nullptr;
  }
  return std::make_unique<PosixWriteHandle>(fd, path);
}

std::unique_ptr<WriteHandle> PosixFileSystem::CreateTemporary(const std::string& path, std::string* created,
                                                             std::string* error) {
  // The process id keeps two programs apart; the counter and the address-space noise keep this
  // one's tries apart. O_EXCL makes the file ours or the try fails: an existing file is never
  // opened, truncated or removed.
  static uint64_t counter = 0;
  const auto pid = static_cast<unsigned long>(::getpid());
  struct stat target;
  // Looked up for the permissions: replacing a file of mode 0600 gives a new file of 0600, not the
  // 0644 it is created with.
  const bool replacing = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Multiplying by an odd number and keeping the low 48 bits gives a different result for each
    // counter value until 2^48 have passed, and the xor with a fixed address keeps them different.
    const uint64_t salt = (++counter * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<uintptr_t>(&counter);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp.%lu.%012llx", pid,
                  static_cast<unsigned long long>(salt & 0xFFFFFFFFFFFFull));
    std::string name = path + suffix;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      // Only a taken name is worth another try; a missing folder would fail the same way under the
      // next one.
      if (errno == EEXIST) continue;
      Fail(error, Errno("cannot create", name));
      return nullptr;
    }
    // The new file takes the permissions of the one it will replace.
    if (replacing) ::fchmod(fd, target.st_mode & 07777);
    *created = name;
    return std::make_unique<PosixWriteHandle>(fd, name);
  }
  Fail(error, "cannot create a temporary file beside " + path + ": every name tried is taken");
  return nullptr;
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
  // The text is built before the close, which could change errno.
  std::string what = ok ? "" : Errno("cannot sync folder", path);
  ::close(fd);
  return ok || Fail(error, what);
}

// A folder that cannot be opened gives the same empty list as an empty one.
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
// Holds a path, not an open file: each write looks the path up again and would make a new entry if
// it had been renamed or removed, so finish with the handle first. It must not outlive fs_.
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
    // Copies the whole file as it stands now; bytes written later are missing from synced until
    // the next Sync.
    fs_.synced[path_] = fs_.files[path_];
    return true;
  }
  bool Close(std::string* error) override { return !fs_.ShouldFail(MemoryFileSystem::Op::Close, error); }

 private:
  MemoryFileSystem& fs_;
  std::string path_;
};
}  // namespace

// Counts on from the calls already made: after 3 writes, n = 2 stores 5, so the fifth write fails.
// With n = 0 it would store 3, a number already passed, and nothing would fail.
void MemoryFileSystem::FailNth(Op op, int n) { failures_[op].push_back(calls_[op] + n); }

// Counts every call, whether or not a failure is set, because FailNth builds on that number. An
// entry is used up when it matches. True means that the caller must fail.
bool MemoryFileSystem::ShouldFail(Op op, std::string* error) {
  int call = ++calls_[op];
  auto& list = failures_[op];
  auto it = std::find(list.begin(), list.end(), call);
  if (it == list.end()) return false;
  list.erase(it);
  return !Fail(error, "injected failure");
}

// A link counts by itself, even if it names nothing, so CreateTemporary passes over its name.
bool MemoryFileSystem::Exists(const std::string& path) const {
  return files.count(path) || IsDirectory(path) || links.count(path) ||
         std::find(devices.begin(), devices.end(), path) != devices.end();
}

FileKind MemoryFileSystem::KindOf(const std::string& path) const {
  std::optional<std::string> at = FollowLinks(path, nullptr);
  if (!at) return FileKind::Missing;
  if (files.count(*at)) return FileKind::Regular;
  if (IsDirectory(*at)) return FileKind::Directory;
  return std::find(devices.begin(), devices.end(), *at) != devices.end() ? FileKind::Other : FileKind::Missing;
}

std::optional<std::string> MemoryFileSystem::FollowLinks(const std::string& path, std::string* error) const {
  std::string at = path;
  for (int hop = 0; hop < kLinksFollowed; ++hop) {
    auto it = links.find(at);
    if (it == links.end()) return at;
    at = !it->second.empty() && it->second.front() == '/' ? it->second : ParentFolder(at) + "/" + it->second;
  }
  Fail(error, "cannot follow the link " + path + ": too many links (a loop?)");
  return std::nullopt;
}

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
  try {
    return it->second;
  } catch (const std::bad_alloc&) {
    Fail(error, "not enough memory to read " + path);
    return std::nullopt;
  }
}

std::unique_ptr<WriteHandle> MemoryFileSystem::OpenWrite(const std::string& path, bool exclusive, std::string* error) {
  if (ShouldFail(Op::Open, error)) return nullptr;
  if (exclusive && files.count(path)) {
    Fail(error, "cannot create " + path + ": File exists");
    return nullptr;
  }
  // The parent must be listed in folders: save for save/a.dat, and a dot for a bare name, which
  // CreateDirectories does not add.
  if (!IsDirectory(ParentFolder(path))) {
    Fail(error, "cannot create " + path + ": No such file or directory");
    return nullptr;
  }
  // synced is left alone, so the old contents would still survive a power cut until Sync.
  files[path].clear();
  return std::make_unique<MemoryWriteHandle>(*this, path);
}

std::unique_ptr<WriteHandle> MemoryFileSystem::CreateTemporary(const std::string& path, std::string* created,
                                                              std::string* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = path + ".tmp." + std::to_string(++temporaries_);
    if (Exists(name)) continue;
    std::unique_ptr<WriteHandle> handle = OpenWrite(name, true, error);
    if (handle) *created = name;
    return handle;
  }
  Fail(error, "cannot create a temporary file beside " + path + ": every name tried is taken");
  return nullptr;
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
    // The source was never synced, so a power cut would leave the target with neither its old data
    // nor the new. A test can thus notice a rename made without a Sync.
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
  // The slash keeps neighbours apart: removing a/b takes a/b/c but leaves a/bc.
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
  // Keeps direct entries only: listing s, the path s/x gives x and s/y/z gives nothing, so y
  // appears only if s/y is itself in folders.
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
