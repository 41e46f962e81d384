// The reference's entries (frame/exports/export_docs.def) as the operations' tests read them, to
// hold a behaviour to what its entry says.
#pragma once

#include <string>
#include <vector>

namespace norvane::test {

struct stEntryText {
  std::string sName;
  std::string sParams;  // every parameter's text, in order
  std::string sResults;
  std::string sFailure;
};

inline std::string JoinedEntryParams(const std::vector<std::string>& texts) {
  std::string s;
  for (const std::string& sText : texts) s += sText + "\n";
  return s;
}

inline const std::vector<stEntryText>& EntryTexts() {
#define NOTE(anchor, title, text)
#define DOC(name, summary, params, results, failure) \
  {#name, JoinedEntryParams(params), results, failure},
#define PARAMS(...) std::vector<std::string>{__VA_ARGS__}
#define P(name, text) text
  static const std::vector<stEntryText> kEntries = {
#include "frame/exports/export_docs.def"
  };
#undef NOTE
#undef DOC
#undef PARAMS
#undef P
  return kEntries;
}

// A family's entry by its first name; empty texts when there is none.
inline stEntryText EntryOf(const std::string& sFamily) {
  for (const stEntryText& entry : EntryTexts()) {
    if (entry.sName == sFamily) return entry;
  }
  return {};
}

}  // namespace norvane::test
