// Entry points of the checker, the record and result views, the finding sink, the line splitter
// with the whole-file rules and the EAD check through the openssl program.
#include "support/regcheck/regcheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {

// Turns a file or a block of bytes into a result holding parsed records and findings. CheckFile
// reads the file and passes its bytes to CheckBytes, which splits them into lines and hands these
// to the checker of the given kind; PAF bytes go to their checker unsplit. Every stage reports
// through one CFindings sink bound to the result. An EAD signature line is taken out during the
// splitting and, if a key is given, verified with openssl over scratch files.
bool bKindFromName(std::string_view sName, eKind* pKind) {
  static const std::pair<const char*, eKind> kNames[] = {{"cotepe", eKind::kCotepe},
                                                         {"paf", eKind::kPaf},
                                                         {"sintegra", eKind::kSintegra},
                                                         {"sped", eKind::kSped},
                                                         {"xml", eKind::kXml}};
  for (const auto& [pszName, kind] : kNames) {
    if (sName == pszName) {
      *pKind = kind;
      return true;
    }
  }
  return false;
}

// The first field of that name wins, and null means the record has none. The pointer refers into
// the record's own fields, so it lasts only as long as they stay unchanged.
const stField* stRecord::pField(std::string_view sName) const {
  for (const auto& field : fields) {
    if (field.sName == sName) return &field;
  }
  return nullptr;
}

// A missing field and an empty one both give an empty text; use pField to tell them apart.
std::string stRecord::Text(std::string_view sName) const {
  const stField* p = pField(sName);
  return p ? p->sText : std::string();
}

// Zero is also the answer for a missing or non-numeric field, so callers that care test bNumeric
// first.
int64_t stRecord::Value(std::string_view sName) const {
  const stField* p = pField(sName);
  return p && p->bNumeric ? p->llValue : 0;
}

std::string stRecord::Trimmed(std::string_view sName) const {
  std::string s = Text(sName);
  size_t nFirst = s.find_first_not_of(' ');
  if (nFirst == std::string::npos) return "";
  return s.substr(nFirst, s.find_last_not_of(' ') - nFirst + 1);
}

std::string stFinding::ToString() const {
  std::string sWhere;
  if (!sRegister.empty()) sWhere += " " + sRegister;
  if (iColumn > 0) sWhere += " column " + std::to_string(iColumn);
  if (!sField.empty()) sWhere += " (" + sField + ")";
  std::string s = sFile + ":" + std::to_string(iLine) + ":";
  return sWhere.empty() ? s + " " + sRule : s + sWhere + ": " + sRule;
}

// The pointers refer into this result's records, so they must not outlive it or a change to that
// list.
std::vector<const stRecord*> stCheckResult::Records(std::string_view sRegister) const {
  std::vector<const stRecord*> found;
  for (const auto& record : records) {
    if (record.sRegister == sRegister) found.push_back(&record);
  }
  return found;
}

const stRecord& stCheckResult::First(std::string_view sRegister) const {
  // One shared empty record is returned when nothing matches, so callers get a valid reference and
  // read empty texts and zeros from it.
  static const stRecord s_empty;
  for (const auto& record : records) {
    if (record.sRegister == sRegister) return record;
  }
  return s_empty;
}

std::string stCheckResult::FindingsText() const {
  std::string s;
  for (const auto& finding : findings) s += finding.ToString() + "\n";
  return s;
}

void CFindings::Add(int iLine, std::string_view sRegister, int iColumn, std::string_view sField,
                    std::string sRule) {
  // Garbage can break every field of every line; a bounded report stays readable.
  constexpr size_t kMaxFindings = 1000;
  if (m_result.findings.size() >= kMaxFindings) return;
  stFinding finding;
  finding.sFile = m_options.sFileName;
  finding.iLine = iLine;
  finding.sRegister = std::string(sRegister);
  finding.iColumn = iColumn;
  finding.sField = std::string(sField);
  finding.sRule = std::move(sRule);
  m_result.findings.push_back(std::move(finding));
}

namespace {

// The three letters EAD and 256 hexadecimal digits, which make 128 signature bytes.
constexpr size_t kEadLength = 259;

std::string ByteName(unsigned char c) {
  char ac[8];
  snprintf(ac, sizeof ac, "0x%02X", c);
  return ac;
}

void CheckEadLine(std::string_view sContent, std::string_view sEad, int iLine, CFindings& findings) {
  stCheckResult& result = findings.Result();
  // Set before the form is checked, so a malformed EAD line still counts as present.
  result.bHasEad = true;
  if (sEad.size() != kEadLength) {
    findings.Add(iLine, "EAD", 1, "", "EAD line of " + std::to_string(sEad.size()) +
                                          " characters, must be 259");
    return;
  }
  for (size_t i = 3; i < sEad.size(); ++i) {
    char c = sEad[i];
    // Lower-case digits are refused too, and HexToBytes relies on that when it converts letters.
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      findings.Add(iLine, "EAD", static_cast<int>(i) + 1, "signature",
                   "not an upper-case hexadecimal digit");
      return;
    }
  }
  const std::string& sKey = findings.Options().sPublicKeyPem;
  // Without a key only the form is checked, and bEadVerified is not set.
  if (sKey.empty()) return;
  std::string sWhy = VerifyEad(sContent, sEad, sKey);
  if (sWhy.empty()) {
    result.bEadVerified = true;
  } else {
    findings.Add(iLine, "EAD", 4, "signature", sWhy);
  }
}

}  // namespace

// The returned lines are views into sBytes, which must stay alive as long as they are used.
// Numbers start at 1 and count every line, the EAD line included.
std::vector<stLine> SplitLines(std::string_view sBytes, CFindings& findings, bool bLastLineBare) {
  std::vector<stLine> lines;
  if (sBytes.empty()) {
    findings.Add(0, "", 0, "", "empty file");
    return lines;
  }
  size_t nPos = 0;
  int iNumber = 0;
  while (nPos < sBytes.size()) {
    ++iNumber;
    size_t nEnd = sBytes.find_first_of("\r\n", nPos);
    bool bLast = nEnd == std::string_view::npos;
    if (bLast) nEnd = sBytes.size();
    std::string_view sText = sBytes.substr(nPos, nEnd - nPos);
    size_t nNext = nEnd;
    if (!bLast) {
      // CR and LF together are one line end. A lone CR or LF is reported but still ends the line,
      // so the following lines keep their numbers and get checked.
      if (sBytes[nEnd] == '\r' && nEnd + 1 < sBytes.size() && sBytes[nEnd + 1] == '\n') {
        nNext = nEnd + 2;
      } else {
        findings.Add(iNumber, "", static_cast<int>(sText.size()) + 1, "",
                     sBytes[nEnd] == '\n' ? "bare LF line end" : "bare CR line end");
        nNext = nEnd + 1;
      }
    }
    // A line that merely begins with the letters is not the signature unless it is last or
    // has the signature's length.
    bool bEad = sText.size() >= 3 && sText.substr(0, 3) == "EAD" && (bLast || sText.size() == kEadLength);
    if (bEad) {
      if (!bLast) {
        findings.Add(iNumber, "EAD", 1, "", "EAD line must be the last, without a line end");
      }
      // The signed content is everything before the EAD line, including the line end just ahead of
      // it.
      CheckEadLine(sBytes.substr(0, nPos), sText, iNumber, findings);
      nPos = nNext;
      // The EAD line is not added to the list, so the register checkers do not see it as an
      // unknown register.
      continue;
    }
    // CheckBytes sets bLastLineBare for XML alone; in the other kinds the last line needs its line
    // end.
    if (bLast && !bLastLineBare) findings.Add(iNumber, "", 0, "", "last line has no line end");
    if (sText.size() > kMaxLineBytes) {
      findings.Add(iNumber, "", static_cast<int>(kMaxLineBytes) + 1, "",
                   "line longer than " + std::to_string(kMaxLineBytes) + " characters");
      // The rest of the line is dropped after the finding, so later checks work on at most
      // kMaxLineBytes characters.
      sText = sText.substr(0, kMaxLineBytes);
    }
    for (size_t i = 0; i < sText.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(sText[i]);
      if (c < 0x20 || c == 0x7F) {
        findings.Add(iNumber, "", static_cast<int>(i) + 1, "",
                     c == 0 ? "zero byte" : "control byte " + ByteName(c));
        // One bad byte is enough: a line gets at most one finding from this loop, and the line is
        // still kept.
        break;
      }
      if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
        findings.Add(iNumber, "", static_cast<int>(i) + 1, "", "byte " + ByteName(c) + " undefined in Windows-1252");
        break;
      }
    }
    lines.push_back({iNumber, sText});
    nPos = nNext;
  }
  return lines;
}

namespace {

// A scratch file removed when it goes out of scope.
class CScratchFile {
 public:
  explicit CScratchFile(std::string_view sData) {
    std::string sTemplate = std::filesystem::temp_directory_path().string() + "/regcheck-XXXXXX";
    // mkstemp replaces the six X characters in place with a unique ending and creates the file,
    // hence the writable data().
    int iFd = mkstemp(sTemplate.data());
    if (iFd < 0) return;
    size_t nDone = 0;
    while (nDone < sData.size()) {
      // write may take fewer bytes than asked, so the loop goes on from where the last call
      // stopped.
      ssize_t n = write(iFd, sData.data() + nDone, sData.size() - nDone);
      if (n <= 0) break;
      nDone += static_cast<size_t>(n);
    }
    close(iFd);
    // The path is set only when all the data was written. An empty Path() is therefore the sign of
    // failure, and nothing is left on disk.
    if (nDone == sData.size()) m_sPath = sTemplate;
    else unlink(sTemplate.c_str());
  }
  ~CScratchFile() {
    if (!m_sPath.empty()) unlink(m_sPath.c_str());
  }
  // A copy would name the same file, and the first of the two to be destroyed would remove it
  // under the other.
  CScratchFile(const CScratchFile&) = delete;
  CScratchFile& operator=(const CScratchFile&) = delete;
  const std::string& Path() const { return m_sPath; }

 private:
  std::string m_sPath;
};

// On failure the flag stays false. A text longer than nMax then means the file was too large, an
// empty one that it did not open; CheckFile uses this to choose its message.
std::string ReadBounded(const std::string& sPath, size_t nMax, bool* pbOk) {
  std::ifstream in(sPath, std::ios::binary);
  *pbOk = false;
  if (!in) return "";
  std::string s;
  char ac[65536];
  while (in) {
    in.read(ac, sizeof ac);
    s.append(ac, static_cast<size_t>(in.gcount()));
    if (s.size() > nMax) return s;
  }
  *pbOk = true;
  return s;
}

// Runs a command without a shell's reading of its arguments: every argument is quoted.
int RunQuiet(const std::vector<std::string>& args) {
  std::string sCommand;
  for (const auto& sArg : args) {
    // A single quote inside an argument would end the quoting around it, so such a command is not
    // run at all.
    if (sArg.find('\'') != std::string::npos) return -1;
    sCommand += "'" + sArg + "' ";
  }
  sCommand += ">/dev/null 2>&1";
  int iStatus = std::system(sCommand.c_str());
  // A command that did not exit normally gives -1, which callers treat like any other nonzero
  // status.
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

std::string HexToBytes(std::string_view sHex) {
  std::string s;
  for (size_t i = 0; i + 1 < sHex.size(); i += 2) {
    // Works for 0 to 9 and upper-case A to F only: "1F" gives 1 * 16 + 15 = 31. CheckEadLine has
    // tested the digits before this runs.
    auto Nibble = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    s += static_cast<char>(Nibble(sHex[i]) * 16 + Nibble(sHex[i + 1]));
  }
  return s;
}

}  // namespace

// Recovers the signed block from the signature with the key, computes the MD5 digest of the
// content and compares the two. Returns an empty string on a match and otherwise the reason.
// sKeyPem is the path of the key file, not its text.
std::string VerifyEad(std::string_view sContent, std::string_view sEadLine,
                      const std::string& sKeyPem) {
  bool bOk = false;
  std::string sKey = ReadBounded(sKeyPem, 1 << 16, &bOk);
  if (!bOk) return "key file cannot be read";
  // openssl expects a private key by default, so a public one needs the extra -pubin option.
  bool bPublic = sKey.find("PUBLIC KEY") != std::string::npos;
  CScratchFile content(sContent);
  CScratchFile signature(HexToBytes(sEadLine.substr(3)));
  // These two start empty and only reserve names for openssl to write its output to; the
  // destructors remove them on every return.
  CScratchFile block("");
  CScratchFile digest("");
  if (content.Path().empty() || signature.Path().empty() || block.Path().empty() ||
      digest.Path().empty()) {
    return "scratch files cannot be written";
  }
  std::vector<std::string> recover = {"openssl", "pkeyutl", "-verifyrecover", "-inkey", sKeyPem};
  if (bPublic) recover.push_back("-pubin");
  // With no padding mode openssl hands back the whole raw block, which is then taken apart below.
  for (const char* psz : {"-pkeyopt", "rsa_padding_mode:none", "-in"}) recover.push_back(psz);
  recover.push_back(signature.Path());
  recover.push_back("-out");
  recover.push_back(block.Path());
  if (RunQuiet(recover) != 0) return "signature does not open under the key";
  if (RunQuiet({"openssl", "dgst", "-md5", "-binary", "-out", digest.Path(), content.Path()}) != 0) {
    return "digest cannot be computed";
  }
  std::string sBlock = ReadBounded(block.Path(), 1024, &bOk);
  std::string sDigest = ReadBounded(digest.Path(), 64, &bOk);
  // An unreadable digest file gives an empty text and fails here, and an unreadable block fails
  // the size test below, so the flag needs no test of its own.
  if (sDigest.size() != 16) return "digest cannot be computed";
  // The block starts with a length byte, 0x10 for 16, and the digest fills bytes 1 to 16, so at
  // least 17 bytes are needed.
  if (sBlock.size() < 17 || sBlock[0] != 0x10) return "signed block has no digest length 16";
  if (sBlock.substr(1, 16) != sDigest) return "signature does not match the file's MD5 digest";
  return "";
}

stCheckResult CheckBytes(eKind kind, std::string_view sBytes, const stOptions& options) {
  stCheckResult result;
  result.kind = kind;
  CFindings findings(result, options);
  // An oversized input gets this single finding and is not parsed, so its result has no records.
  if (sBytes.size() > kMaxFileBytes) {
    findings.Add(0, "", 0, "", "file larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return result;
  }
  // PAF bytes go on whole because the no-data notice has no line end, which the splitter would
  // report; CheckPaf calls SplitLines itself when it needs lines.
  if (kind == eKind::kPaf) {
    CheckPaf(sBytes, findings);
    return result;
  }
  std::vector<stLine> lines = SplitLines(sBytes, findings, kind == eKind::kXml);
  switch (kind) {
    case eKind::kCotepe: CheckCotepe(lines, findings); break;
    case eKind::kSintegra: CheckSintegra(lines, findings); break;
    case eKind::kSped: CheckSped(lines, findings); break;
    // The XML checker receives the raw bytes as well as the lines.
    case eKind::kXml: CheckXml(sBytes, lines, findings); break;
    case eKind::kPaf: break;
  }
  return result;
}

stCheckResult CheckFile(eKind kind, const std::string& sPath, stOptions options) {
  // A file name of "-" means that the caller gave none, so findings carry the path instead.
  if (options.sFileName == "-") options.sFileName = sPath;
  bool bOk = false;
  std::string sBytes = ReadBounded(sPath, kMaxFileBytes, &bOk);
  if (!bOk) {
    stCheckResult result;
    result.kind = kind;
    CFindings findings(result, options);
    findings.Add(0, "", 0, "", sBytes.size() > kMaxFileBytes ? "file too large" : "file cannot be read");
    return result;
  }
  return CheckBytes(kind, sBytes, options);
}

const std::vector<stDeparture>& AcceptedDepartures() {
  // Built on the first call and shared by later ones, so the returned reference stays valid. Each
  // entry pairs an accepted departure with its reason.
  static const std::vector<stDeparture> s_list = {
      {"Ato COTEPE: the MF-additional column (24) is always blank",
       "the writer never prints the additional fiscal memory's letter there"},
      {"right-aligned or blank text in the number-like fields of E02, E12, R02 and others "
       "(CRO, CRZ, COO of a reduction, gross sales, user number)",
       "those columns are written as texts; a reduction known only from the detail tape has "
       "no data for them"},
      {"Sintegra 60D: the serial number is right-aligned",
       "its record is formed with a right-aligning format, unlike the other records"},
      {"a version-2 Ato COTEPE file without E22",
       "modes 1 to 3 with the later layout form the E22 placeholder but never copy it"},
      {"the 65-character E09 in a version-2 Ato COTEPE file",
       "only the generation-4 memory and the later-layout flag give the extended form"},
      {"placeholder dates and times of blanks or zeros",
       "the fill step writes them where a register had no data"},
  };
  return s_list;
}

}  // namespace norvane::regcheck
