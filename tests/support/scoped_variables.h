// Environment variables set (or unset) for a scope, and put back as they were at its end.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norvane::test {

class CScopedVariables {
 public:
  // Each name with its value; a null value unsets the variable.
  explicit CScopedVariables(const std::vector<std::pair<const char*, const char*>>& values) {
    for (const auto& [szName, szValue] : values) {
      const char* szOld = ::getenv(szName);
      m_saved.emplace_back(szName, szOld ? std::optional<std::string>(szOld) : std::nullopt);
      if (szValue != nullptr) {
        ::setenv(szName, szValue, 1);
      } else {
        ::unsetenv(szName);
      }
    }
  }
  ~CScopedVariables() {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }
  CScopedVariables(const CScopedVariables&) = delete;
  CScopedVariables& operator=(const CScopedVariables&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace norvane::test
