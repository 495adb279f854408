#pragma once
// Term keys translated into the current language, and named global parameters.
//
// A translation may name a global parameter as "{[name]}"; GetTranslation substitutes them only
// when asked to. A term with no text in the current language falls back to the first language
// that has one; a term the table does not know is returned unchanged.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantor {

class Localization {
 public:
  // Replaces the table. `languages` are the column names ("English (United States)", ...).
  void SetLanguages(std::vector<std::string> languages);
  // Adds or replaces one term; `texts` in the order of the languages (missing ones empty).
  void SetTerm(const std::string& term, std::vector<std::string> texts);

  const std::vector<std::string>& languages() const { return languages_; }
  bool HasLanguage(std::string_view name) const;
  // Switches to the language with this name; false (and no change) when there is none.
  bool SetCurrentLanguage(std::string_view name);
  const std::string& CurrentLanguage() const;
  bool HasTerm(std::string_view term) const { return terms_.count(std::string(term)) != 0; }
  // Every term key, for content checks.
  std::vector<std::string> Terms() const;
  // The text of a term in one language, empty when it has none there.
  std::string TextIn(std::string_view term, std::string_view language) const;

  std::string GetTranslation(std::string_view term, bool applyParameters = false) const;

  void SetGlobalParameter(const std::string& name, std::string value) { parameters_[name] = std::move(value); }
  // Empty when the parameter was never set.
  std::string GetGlobalParameter(std::string_view name) const;
  std::string ApplyParameters(std::string text) const;

 private:
  std::vector<std::string> languages_;
  size_t current_ = 0;
  std::unordered_map<std::string, std::vector<std::string>> terms_;
  std::unordered_map<std::string, std::string> parameters_;
};

// "{0}" and "{0}/{1}" style formatting of the game's numbers into a pattern.
std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace vantor
