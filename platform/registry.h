// A typed key store standing in for the registry: one text file per key under
// <root>/Registry/, each value a line "name=type:data", the file rewritten atomically.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace norvane {

enum class eRegType { kString = 1, kDword = 4 };

struct stRegValue {
  eRegType eType = eRegType::kString;
  std::string sText;  // kString
  uint32_t dwValue = 0;  // kDword
};

class CRegistryKey {
 public:
  // Opens "SOFTWARE\KORVA\Norvane" and the like; with bCreate the key is made when missing.
  bool Open(const std::string& sKeyPath, bool bCreate);
  bool IsOpen() const { return m_bOpen; }
  bool Created() const { return m_bCreated; }  // the last Open made the key
  bool GetValue(const std::string& sName, stRegValue& value) const;
  // Stores the value and rewrites the key's file at once.
  bool SetValue(const std::string& sName, const stRegValue& value);
  bool SetDword(const std::string& sName, uint32_t dwValue);
  bool SetString(const std::string& sName, const std::string& sText);
  const std::map<std::string, stRegValue>& Values() const { return m_values; }

  // Host path of a key's file.
  static std::string KeyFile(const std::string& sKeyPath);

 private:
  bool Save() const;
  std::string m_sFile;
  std::map<std::string, stRegValue> m_values;
  bool m_bOpen = false;
  bool m_bCreated = false;
};

}  // namespace norvane
