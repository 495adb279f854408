#pragma once
// Reading the game's data files with errors a designer can act on: every failure names the file,
// the place in it (a JSON pointer such as /buildings/2/price, or a line and column for text that
// does not parse) and what was expected there. Every number has a range a designer can read in the
// message, and a message quotes at most a short excerpt of what it found.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "platform/Math.h"

namespace vantor {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arrays and objects nest at most this deep in a data file or a scenario; the game's own files
// need five levels.
inline constexpr int kMaxDataDepth = 32;

// At most `most` characters of `text` (control characters shown as '?'), with "..." when cut.
std::string Excerpt(std::string_view text, size_t most = 40);
// A number as a designer writes it: 0.25, 20, 864000.
std::string FormatNumber(double value);

// A value inside a data file, with the way to it. Keys starting with '_' are notes for designers
// and are skipped everywhere.
class DataNode {
 public:
  DataNode(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* value, std::string file, std::string pointer)
      : root_(std::move(root)), value_(value), file_(std::move(file)), pointer_(std::move(pointer)) {}

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_.empty() ? kRoot : pointer_; }

  bool Has(std::string_view key) const;
  // A required member of an object.
  DataNode operator[](std::string_view key) const;
  std::optional<DataNode> Optional(std::string_view key) const;
  // Elements of an array, or the members of an object (notes excluded), in file order.
  std::vector<DataNode> Items() const;
  std::vector<std::pair<std::string, DataNode>> Members() const;
  // Fails on any member not in `allowed` (a misspelt key would otherwise go unnoticed).
  void AllowOnly(std::initializer_list<std::string_view> allowed) const;

  // A whole number from `least` to `most`.
  int32_t Int(int32_t least, int32_t most) const;
  // A non-negative whole number up to `most` (seeds).
  uint64_t WholeNumber(uint64_t most) const;
  // A finite number from `least` to `most`; `expected` words the range where the plain one would not do.
  float Number(float least, float most, const std::string& expected = {}) const;
  bool Bool() const;
  std::string String() const;
  std::string NonEmptyString() const;

  [[noreturn]] void Fail(const std::string& expected) const;
  std::string Describe() const;  // what the value is, for messages

 private:
  static inline const std::string kRoot = "/";
  std::shared_ptr<const nlohmann::json> root_;
  const nlohmann::json* value_;
  std::string file_;
  std::string pointer_;
};

// A colour written [red, green, blue] or [red, green, blue, alpha], each in 0..1.
Color ParseColor(const DataNode& node);

// Parses JSON text; a syntax error is named by line and column, and so is an array or object that
// opens a level deeper than kMaxDataDepth. Throws ContentError.
DataNode ParseJson(std::string_view text, const std::string& file);

// Parses a JSON data file read through the platform's files; throws ContentError.
DataNode LoadJsonFile(const FileSystem& files, const std::string& dataDir, const std::string& relativePath);

// Parses a CSV table (RFC 4180 quoting); rows of cells. Throws ContentError naming line and column.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, const std::string& file);

}  // namespace vantor
