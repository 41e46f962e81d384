/*
 * Keeps typed values in memory for one key and mirrors them in a text file. Open turns the key
 * path into a host path and parses the file into m_values, or creates an empty file when asked to.
 * GetValue then reads only the map, while SetDword and SetString go through SetValue, which
 * updates the map and has Save rewrite the whole file. Escape and Unescape must stay exact
 * inverses, and NameEnd must follow the same escaping, or names and values would not survive a
 * reload.
 */
#include "platform/registry.h"

#include <cstdlib>

#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

// The settings of the library's own, as its other files: its owner's alone.
constexpr unsigned kKeyFileMode = 0600;

// Names and values may hold any byte: "\", the line ends and "=" (which ends a name) are
// escaped.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '=') out += "\\=";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      // Both characters of a pair are consumed in one pass, so a stored "\\n" gives a backslash
      // and an "n", not a line end. A lone backslash at the end is kept as it is.
      char n = s[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The "=" that ends a line's name: the first one not escaped.
size_t NameEnd(const std::string& sLine) {
  for (size_t i = 0; i < sLine.size(); ++i) {
    // Skips the escaped character: in "a\=b=sz:x" the "=" at index 2 is passed over and 4 is
    // returned.
    if (sLine[i] == '\\') ++i;
    else if (sLine[i] == '=') return i;
  }
  return std::string::npos;
}

bool CreateFolders(const std::string& sHostFolder) {
  CEnv* pEnv = Env();
  if (pEnv->IsFolder(sHostFolder)) return true;
  std::string sParent = FolderOf(sHostFolder);
  // Parents come first; the recursion ends at an existing folder or where FolderOf returns its own
  // argument.
  if (sParent != sHostFolder && !CreateFolders(sParent)) return false;
  return pEnv->CreateFolder(sHostFolder) != eCreateFolder::kFailed;
}

}  // namespace

std::string CRegistryKey::KeyFile(const std::string& sKeyPath) {
  std::string sRel;
  for (char c : sKeyPath) {
    if (c == '\\' || c == '/') {
      // Leading and repeated separators collapse, so "\A\\B/" and "A/B" name the same file.
      if (!sRel.empty() && sRel.back() != '/') sRel += '/';
    } else if (c == '.' && (sRel.empty() || sRel.back() == '/')) {
      sRel += '_';  // no "." or ".." segments out of the store
    } else {
      sRel += c;
    }
  }
  while (!sRel.empty() && sRel.back() == '/') sRel.pop_back();
  // Through the root's translation, so a root or a folder others may write is refused as well.
  return HostPath("\\Registry\\" + sRel + ".reg");
}

bool CRegistryKey::Open(const std::string& sKeyPath, bool bCreate) {
  m_bOpen = false;
  m_bCreated = false;
  m_values.clear();
  m_sFile = KeyFile(sKeyPath);
  std::string sData;
  if (!ReadWholeFile(m_sFile, sData, 1 << 20)) {
    if (!bCreate) return false;
    // m_values was cleared above, so this Save writes an empty file.
    if (!CreateFolders(FolderOf(m_sFile)) || !Save()) return false;
    m_bCreated = true;
    m_bOpen = true;
    return true;
  }
  size_t nPos = 0;
  while (nPos < sData.size()) {
    size_t nEnd = sData.find('\n', nPos);
    if (nEnd == std::string::npos) nEnd = sData.size();
    std::string sLine = sData.substr(nPos, nEnd - nPos);
    nPos = nEnd + 1;
    size_t nEq = NameEnd(sLine);
    // At least one character must follow the "=": "a=" is skipped.
    if (nEq == std::string::npos || nEq + 2 > sLine.size()) continue;
    // The search starts at the "=", so colons in the name do no harm, and the first one found ends
    // the type: "a:b=sz:c:d" gives name "a:b" and text "c:d".
    size_t nColon = sLine.find(':', nEq);
    if (nColon == std::string::npos) continue;
    std::string sType = sLine.substr(nEq + 1, nColon - nEq - 1);
    std::string sValue = Unescape(sLine.substr(nColon + 1));
    stRegValue value;
    if (sType == "dword") {
      value.eType = eRegType::kDword;
      value.dwValue = static_cast<uint32_t>(std::strtoul(sValue.c_str(), nullptr, 10));
    } else if (sType == "sz") {
      value.eType = eRegType::kString;
      value.sText = sValue;
    } else {
      continue;
    }
    // When a name occurs twice, the later line wins.
    m_values[Unescape(sLine.substr(0, nEq))] = value;
  }
  m_bOpen = true;
  return true;
}

bool CRegistryKey::GetValue(const std::string& sName, stRegValue& value) const {
  auto it = m_values.find(sName);
  if (it == m_values.end()) return false;
  value = it->second;
  return true;
}

bool CRegistryKey::SetValue(const std::string& sName, const stRegValue& value) {
  if (!m_bOpen) return false;
  // The key as read holds this value already: rewriting the same bytes would only cost flushes.
  auto it = m_values.find(sName);
  if (it != m_values.end() && it->second.eType == value.eType &&
      it->second.dwValue == value.dwValue && it->second.sText == value.sText) {
    return true;
  }
  // The map changes before Save, which writes from the map alone.
  m_values[sName] = value;
  return Save();
}

bool CRegistryKey::SetDword(const std::string& sName, uint32_t dwValue) {
  stRegValue value;
  value.eType = eRegType::kDword;
  value.dwValue = dwValue;
  return SetValue(sName, value);
}

bool CRegistryKey::SetString(const std::string& sName, const std::string& sText) {
  stRegValue value;
  value.eType = eRegType::kString;
  value.sText = sText;
  return SetValue(sName, value);
}

bool CRegistryKey::Save() const {
  std::string sData;
  // The map iterates in name order, so equal contents give identical bytes whatever the order of
  // the SetValue calls.
  for (const auto& [sName, value] : m_values) {
    std::string sNameEsc = Escape(sName);
    if (value.eType == eRegType::kDword) {
      sData += sNameEsc + "=dword:" + std::to_string(value.dwValue) + "\n";
    } else {
      sData += sNameEsc + "=sz:" + Escape(value.sText) + "\n";
    }
  }
  return ReplaceFileAtomically(m_sFile, sData, kKeyFileMode);
}

}  // namespace norvane
