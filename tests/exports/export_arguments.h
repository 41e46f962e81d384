// Calls of every family of the export table with arguments a test or a fuzz target chooses:
// each output a buffer of exactly its documented minimum size, unterminated (support/
// guarded_buffer.h), other pointer outputs exactly their pointee, ints and texts from the
// caller's sources.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "norvane.h"
#include "support/guarded_buffer.h"

namespace norvane::test {

// The documented size of each output, from a family's sizes text: "szA, szB: at least 9 bytes
// each; szC: at most 16 bytes, holding a text; szD: iSize bytes".
struct stDocumentedSize {
  size_t nBytes = 0;
  std::string sSizeArgument;  // the int argument that gives the size, when it does
  bool bHoldsText = false;    // the output holds a text when the call begins
};

inline std::map<std::string, stDocumentedSize> DocumentedSizes(const std::string& sSizes) {
  std::map<std::string, stDocumentedSize> sizes;
  size_t nPos = 0;
  while (nPos < sSizes.size()) {
    size_t nEnd = sSizes.find(';', nPos);
    if (nEnd == std::string::npos) nEnd = sSizes.size();
    const std::string sPart = sSizes.substr(nPos, nEnd - nPos);
    nPos = nEnd + 1;
    const size_t nColon = sPart.find(':');
    if (nColon == std::string::npos) {
      // "each holding a text" after the last output: every output holds one.
      if (sPart.find("holding") != std::string::npos) {
        for (auto& [sName, size] : sizes) size.bHoldsText = true;
      }
      continue;
    }
    stDocumentedSize size;
    const std::string sSpec = sPart.substr(nColon + 1);
    size_t nNumber = sSpec.find_first_of("0123456789");
    if (nNumber != std::string::npos) {
      size.nBytes = std::strtoul(sSpec.c_str() + nNumber, nullptr, 10);
    } else {
      size_t nWord = sSpec.find_first_not_of(' ');
      size.sSizeArgument = sSpec.substr(nWord, sSpec.find(' ', nWord) - nWord);
    }
    size.bHoldsText = sSpec.find("holding") != std::string::npos;
    std::string sNames = sPart.substr(0, nColon);
    size_t nName = 0;
    while (nName < sNames.size()) {
      size_t nComma = sNames.find(',', nName);
      if (nComma == std::string::npos) nComma = sNames.size();
      std::string sName = sNames.substr(nName, nComma - nName);
      sName.erase(0, sName.find_first_not_of(' '));
      sName.erase(sName.find_last_not_of(' ') + 1);
      sizes[sName] = size;
      nName = nComma + 1;
    }
  }
  return sizes;
}

// The parameter names of a parameter list "(const char* szA, int iB)", in order: the last
// word of each parameter.
inline std::vector<std::string> ParameterNames(const std::string& sParams) {
  std::vector<std::string> names;
  std::string sWord;
  std::string sLast;
  for (char c : sParams.substr(1, sParams.size() - 2) + ",") {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      sWord += c;
      continue;
    }
    if (!sWord.empty()) sLast = sWord;
    sWord.clear();
    if (c == ',') {
      names.push_back(sLast);
      sLast.clear();
    }
  }
  return names;
}

// The arguments of one call.
class CExportArguments {
 public:
  CExportArguments(const char* szParams, const char* szSizes, std::function<int()> nextInt,
                   std::function<std::string()> nextText)
      : m_names(ParameterNames(szParams)),
        m_sizes(DocumentedSizes(szSizes)),
        m_nextInt(std::move(nextInt)),
        m_nextText(std::move(nextText)) {}

  template <class T>
  T Make(size_t nIndex) {
    const std::string sName = nIndex < m_names.size() ? m_names[nIndex] : "";
    if constexpr (std::is_same_v<T, int>) {
      return IntArgument(sName);
    } else if constexpr (std::is_same_v<T, const char*>) {
      m_texts.push_back(m_nextText());
      return m_texts.back().c_str();
    } else if constexpr (std::is_same_v<T, void*>) {
      return nullptr;
    } else {
      static_assert(std::is_pointer_v<T>);
      using Pointee = std::remove_pointer_t<T>;
      size_t nBytes = sizeof(Pointee);
      bool bHoldsText = false;
      if constexpr (sizeof(Pointee) == 1) {
        auto it = m_sizes.find(sName);
        if (it == m_sizes.end()) {
          m_undocumented.push_back(sName);
          nBytes = 1;
        } else {
          nBytes = it->second.sSizeArgument.empty()
                       ? it->second.nBytes
                       : static_cast<size_t>(std::max(0, IntArgument(it->second.sSizeArgument)));
          bHoldsText = it->second.bHoldsText;
        }
      }
      m_buffers.emplace_back(nBytes, bHoldsText);
      return reinterpret_cast<T>(m_buffers.back().Data());
    }
  }

  bool bGuardsIntact() const {
    for (const CGuardedBuffer& buffer : m_buffers) {
      if (!buffer.bGuardsIntact()) return false;
    }
    return true;
  }
  // Byte outputs the sizes text does not name (given one byte).
  const std::vector<std::string>& Undocumented() const { return m_undocumented; }

 private:
  // Each int argument is drawn once, by name, so a size argument and its output agree.
  int IntArgument(const std::string& sName) {
    auto it = m_ints.find(sName);
    if (it == m_ints.end()) it = m_ints.emplace(sName, m_nextInt()).first;
    return it->second;
  }

  std::vector<std::string> m_names;
  std::map<std::string, stDocumentedSize> m_sizes;
  std::function<int()> m_nextInt;
  std::function<std::string()> m_nextText;
  std::map<std::string, int> m_ints;
  std::deque<std::string> m_texts;
  std::deque<CGuardedBuffer> m_buffers;
  std::vector<std::string> m_undocumented;
};

template <class... A, size_t... I>
int CallWithArguments(int (*pfnExport)(A...), CExportArguments& arguments,
                      std::index_sequence<I...>) {
  // A braced list is evaluated in order: the outputs exist before the call.
  std::tuple<A...> values{arguments.template Make<A>(I)...};
  return std::apply(pfnExport, values);
}

template <class... A>
int CallWithArguments(int (*pfnExport)(A...), CExportArguments& arguments) {
  return CallWithArguments(pfnExport, arguments, std::index_sequence_for<A...>{});
}

// One family of the table, called through its first exported name.
struct stExportFamily {
  const char* szNames;
  const char* szLogged;
  const char* szFrame;
  const char* szParams;
  const char* szSizes;
  int (*pfnCall)(CExportArguments& arguments);
};

#define NV_ARGS_FIRST_(first, ...) first
#define NV_ARGS_FIRST(list) NV_ARGS_FIRST_ list
#define SECTION(...)
#define FAMILY(names, logged, frame, params, arguments, result, emptied, operation, sizes) \
  stExportFamily{#names, logged, #frame, #params, sizes,                                  \
                 [](CExportArguments& a) { return CallWithArguments(&NV_ARGS_FIRST(names), a); }},
#define NO_SIZES ""
#define SIZES(text) text

inline const std::vector<stExportFamily>& ExportFamilies() {
  static const std::vector<stExportFamily> kFamilies = {
#include "frame/exports/export_table.def"
  };
  return kFamilies;
}

#undef SECTION
#undef FAMILY
#undef NO_SIZES
#undef SIZES
#undef NV_ARGS_FIRST
#undef NV_ARGS_FIRST_

}  // namespace norvane::test
