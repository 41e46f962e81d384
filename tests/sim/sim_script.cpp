/*
 * Loads canned replies into a simulated printer from text, one per line: a command and extension,
 * or "default" alone, then three hexadecimal words and any number of quoted data fields. A reader
 * walks each line with a single position, so the columns must be taken in order. Each reply is set
 * as soon as its line has parsed, so a failure further down leaves the earlier ones in the
 * printer.
 */
#include "sim/sim_script.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace norvane::test {

namespace {

// Reads a token of four hexadecimal digits.
bool bWord(const std::string& sToken, uint16_t& wValue) {
  if (sToken.size() != 4) return false;
  wValue = 0;
  for (char c : sToken) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Each digit shifts the earlier ones up: "1A2F" runs 0x1, 0x1A, 0x1A2, 0x1A2F. After a bad
    // digit wValue holds a partial value, so the result must be checked.
    wValue = static_cast<uint16_t>(wValue << 4 | std::stoi(std::string(1, c), nullptr, 16));
  }
  return true;
}

// Holds the line by reference, so the line must outlive the reader and stay unchanged meanwhile.
class CLineReader {
 public:
  explicit CLineReader(const std::string& sLine) : m_sLine(sLine) {}

  void SkipBlanks() {
    while (m_nPos < m_sLine.size() && std::isspace(static_cast<unsigned char>(m_sLine[m_nPos]))) {
      ++m_nPos;
    }
  }
  bool bAtEnd() {
    SkipBlanks();
    return m_nPos >= m_sLine.size();
  }
  std::string Token() {
    SkipBlanks();
    size_t nStart = m_nPos;
    while (m_nPos < m_sLine.size() && !std::isspace(static_cast<unsigned char>(m_sLine[m_nPos]))) {
      ++m_nPos;
    }
    // Empty at the end of the line, which bWord refuses, so a missing column fails like a
    // malformed one.
    return m_sLine.substr(nStart, m_nPos - nStart);
  }
  // A double-quoted text with its escapes; false with a reason when malformed.
  bool bQuoted(std::string& sValue, std::string& sError) {
    SkipBlanks();
    if (m_nPos >= m_sLine.size() || m_sLine[m_nPos] != '"') {
      sError = "data field must be a quoted text";
      return false;
    }
    ++m_nPos;
    sValue.clear();
    while (m_nPos < m_sLine.size()) {
      char c = m_sLine[m_nPos++];
      if (c == '"') return true;
      if (c != '\\') {
        sValue += c;
        continue;
      }
      if (m_nPos >= m_sLine.size()) break;
      char e = m_sLine[m_nPos++];
      if (e == '\\' || e == '"') {
        sValue += e;
      } else if (e == 'x' && m_nPos + 2 <= m_sLine.size() &&
                 std::isxdigit(static_cast<unsigned char>(m_sLine[m_nPos])) &&
                 std::isxdigit(static_cast<unsigned char>(m_sLine[m_nPos + 1]))) {
        // Exactly two digits are taken: \x414 gives "A" followed by "4".
        sValue += static_cast<char>(std::stoi(m_sLine.substr(m_nPos, 2), nullptr, 16));
        m_nPos += 2;
      } else {
        sError = "unknown escape in data field";
        return false;
      }
    }
    sError = "unterminated data field";
    return false;
  }

 private:
  const std::string& m_sLine;
  size_t m_nPos = 0;
};

}  // namespace

bool LoadSimScript(const std::string& sText, CSimPrinter& printer, std::string& sError) {
  std::istringstream in(sText);
  std::string sLine;
  for (int iLine = 1; std::getline(in, sLine); ++iLine) {
    // The file is opened in binary mode, so CRLF line ends still carry their CR here.
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    CLineReader reader(sLine);
    if (reader.bAtEnd()) continue;
    std::string sFirst = reader.Token();
    // bAtEnd was false, so the token has at least one character.
    if (sFirst[0] == '#') continue;
    auto fail = [&](const std::string& sWhy) {
      sError = "line " + std::to_string(iLine) + ": " + sWhy;
      return false;
    };
    bool bDefault = sFirst == "default";
    uint16_t wCommand = 0;
    uint16_t wExtension = 0;
    bool bAnyExtension = false;
    if (!bDefault) {
      if (!bWord(sFirst, wCommand)) return fail("command must be four hexadecimal digits");
      std::string sExtension = reader.Token();
      bAnyExtension = sExtension == "*";
      if (!bAnyExtension && !bWord(sExtension, wExtension)) {
        return fail("extension must be four hexadecimal digits or *");
      }
    }
    stSimReply reply;
    // The || runs left to right, which ties each token to its column.
    if (!bWord(reader.Token(), reply.wPrinterStatus) ||
        !bWord(reader.Token(), reply.wFiscalStatus) ||
        !bWord(reader.Token(), reply.wReturnCode)) {
      return fail("status words and return code must be four hexadecimal digits");
    }
    while (!reader.bAtEnd()) {
      std::string sField;
      std::string sWhy;
      if (!reader.bQuoted(sField, sWhy)) return fail(sWhy);
      reply.data.push_back(sField);
    }
    if (bDefault) {
      printer.SetDefaultReply(reply);
    } else if (bAnyExtension) {
      printer.SetReplyAnyExtension(wCommand, reply);
    } else {
      printer.SetReply(wCommand, wExtension, reply);
    }
  }
  return true;
}

bool LoadSimScriptFile(const std::string& sPath, CSimPrinter& printer, std::string& sError) {
  std::ifstream in(sPath, std::ios::binary);
  if (!in) {
    sError = "cannot read " + sPath;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadSimScript(text.str(), printer, sError);
}

}  // namespace norvane::test
