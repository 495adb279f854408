#pragma once
// Files, as the game sees them. Paths are plain strings with '/' separators. Every operation
// reports failure through its result and an error text; none throws.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

using Bytes = std::vector<uint8_t>;

// What a path names, after following symbolic links.
enum class FileKind { Missing, Regular, Directory, Other };

// A file being written. Nothing is promised on disk until Sync() returned true.
class WriteHandle {
 public:
  virtual ~WriteHandle() = default;
  virtual bool Write(const uint8_t* data, size_t size, std::string* error) = 0;
  virtual bool Sync(std::string* error) = 0;
  // Closing can fail (the last buffered bytes); the handle is closed either way.
  virtual bool Close(std::string* error) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool Exists(const std::string& path) const = 0;
  virtual bool IsDirectory(const std::string& path) const = 0;
  // What the path names once symbolic links are followed (a link to nothing: Missing; a device,
  // a pipe or a socket: Other).
  virtual FileKind KindOf(const std::string& path) const = 0;
  // The path that a chain of symbolic links ends at (the path itself when it is no link); none when
  // the chain loops or is too long to follow.
  virtual std::optional<std::string> FollowLinks(const std::string& path, std::string* error) const = 0;
  // Reads a whole file, refusing ones larger than maxBytes.
  virtual std::optional<Bytes> ReadFile(const std::string& path, std::string* error,
                                        uint64_t maxBytes = UINT64_C(1) << 31) const = 0;
  // Creates a new file; with `exclusive`, fails if one exists already.
  virtual std::unique_ptr<WriteHandle> OpenWrite(const std::string& path, bool exclusive, std::string* error) = 0;
  // Creates a temporary file in the folder of `path`, named after it ("<path>.tmp.<unique>"), that
  // no file had before: made by this call alone (exclusive create), so that removing it never
  // removes anyone else's file. Its name goes to *created.
  virtual std::unique_ptr<WriteHandle> CreateTemporary(const std::string& path, std::string* created,
                                                       std::string* error) = 0;
  // Replaces `to` with `from` in one step.
  virtual bool Rename(const std::string& from, const std::string& to, std::string* error) = 0;
  virtual bool Remove(const std::string& path, std::string* error) = 0;
  // Removes a folder with everything in it; true when it is gone (or never was).
  virtual bool RemoveAll(const std::string& path, std::string* error) = 0;
  virtual bool CreateDirectories(const std::string& path, std::string* error) = 0;
  // Makes a folder's entries (a rename into it) durable.
  virtual bool SyncDirectory(const std::string& path, std::string* error) = 0;
  // Names (not paths) of the entries of a folder, sorted.
  virtual std::vector<std::string> List(const std::string& path) const = 0;
};

// Writes `data` into a temporary file of its own beside `path` (CreateTemporary) and syncs it; its
// name in *temp. On failure the temporary is removed (only that one) and nothing else is touched.
bool WriteTemporaryBeside(FileSystem& fs, const std::string& path, const Bytes& data, std::string* temp,
                          std::string* error);
// Writes a whole file: into a temporary of its own beside the target, synced, then renamed over the
// target and the folder synced. A failure at any step leaves the previous file as it was. A
// symbolic link is followed: the file it names is replaced, in that file's folder, and the link
// stays. A target that exists and is not a regular file (a folder, a device, a pipe) is refused.
bool WriteFileDurably(FileSystem& fs, const std::string& path, const Bytes& data, std::string* error);
std::string ParentFolder(const std::string& path);

// The machine's own files.
class PosixFileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) const override;
  bool IsDirectory(const std::string& path) const override;
  FileKind KindOf(const std::string& path) const override;
  std::optional<std::string> FollowLinks(const std::string& path, std::string* error) const override;
  std::optional<Bytes> ReadFile(const std::string& path, std::string* error, uint64_t maxBytes) const override;
  std::unique_ptr<WriteHandle> OpenWrite(const std::string& path, bool exclusive, std::string* error) override;
  std::unique_ptr<WriteHandle> CreateTemporary(const std::string& path, std::string* created,
                                               std::string* error) override;
  bool Rename(const std::string& from, const std::string& to, std::string* error) override;
  bool Remove(const std::string& path, std::string* error) override;
  bool RemoveAll(const std::string& path, std::string* error) override;
  bool CreateDirectories(const std::string& path, std::string* error) override;
  bool SyncDirectory(const std::string& path, std::string* error) override;
  std::vector<std::string> List(const std::string& path) const override;
};

// Files in memory, for tests: any operation can be told to fail, and a crash can be simulated by
// dropping everything that was not synced.
class MemoryFileSystem : public FileSystem {
 public:
  enum class Op { Open, Write, Sync, Close, Rename, Remove, SyncDirectory };
  // The n-th (from 1) call of `op` from now on fails.
  void FailNth(Op op, int n);
  void ClearFailures() { failures_.clear(); }

  std::map<std::string, Bytes> files;  // what a reader sees now
  std::map<std::string, Bytes> synced;  // what would survive a power cut (files whose data was synced)
  std::vector<std::string> folders;
  std::map<std::string, std::string> links;  // symbolic links: the path each names
  std::vector<std::string> devices;          // paths that name neither a file nor a folder

  bool Exists(const std::string& path) const override;
  bool IsDirectory(const std::string& path) const override;
  FileKind KindOf(const std::string& path) const override;
  std::optional<std::string> FollowLinks(const std::string& path, std::string* error) const override;
  std::optional<Bytes> ReadFile(const std::string& path, std::string* error, uint64_t maxBytes) const override;
  std::unique_ptr<WriteHandle> OpenWrite(const std::string& path, bool exclusive, std::string* error) override;
  std::unique_ptr<WriteHandle> CreateTemporary(const std::string& path, std::string* created,
                                               std::string* error) override;
  bool Rename(const std::string& from, const std::string& to, std::string* error) override;
  bool Remove(const std::string& path, std::string* error) override;
  bool RemoveAll(const std::string& path, std::string* error) override;
  bool CreateDirectories(const std::string& path, std::string* error) override;
  bool SyncDirectory(const std::string& path, std::string* error) override;
  std::vector<std::string> List(const std::string& path) const override;

  bool ShouldFail(Op op, std::string* error);

 private:
  std::map<Op, std::vector<int>> failures_;
  std::map<Op, int> calls_;
  uint64_t temporaries_ = 0;
};

}  // namespace vantor
