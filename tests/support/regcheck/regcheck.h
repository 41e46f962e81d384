// Independent checker of the regulatory files: reads an Ato COTEPE, PAF-ECF, Sintegra, SPED block C
// or XML coupon file, checks every line and field against the register layouts and gives the
// records with their fields by name. Written apart from the writers: it includes nothing of
// writers/, journal/ or mirror/, so a writer fault cannot hide behind a shared table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::regcheck {

enum class eKind { kCotepe, kPaf, kSintegra, kSped, kXml };

// Parses "cotepe", "paf", "sintegra", "sped" or "xml"; false for anything else.
bool bKindFromName(std::string_view sName, eKind* pKind);

// One field of a record: its name, its text exactly as written (Windows-1252 bytes), its numeric
// value when the text holds a number (digits, blank padding, a sign or a decimal comma read as
// the integer of its digits: "12,50" is 1250), and its first column (1-based; 0 for XML).
struct stField {
  std::string sName;
  std::string sText;
  int64_t llValue = 0;
  bool bNumeric = false;
  int iColumn = 0;
};

struct stRecord {
  std::string sRegister;  // "E14", "R05", "60M", "C470", or the XML element name
  int iLine = 0;          // 1-based line of the file
  std::string sLine;      // the whole line without its line end
  std::vector<stField> fields;

  // The field of that name, or nullptr.
  const stField* pField(std::string_view sName) const;
  // Its text ("" when the record has no such field) and its value (0 when none or not numeric).
  std::string Text(std::string_view sName) const;
  int64_t Value(std::string_view sName) const;
  // Text without the blanks that pad it on either side.
  std::string Trimmed(std::string_view sName) const;
};

// One rule broken: where (file, line, register, first column, field) and what.
struct stFinding {
  std::string sFile;
  int iLine = 0;
  std::string sRegister;
  int iColumn = 0;
  std::string sField;
  std::string sRule;

  std::string ToString() const;
};

struct stOptions {
  std::string sFileName = "-";  // name used in the findings
  // PEM file of a public (or private) RSA key; when given, an EAD line must verify under it.
  std::string sPublicKeyPem;
  // The file is one output of the Ato COTEPE splitter: E01 names one reduction and one date.
  bool bSplitFile = false;
};

struct stCheckResult {
  eKind kind = eKind::kCotepe;
  std::vector<stRecord> records;  // every record in file order
  std::vector<stFinding> findings;
  int iLayoutVersion = 0;  // Ato COTEPE: 1 or 2 as E01 names it; 0 when unknown
  bool bNoDataNotice = false;  // PAF-ECF: the file is the no-data notice
  bool bHasEad = false;        // the file ends with an EAD line
  bool bEadVerified = false;   // ... that verified under the given key

  bool bClean() const { return findings.empty(); }
  std::vector<const stRecord*> Records(std::string_view sRegister) const;
  size_t Count(std::string_view sRegister) const { return Records(sRegister).size(); }
  // The first record of that register; a static empty record when there is none.
  const stRecord& First(std::string_view sRegister) const;
  // All findings, one per line, for a test's failure message.
  std::string FindingsText() const;
};

// Files larger than this are refused with a finding, unread.
inline constexpr size_t kMaxFileBytes = 256u << 20;

stCheckResult CheckBytes(eKind kind, std::string_view sBytes, const stOptions& options = {});
stCheckResult CheckFile(eKind kind, const std::string& sPath, stOptions options = {});

// Compares a produced file with an expected one record by record and field by field. Returns ""
// when they are the same bytes; otherwise the first difference, naming the register, line and
// field where the records differ, or the byte offset when every field agrees.
std::string CompareBytes(eKind kind, std::string_view sProduced, std::string_view sExpected);
std::string CompareFiles(eKind kind, const std::string& sProducedPath,
                         const std::string& sExpectedPath);

// The departures from a strict reading that the checker accepts on purpose, each with its reason.
struct stDeparture {
  const char* pszWhat;
  const char* pszWhy;
};
const std::vector<stDeparture>& AcceptedDepartures();

}  // namespace norvane::regcheck
