#include "content/DataFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {
namespace {

std::string Escape(std::string_view key) {
  std::string out;
  for (char c : key) {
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

}  // namespace

std::string DataNode::Describe() const {
  std::string d = value_->dump();
  if (d.size() > 40) d = d.substr(0, 37) + "...";
  const char* type = value_->is_object()    ? "an object"
                     : value_->is_array()   ? "an array"
                     : value_->is_string()  ? "a string"
                     : value_->is_boolean() ? "a boolean"
                     : value_->is_number()  ? "a number"
                                            : "null";
  return value_->is_object() || value_->is_array() ? type : std::string(type) + " " + d;
}

void DataNode::Fail(const std::string& expected) const {
  throw ContentError(file_ + ": at " + pointer() + ": expected " + expected + ", found " + Describe());
}

bool DataNode::Has(std::string_view key) const {
  return value_->is_object() && value_->contains(std::string(key));
}

DataNode DataNode::operator[](std::string_view key) const {
  if (!value_->is_object()) Fail("an object with \"" + std::string(key) + "\"");
  auto it = value_->find(std::string(key));
  if (it == value_->end())
    throw ContentError(file_ + ": at " + pointer() + ": expected a member \"" + std::string(key) + "\", found none");
  return DataNode(root_, &*it, file_, pointer_ + "/" + Escape(key));
}

std::optional<DataNode> DataNode::Optional(std::string_view key) const {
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
    throw ContentError(file_ + ": at " + member.pointer() + ": unexpected member \"" + key + "\" (expected one of " +
                       list + ")");
  }
}

int32_t DataNode::Int() const {
  if (value_->is_number_integer()) {
    int64_t v = value_->get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(v);
  }
  if (value_->is_number_unsigned()) {
    uint64_t v = value_->get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(v);
  }
  Fail("a whole number between -2147483648 and 2147483647");
}

int32_t DataNode::IntAtLeast(int32_t minimum) const {
  int32_t v = Int();
  if (v < minimum) Fail("a whole number of at least " + std::to_string(minimum));
  return v;
}

float DataNode::Float() const {
  if (!value_->is_number()) Fail("a number");
  double v = value_->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 3.0e38) Fail("a finite number");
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
  if (s.empty()) Fail("a non-empty string");
  return s;
}

Color ParseColor(const DataNode& node) {
  auto items = node.Items();
  if (items.size() != 3 && items.size() != 4) node.Fail("[red, green, blue] with values in 0..1");
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < items.size(); ++i) {
    c[i] = items[i].Float();
    if (c[i] < 0 || c[i] > 1) items[i].Fail("a value in 0..1");
  }
  return {c[0], c[1], c[2], c[3]};
}

DataNode LoadJsonFile(const FileSystem& files, const std::string& dataDir, const std::string& relativePath) {
  std::string path = dataDir + "/" + relativePath;
  std::string error;
  auto bytes = files.ReadFile(path, &error, 64u << 20);
  if (!bytes) throw ContentError(relativePath + ": cannot be read (" + error + ")");
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  try {
    auto root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    return DataNode(root, root.get(), relativePath, "");
  } catch (const nlohmann::json::parse_error& e) {
    auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string what = e.what();
    size_t colon = what.rfind(": ");
    throw ContentError(relativePath + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": expected valid JSON (" + (colon == std::string::npos ? what : what.substr(colon + 2)) + ")");
  }
}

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
        if (c == '\n') {
          ++line;
          column = 0;
        }
        cell += c;
      }
      continue;
    }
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
  if (quoted)
    throw ContentError(file + ": line " + std::to_string(quoteLine) + ", column " + std::to_string(quoteColumn) +
                       ": expected a closing quote for the cell that starts here");
  if (cellStarted || !cell.empty() || !row.empty()) {
    endCell();
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vantor
