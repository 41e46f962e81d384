// Field-by-field comparison of a produced file with an expected one.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {
namespace {

// Explains the first difference between a produced and an expected file, or returns an empty
// string when their bytes are equal. Both sides are parsed by CheckBytes, then compared record by
// record and field by field, so the message can name a line, a register and a field. Only when the
// parsed views agree does it fall back to the first differing byte. CompareFiles reads both files
// and hands their bytes to the same path.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Reads in blocks of 64 KiB and stops once the text exceeds kMaxFileBytes, so it can run past that
// limit by at most one block. The flag tells only whether the file opened.
std::string ReadAll(const std::string& sPath, bool* pbOk) {
  std::ifstream in(sPath, std::ios::binary);
  *pbOk = static_cast<bool>(in);
  std::string s;
  char ac[65536];
  while (in && s.size() <= kMaxFileBytes) {
    in.read(ac, sizeof ac);
    s.append(ac, static_cast<size_t>(in.gcount()));
  }
  return s;
}

}  // namespace

std::string CompareBytes(eKind kind, std::string_view sProduced, std::string_view sExpected) {
  // Equal bytes end here without a parse, so two identical files match even if both break the
  // layout.
  if (sProduced == sExpected) return "";
  stCheckResult produced = CheckBytes(kind, sProduced);
  stCheckResult expected = CheckBytes(kind, sExpected);
  size_t nCommon = std::min(produced.records.size(), expected.records.size());
  for (size_t i = 0; i < nCommon; ++i) {
    const stRecord& have = produced.records[i];
    const stRecord& want = expected.records[i];
    std::string sWhere = "line " + std::to_string(have.iLine) + " ";
    if (have.sRegister != want.sRegister) {
      return sWhere + "register " + Quoted(have.sRegister) + ", expected " + Quoted(want.sRegister) +
             " (expected line " + std::to_string(want.iLine) + ")";
    }
    sWhere += have.sRegister;
    // Fields are matched by name and walked in the expected order, so the first differing field of
    // the expected record is the one reported.
    for (const auto& field : want.fields) {
      const stField* pHave = have.pField(field.sName);
      if (pHave == nullptr) return sWhere + " field " + Quoted(field.sName) + " missing";
      if (pHave->sText != field.sText) {
        return sWhere + " field " + Quoted(field.sName) + ": produced " + Quoted(pHave->sText) +
               ", expected " + Quoted(field.sText);
      }
    }
    // The loop visits only expected names; the count reveals fields that the produced record has
    // in addition.
    if (have.fields.size() != want.fields.size()) {
      return sWhere + ": " + std::to_string(have.fields.size()) + " fields, expected " +
             std::to_string(want.fields.size());
    }
  }
  if (produced.records.size() != expected.records.size()) {
    bool bMore = produced.records.size() > expected.records.size();
    // nCommon indexes the first record past the shorter list: with 5 produced and 7 expected,
    // records[5] is the first missing one.
    const stRecord& first = bMore ? produced.records[nCommon] : expected.records[nCommon];
    return std::to_string(produced.records.size()) + " records, expected " +
           std::to_string(expected.records.size()) + "; first " + (bMore ? "extra" : "missing") +
           ": line " + std::to_string(first.iLine) + " register " + Quoted(first.sRegister);
  }
  // Reached when the records agree but the bytes do not, for example when only the line ends
  // differ.
  size_t nOffset = 0;
  while (nOffset < sProduced.size() && nOffset < sExpected.size() && sProduced[nOffset] == sExpected[nOffset]) {
    ++nOffset;
  }
  size_t nLine = 1;
  for (size_t i = 0; i < nOffset; ++i) nLine += sProduced[i] == '\n';
  auto Byte = [](std::string_view s, size_t n) {
    // When one file is a prefix of the other, the offset equals the shorter size and there is no
    // byte to print.
    if (n >= s.size()) return std::string("the end of the file");
    char ac[8];
    snprintf(ac, sizeof ac, "0x%02X", static_cast<unsigned char>(s[n]));
    return std::string(ac);
  };
  std::ostringstream out;
  out << "every field agrees; first byte difference at offset " << nOffset << " (line " << nLine
      << "): produced " << Byte(sProduced, nOffset) << ", expected " << Byte(sExpected, nOffset);
  return out.str();
}

std::string CompareFiles(eKind kind, const std::string& sProducedPath, const std::string& sExpectedPath) {
  bool bProduced = false, bExpected = false;
  std::string sProduced = ReadAll(sProducedPath, &bProduced);
  std::string sExpected = ReadAll(sExpectedPath, &bExpected);
  if (!bProduced) return "produced file cannot be read: " + sProducedPath;
  if (!bExpected) return "expected file cannot be read: " + sExpectedPath;
  return CompareBytes(kind, sProduced, sExpected);
}

}  // namespace norvane::regcheck
