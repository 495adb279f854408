/*
 * Turns JSON and CSV text into checked values, and stops at the first problem with a ContentError
 * that says where it is. JSON text is parsed whole into one shared tree, and callers walk it
 * through small nodes that each carry the file name and their path from the root. A typed read
 * checks kind and range on the spot and reports through Fail, so a value that is returned has
 * passed its check. Syntax and nesting errors arise before there is a node to name, so they are
 * placed by line and column instead. CSV has no nodes: one pass over the characters yields plain
 * rows of cells.
 */
#include "content/DataFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vantor {
namespace {

// One step of a JSON pointer; a long key is cut, so that a message stays short.
std::string Escape(std::string_view key) {
  constexpr size_t kMostKey = 40;
  std::string out;
  // The key is cut before it is escaped, so a two-character escape is never split. A key of 50
  // characters keeps its first 37 and gains the dots; the inner call gets a short key, so it goes
  // no deeper.
  if (key.size() > kMostKey) return Escape(key.substr(0, kMostKey - 3)) + "...";
  for (char c : key) {
    // In a JSON pointer '/' separates the steps and '~' starts an escape, so both are rewritten
    // when they occur inside a key.
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::pair<int, int> LineAndColumn(std::string_view text, size_t offset) {
  int line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// Where the array or object that opens one level deeper than allowed starts: the parser has
// refused it, and everything before it was valid JSON, so counting brackets outside strings finds it.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The root counts as level 1, so with a limit of 32 this returns the position of the 33rd
      // bracket still open.
      if (++depth > kMaxDataDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// Thrown by the parse callback, which is given no text position; a type of its own lets ParseJson
// tell it from a syntax error and look the place up afterwards.
struct NestedTooDeep {};

}  // namespace

std::string Excerpt(std::string_view text, size_t most) {
  const bool cut = text.size() > most;
  // The dots count towards the limit: with 40, a longer text keeps 37 characters. A limit of 3 or
  // less leaves only the dots.
  std::string out(cut ? text.substr(0, most > 3 ? most - 3 : 0) : text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return cut ? out + "..." : out;
}

std::string FormatNumber(double value) {
  char buffer[32];
  // Narrowing to float gives the shortest text that reads back as the same float: a limit of 0.1f
  // prints as 0.1, not with the extra digits it has as a double.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string DataNode::Describe() const {
  // Only scalars are quoted: an array or an object may be as large (and as deep) as the file.
  if (value_->is_object()) return "an object";
  if (value_->is_array()) return "an array";
  if (value_->is_string()) return "a string \"" + Excerpt(value_->get_ref<const std::string&>()) + "\"";
  if (value_->is_boolean()) return std::string("a boolean ") + (value_->get<bool>() ? "true" : "false");
  if (value_->is_number()) return "a number " + value_->dump();
  return "null";
}

// A full message reads: engagement/dailyreward.json: at /tiles: expected a whole number from 1 to
// 7, found a number 9.
void DataNode::Fail(const std::string& expected) const {
  throw ContentError(file_ + ": at " + pointer() + ": expected " + expected + ", found " + Describe());
}

// A value that is not an object has no members, so this answers false instead of failing.
bool DataNode::Has(std::string_view key) const {
  return value_->is_object() && value_->contains(std::string(key));
}

DataNode DataNode::operator[](std::string_view key) const {
  if (!value_->is_object()) Fail("an object with \"" + std::string(key) + "\"");
  // A missing member has no path of its own, so the error names the object that should hold it.
  // The node returned shares the root, which keeps the tree alive while it points into it.
  auto it = value_->find(std::string(key));
  if (it == value_->end())
    throw ContentError(file_ + ": at " + pointer() + ": expected a member \"" + std::string(key) + "\", found none");
  return DataNode(root_, &*it, file_, pointer_ + "/" + Escape(key));
}

std::optional<DataNode> DataNode::Optional(std::string_view key) const {
  // A member that is present but null still gives a node, and a typed read of it then fails.
  if (!Has(key)) return std::nullopt;
  return (*this)[key];
}

std::vector<DataNode> DataNode::Items() const {
  std::vector<DataNode> out;
  if (value_->is_array()) {
    for (size_t i = 0; i < value_->size(); ++i)
      out.emplace_back(root_, &(*value_)[i], file_, pointer_ + "/" + std::to_string(i));
  } else if (value_->is_object()) {
    for (auto& [key, member] : Members()) out.push_back(member);
  } else {
    Fail("an array");
  }
  return out;
}

std::vector<std::pair<std::string, DataNode>> DataNode::Members() const {
  if (!value_->is_object()) Fail("an object");
  std::vector<std::pair<std::string, DataNode>> out;
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    // AllowOnly and Items on an object both go through here, so notes are left out of them too.
    // The test for an empty key comes first because such a key has no first character.
    if (!it.key().empty() && it.key()[0] == '_') continue;
    out.emplace_back(it.key(), DataNode(root_, &it.value(), file_, pointer_ + "/" + Escape(it.key())));
  }
  return out;
}

void DataNode::AllowOnly(std::initializer_list<std::string_view> allowed) const {
  for (const auto& [key, member] : Members()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    std::string list;
    for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    throw ContentError(file_ + ": at " + member.pointer() + ": unexpected member \"" + Excerpt(key) + "\" (expected one of " +
                       list + ")");
  }
}

int32_t DataNode::Int(int32_t least, int32_t most) const {
  bool whole = value_->is_number_integer();
  int64_t v = 0;
  // Large unsigned values are replaced by most + 1 before they can wrap. 18446744073709551615 read
  // as int64_t would be -1 and could pass a range that admits -1; here it fails as too large.
  if (value_->is_number_unsigned())
    v = value_->get<uint64_t>() > static_cast<uint64_t>(most) ? int64_t{most} + 1 : value_->get<int64_t>();
  else if (whole)
    v = value_->get<int64_t>();
  // The parser stores 5.0 as a floating-point number, so it is refused even though its value is
  // whole.
  if (!whole || v < least || v > most)
    Fail("a whole number from " + std::to_string(least) + " to " + std::to_string(most));
  return static_cast<int32_t>(v);
}

uint64_t DataNode::WholeNumber(uint64_t most) const {
  // The parser stores whole numbers without a minus sign as unsigned, so -1 and 3.0 both fail the
  // first test.
  if (!value_->is_number_unsigned() || value_->get<uint64_t>() > most)
    Fail("a whole number from 0 to " + std::to_string(most));
  return value_->get<uint64_t>();
}

float DataNode::Number(float least, float most, const std::string& expected) const {
  // A value of another kind becomes NaN, so one test covers both kind and range. The comparison is
  // made in double, so 1e300 is refused before the narrowing to float.
  double v = value_->is_number() ? value_->get<double>() : std::nan("");
  // Written so that NaN fails too.
  if (!(v >= static_cast<double>(least) && v <= static_cast<double>(most)))
    Fail(expected.empty() ? "a number from " + FormatNumber(least) + " to " + FormatNumber(most) : expected);
  return static_cast<float>(v);
}

bool DataNode::Bool() const {
  if (!value_->is_boolean()) Fail("true or false");
  return value_->get<bool>();
}

std::string DataNode::String() const {
  if (!value_->is_string()) Fail("a string");
  return value_->get<std::string>();
}

std::string DataNode::NonEmptyString() const {
  std::string s = String();
  // Only a length of zero is refused; a string of spaces passes.
  if (s.empty()) Fail("a non-empty string");
  return s;
}

Color ParseColor(const DataNode& node) {
  auto items = node.Items();
  if (items.size() != 3 && items.size() != 4) node.Fail("[red, green, blue] with values in 0..1");
  // Alpha starts at 1, so a colour of three numbers is opaque.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < items.size(); ++i) c[i] = items[i].Number(0, 1);
  return {c[0], c[1], c[2], c[3]};
}

DataNode ParseJson(std::string_view text, const std::string& file) {
  using Json = nlohmann::json;
  // The parser keeps its own stack, but what walks the value afterwards recurses; so the nesting is
  // refused while parsing, before anything can walk it.
  auto refuseDeep = [](int depth, Json::parse_event_t event, Json&) {
    // The depth passed in is 0 for the root, so 32 means a 33rd level, the same bracket that
    // TooDeepAt finds.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxDataDepth)
      throw NestedTooDeep{};
    return true;
  };
  auto at = [&](size_t offset) {
    auto [line, column] = LineAndColumn(text, offset);
    return file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
  };
  try {
    auto root = std::make_shared<const Json>(Json::parse(text, refuseDeep));
    return DataNode(root, root.get(), file, "");
  } catch (const Json::parse_error& e) {
    // The parser's own words follow its position; what it last read may be long, so it is cut.
    std::string what = e.what();
    size_t colon = what.find(": ");
    // The parser counts bytes from 1 and offsets start at 0, hence the subtraction; a position of
    // 0 is kept as the start of the text.
    throw ContentError(at(e.byte > 0 ? e.byte - 1 : 0) + "expected valid JSON (" +
                       Excerpt(colon == std::string::npos ? what : what.substr(colon + 2), 160) + ")");
  } catch (const NestedTooDeep&) {
    throw ContentError(at(TooDeepAt(text)) + "expected arrays and objects nested at most " +
                       std::to_string(kMaxDataDepth) + " levels deep");
  }
}

DataNode LoadJsonFile(const FileSystem& files, const std::string& dataDir, const std::string& relativePath) {
  std::string path = dataDir + "/" + relativePath;
  std::string error;
  auto bytes = files.ReadFile(path, &error, 64u << 20);
  // Messages carry the path relative to the data directory, so they read the same wherever that
  // directory is.
  if (!bytes) throw ContentError(relativePath + ": cannot be read (" + error + ")");
  return ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), relativePath);
}

// Empty text gives no rows, and a blank line gives a row with one empty cell. Rows may differ in
// length, since nothing here compares them.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, const std::string& file) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false, cellStarted = false;
  int line = 1, column = 0, quoteLine = 0, quoteColumn = 0;
  auto endCell = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    cellStarted = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    ++column;
    if (quoted) {
      if (c == '"') {
        // Two quotes inside a quoted cell stand for one, so "a ""b""" reads as a "b". A single
        // quote closes the cell, and only a comma, a line end or the end of the text may follow.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
          ++column;
        } else {
          quoted = false;
          if (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '\n' && text[i + 1] != '\r')
            throw ContentError(file + ": line " + std::to_string(line) + ", column " + std::to_string(column + 1) +
                               ": expected a comma or the end of the line after a closing quote");
        }
      } else {
        // A line break inside quotes belongs to the cell, but it is still counted so that later
        // errors name the right line.
        if (c == '\n') {
          ++line;
          column = 0;
        }
        cell += c;
      }
      continue;
    }
    // A quote opens a quoted cell only as its first character; in a"b it is kept as ordinary text.
    if (c == '"' && !cellStarted && cell.empty()) {
      quoted = true;
      cellStarted = true;
      quoteLine = line;
      quoteColumn = column;
    } else if (c == ',') {
      endCell();
    } else if (c == '\r') {
      // part of a CRLF line end
    } else if (c == '\n') {
      endCell();
      rows.push_back(std::move(row));
      row.clear();
      ++line;
      column = 0;
    } else {
      cell += c;
      cellStarted = true;
    }
  }
  // The position saved at the opening quote is reported, because the scan has by now run to the
  // end of the text.
  if (quoted)
    throw ContentError(file + ": line " + std::to_string(quoteLine) + ", column " + std::to_string(quoteColumn) +
                       ": expected a closing quote for the cell that starts here");
  // Adds a last row that has no line end. After "a," the row is not empty, so a second, empty cell
  // is added; a final "" counts through cellStarted. Text that ends in a line break gains no extra
  // row.
  if (cellStarted || !cell.empty() || !row.empty()) {
    endCell();
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vantor
