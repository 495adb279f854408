/*
 * Keeps a table of terms, each with one text per language in the column order given to
 * SetLanguages, and named parameters that texts may refer to. SetLanguages has to come before
 * SetTerm, since it empties the table and SetTerm sizes each row to the language count. Lookups
 * then find the row by term and the column by current_ or by language name. Parameters live
 * outside the table and survive a change of languages.
 */
#include "platform/Localization.h"

#include <algorithm>

namespace vantor {

void Localization::SetLanguages(std::vector<std::string> languages) {
  languages_ = std::move(languages);
  terms_.clear();
  current_ = 0;
}

void Localization::SetTerm(const std::string& term, std::vector<std::string> texts) {
  // Pads missing columns with empty texts and drops extra ones, so each row is as long as
  // languages_ and TextIn can index it without a check.
  texts.resize(languages_.size());
  terms_[term] = std::move(texts);
}

bool Localization::HasLanguage(std::string_view name) const {
  return std::find(languages_.begin(), languages_.end(), name) != languages_.end();
}

bool Localization::SetCurrentLanguage(std::string_view name) {
  auto it = std::find(languages_.begin(), languages_.end(), name);
  if (it == languages_.end()) return false;
  current_ = static_cast<size_t>(it - languages_.begin());
  return true;
}

const std::string& Localization::CurrentLanguage() const {
  static const std::string none;
  return languages_.empty() ? none : languages_[current_];
}

std::vector<std::string> Localization::Terms() const {
  std::vector<std::string> out;
  out.reserve(terms_.size());
  for (const auto& [term, texts] : terms_) out.push_back(term);
  // The hash map has no dependable order; sorting gives callers a stable list.
  std::sort(out.begin(), out.end());
  return out;
}

std::string Localization::TextIn(std::string_view term, std::string_view language) const {
  auto it = terms_.find(std::string(term));
  auto lang = std::find(languages_.begin(), languages_.end(), language);
  if (it == terms_.end() || lang == languages_.end()) return {};
  return it->second[static_cast<size_t>(lang - languages_.begin())];
}

std::string Localization::GetTranslation(std::string_view term, bool applyParameters) const {
  auto it = terms_.find(std::string(term));
  if (it == terms_.end()) return std::string(term);
  const auto& texts = it->second;
  std::string text = current_ < texts.size() ? texts[current_] : std::string();
  // An empty text counts as missing. If every language is empty, the result is empty, not the
  // term.
  if (text.empty()) {
    for (const auto& t : texts)
      if (!t.empty()) {
        text = t;
        break;
      }
  }
  return applyParameters ? ApplyParameters(std::move(text)) : text;
}

std::string Localization::GetGlobalParameter(std::string_view name) const {
  auto it = parameters_.find(std::string(name));
  return it == parameters_.end() ? std::string() : it->second;
}

std::string Localization::ApplyParameters(std::string text) const {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find("{[", i);
    if (open == std::string::npos) break;
    size_t close = text.find("]}", open + 2);
    if (close == std::string::npos) break;
    // With name set to Bo, "Hi {[name]}!" has open 3 and close 9: "Hi " is copied, then "Bo", and
    // i moves to 11 for the "!". Inserted values are not scanned again.
    out.append(text, i, open - i);
    std::string name = text.substr(open + 2, close - open - 2);
    auto it = parameters_.find(name);
    if (it != parameters_.end())
      out += it->second;
    else
      out.append(text, open, close + 2 - open);  // unknown parameters stay visible
    i = close + 2;
  }
  out.append(text, i, std::string::npos);
  return out;
}

std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        size_t index = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        // With arguments 3 and 5, "{0}/{1}" becomes "3/5". An index past the arguments, or a name
        // that is not all digits, falls through and its brace is copied as plain text.
        if (digits && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace vantor
